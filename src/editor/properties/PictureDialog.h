#pragma once
// TPictureDialog: the frame the two picture dialogs (the image property dialog and the
// image-quality dialog) share: a resizable dialog with a tab strip over a notebook of
// pages on the left, "OK", "キャンセル" and the flat "ヘルプ" button on the right, the group
// "プレビュー" at the bottom right and a status bar. Changing the tab shows its page. The
// first three pages are the picture pages of the working image data.

#include "platform/ui/Form.h"

#include <QStringList>

#include <vector>

class TFormPanel;
class TFramedSpeedButton;
class TImageData;
class TTabbedPanel;
class TfrmBackEffectEditor;
class TfrmClipEditor;
class TfrmTransparentEditor;

namespace vcl {
class TBitBtn;
class TGroupBox;
class TNotebook;
class TPanel;
class TStatusBar;
} // namespace vcl

class TPictureDialog : public vcl::TForm {
    Q_OBJECT
    VCL_CLASS(TPictureDialog, vcl::TForm)

    // The notebook pages of the picture pages.
    enum TPicturePage { ppTransparent, ppClip, ppEffect };

    ~TPictureDialog() override;

    TTabbedPanel* TabbedPanel1 = nullptr;
    vcl::TNotebook* Notebook1 = nullptr;
    vcl::TBitBtn* btnOk = nullptr;
    vcl::TBitBtn* btnCancel = nullptr;
    vcl::TPanel* pnlHelp = nullptr;
    TFramedSpeedButton* btnHelp = nullptr;
    vcl::TGroupBox* gbPreview = nullptr;
    vcl::TStatusBar* StatusBar1 = nullptr;
    // The picture pages, on notebook pages 0, 1 and 2.
    TfrmTransparentEditor* frmTransparent = nullptr;
    TfrmClipEditor* frmClip = nullptr;
    TfrmBackEffectEditor* frmEffect = nullptr;

    // The tab and the notebook page.
    int PageIndex() const;
    void ChoosePage(int page);

protected:
    // Pages: the tab captions, one notebook page each; the dialog is at least MinSize.
    TPictureDialog(vcl::TComponent* owner, const QStringList& pages, int helpContext, const QSize& minSize);
    // The transparent-colour, clip and effect pages on notebook pages 0 to 2, attached to
    // the dialog's working image data.
    void BuildPicturePages(TImageData* imageData);
    // A panel filling Page that hosts Form.
    void Embed(int page, vcl::TCustomForm* form);
    // A panel filling the preview group that hosts Form.
    void EmbedPreview(vcl::TCustomForm* form);
    // Takes the hosted forms out of their panels; a dialog's destructor calls it first.
    void ReleaseEmbeddedForms();
    // The right-hand column's free place below the buttons.
    static constexpr int ColumnWidth = 136;
    static constexpr int ButtonsBottom = 134;

private:
    TFormPanel* AddFormPanel(QWidget* parent, const QString& name, const QRect& bounds, vcl::TCustomForm* form);

    std::vector<TFormPanel*> FPanels;
};
