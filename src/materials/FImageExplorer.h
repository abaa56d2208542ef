#pragma once
// TfrmImageExplorer: the material explorer, a window beside the main window. One tab per
// kind of material (illustrations, backgrounds, folder images, templates, label documents);
// the left half holds the tab's selectors, the right half the tab's pane (a form answering
// IExplorerPane) under a tool bar of send, sort, view style and thumbnail size. The send
// commands go to the host (IExplorerHost) the main window hands over; without a host nothing
// is sent. The tab, view style and thumbnail size last used are kept for the run, so a
// reopened explorer starts from them.

#include "materials/ExplorerPanes.h"

#include "platform/ui/Form.h"

#include <memory>

class TFaceInfo;
class TFormPanel;
class TShellTreeView;
class TToolBarEx;
struct TTemplateInfo;

namespace vcl {
class TAction;
class TActionList;
class TBitBtn;
class TEdit;
class TImageList;
class TLabel;
class TListBox;
class TMenuItem;
class TPageControl;
class TPanel;
class TPopupMenu;
class TSplitter;
class TStatusBar;
class TTabSheet;
class TToolButton;
} // namespace vcl

// The explorer's tabs, in ExplorerTabKind's numbers.
enum TExplorerTab { etIllust = 0, etBackImage = 1, etFolder = 2, etTemplate = 3, etLabelData = 4 };

// Kept for the run (never written to the settings).
extern int ExplorerTabKind;
extern uint8_t ExplorerViewStyle;
extern int ExplorerThumbnailSize;

// What a send from the current tab is: 5 illustration, 4 background, 3 folder image,
// 2 template, 1 label document; 0 for another tab number.
uint8_t GetExplorerSendType();

class TfrmImageExplorer : public vcl::TForm {
    Q_OBJECT
    VCL_CLASS(TfrmImageExplorer, vcl::TForm)

    explicit TfrmImageExplorer(vcl::TComponent* owner);
    // Runs SaveSettings.
    ~TfrmImageExplorer() override;

    // Not owned; null sends nothing.
    void SetHost(IExplorerHost* host) { FHost = host; }
    // The pane's selected file; empty when the pane offers none.
    void GetSelectedFileName(QString& name);
    // The background pane's arrangement flag; 0 for any other pane.
    uint8_t GetBackArrangement();
    // The template or label-document pane's selected entry (owned by the pane); null on
    // another tab or without a selection.
    TTemplateInfo* GetSelectedTemplateInfo();
    // The face being edited, shown as the purpose of the background and template tabs.
    void SetFaceInfo(const TFaceInfo& face);
    // The window's placement and the splitter position.
    void SaveSettings();

    // The tab of Kind becomes current with its pane (also on a tab change).
    void ShowPane(int kind);
    void SetViewStyle(uint8_t style);
    void SetThumbnailSize(int size);
    void SortBy(uint8_t column);
    // The face's purpose, by its display name (its ID when the paper database has no such purpose).
    void UpdatePurposeLabels();
    // The status line for the file: kind, pixel size, file size and date; empty for no file.
    void ShowFileInfo(const QString& fileName);
    // The hosted pane when it answers IExplorerPane.
    IExplorerPane* Pane() const;

    vcl::TNotifyEvent OnClosed;

    vcl::TPanel* pnlLeftBase = nullptr;
    vcl::TPageControl* PageControl1 = nullptr;
    vcl::TTabSheet* tsIllust = nullptr;
    vcl::TTabSheet* tsBackImage = nullptr;
    vcl::TTabSheet* tsFolder = nullptr;
    vcl::TTabSheet* tsTemplate = nullptr;
    vcl::TTabSheet* tsLabelData = nullptr;
    vcl::TListBox* lstIllustGenre = nullptr;
    vcl::TListBox* lstBackMain = nullptr;
    vcl::TListBox* lstBackSub = nullptr;
    vcl::TLabel* lblBackPurpose = nullptr;
    vcl::TEdit* edtImageIDBackImage = nullptr;
    vcl::TBitBtn* btnImageIDBackImage = nullptr;
    vcl::TListBox* lstTemplate = nullptr;
    vcl::TLabel* lblTemplatePurpose = nullptr;
    vcl::TEdit* edtImageIDTemplate = nullptr;
    vcl::TBitBtn* btnImageIDTemplate = nullptr;
    vcl::TSplitter* Splitter1 = nullptr;
    TToolBarEx* ToolBar1 = nullptr;
    vcl::TImageList* ImageList1 = nullptr;
    vcl::TToolButton* btnSendImage = nullptr;
    vcl::TToolButton* btnViewSort = nullptr;
    vcl::TToolButton* btnViewStyle = nullptr;
    vcl::TToolButton* btnViewSmall = nullptr;
    vcl::TToolButton* btnViewMiddle = nullptr;
    vcl::TToolButton* btnViewLarge = nullptr;
    vcl::TPopupMenu* pmSendType = nullptr;
    vcl::TMenuItem* miSendIllust = nullptr;
    vcl::TMenuItem* miSendBackImage = nullptr;
    vcl::TPopupMenu* pmViewSort = nullptr;
    vcl::TPopupMenu* pmViewStyle = nullptr;
    vcl::TActionList* ActionList1 = nullptr;
    vcl::TAction* actSendImage = nullptr;
    vcl::TAction* actThumbnail = nullptr;
    vcl::TAction* actThumbnailReport = nullptr;
    vcl::TAction* actLargeIcon = nullptr;
    vcl::TAction* actListView = nullptr;
    vcl::TAction* actReportView = nullptr;
    vcl::TAction* actSmallIcon = nullptr;
    TFormPanel* fpnlListView = nullptr;
    vcl::TStatusBar* StatusBar1 = nullptr;
    TShellTreeView* tvexFolder = nullptr;
    TShellTreeView* tvexLabelData = nullptr;

private:
    void BuildLeft();
    void BuildToolBar(QWidget* parent);
    void BuildMenus();
    // A title bar, and the box "※編集中のラベル用途" with its label, stacked at Top.
    vcl::TPanel* AddTitle(QWidget* parent, const QString& caption, int top);
    vcl::TLabel* AddPurposeBox(QWidget* parent, int top);
    void AddIDSearchBox(QWidget* parent, vcl::TEdit*& edit, vcl::TBitBtn*& button, const QString& suffix);
    // A read-only folder tree filling the tab of Kind, starting on the folder of the setting.
    TShellTreeView* AddFolderTree(vcl::TTabSheet* sheet, const QString& name, int kind, const QString& setting);
    // The path selected in the tree of the folder or label-document tab; empty for a node
    // that is no file-system folder.
    QString CurrentTreePath(int kind);
    // The tree of the folder or label-document tab selected Path: its pane, when hosted,
    // shows it; an empty path is not passed on.
    void FolderSelected(int kind, const QString& path);
    void Send(bool asBackground);
    void SendUpdate();
    void StylePopup();

    std::unique_ptr<TFaceInfo> FFace;
    IExplorerHost* FHost = nullptr;
    QString FStatusFileName;
};
