#pragma once
// TfrmIETemplateBrowser: the explorer's template pane. The faces of the template catalogue
// (Data\Template\Template.dat) that fit the face being edited, as thumbnails, one genre at a
// time; the host gives it the genre list box and the ID search button and edit. The genre
// chosen is run-wide (TemplateGenreIndex), kept between panes and explorer openings. In the
// file views (icon, list, details) each template file is listed once.

#include "materials/ExplorerBrowserPane.h"

#include "platform/ui/Form.h"

#include <QImage>

#include <memory>

class TCustomImagePack;
class TFaceInfo;
class TFormPanel;
class TImageIDList;
class TLabelEx;
class TMatrixImagePack;
class TStringHolder;
class TTemplateGroup;
class TTemplateList;
struct TTemplateInfo;

namespace vcl {
class TBitBtn;
class TEdit;
class TListBox;
class TPanel;
} // namespace vcl

// The genre chosen last, shared by every template pane of the run.
extern int TemplateGenreIndex;

class TfrmIETemplateBrowser : public vcl::TForm, public TExplorerBrowserPane {
    Q_OBJECT
    VCL_CLASS(TfrmIETemplateBrowser, vcl::TForm)

    explicit TfrmIETemplateBrowser(vcl::TComponent* owner);
    ~TfrmIETemplateBrowser() override;

    // The button's OnClick searches the edit's ID; the edit's OnChange enables the button
    // exactly at 4 characters.
    void SetIDSearchControls(vcl::TBitBtn* button, vcl::TEdit* edit);
    // The list box of the genres; its OnClick shows the genre clicked.
    void SetGenreList(vcl::TListBox* list);
    // The face to fit: the genres of its purpose, and the genre TemplateGenreIndex shown.
    // Ignored without a catalogue.
    void SetFaceInfo(const TFaceInfo& face);
    // The entry of the selected thumbnail (owned by the pane); null without a selection.
    TTemplateInfo* GetSelectedTemplateInfo() const;
    // The genre holding the entry's file becomes current with the entry's face selected;
    // false when no genre holds the file or the face does not fit.
    bool SelectTemplate(const TTemplateInfo& info);

    // IExplorerPane (the rest is the browser's)
    void SetViewStyle(uint8_t style) override;
    void GetSelectedFileName(QString& name) override;

    const TTemplateList& Templates() const { return *FTemplates; }

    TFormPanel* FormPanel1 = nullptr;
    vcl::TPanel* pnlWarning = nullptr;
    TLabelEx* lblWarning = nullptr;
    TCustomImagePack* CustomImagePack1 = nullptr;
    TMatrixImagePack* MatrixImagePack1 = nullptr;
    TStringHolder* shDataNothing = nullptr;

private:
    void Refresh();
    void GenreClick();
    void SearchID();
    void ReleaseHostControls();

    std::unique_ptr<TFaceInfo> FFace;
    std::unique_ptr<TTemplateList> FTemplates;
    std::unique_ptr<TTemplateGroup> FGroup;
    std::unique_ptr<TImageIDList> FIDList;
    vcl::TListBox* FGenreList = nullptr;
    vcl::TBitBtn* FSearchButton = nullptr;
    vcl::TEdit* FSearchEdit = nullptr;
    // Image 0 of MatrixImagePack1, read on the GUI thread for the loader thread.
    QImage FMark;
};
