#pragma once
// The matching-set ("おそろい") wizard: for papers whose faces have several purposes (a disc
// label and the inserts of its case) it designs every face at once from a set of templates,
// one per purpose. TSheetWizardSets reads the sets of the wizard's catalogue; the pages are
// TfrmSheetWizardDesign (choose a set), TfrmSheetWizardTextInput (the texts of every face)
// and TfrmSheetWizardFinish (confirmation).

#include "materials/FWizardBase.h"
#include "materials/FWizardFinish.h"
#include "materials/FWizardText.h"
#include "materials/UTemplateList.h"

#include "platform/ui/Form.h"

#include <QStringList>

#include <memory>
#include <vector>

class TBitmapButton;
class TCustomImagePack;
class TFormPanel;
class TfrmImageBrowser;
class TLabelData;
class TPaperInfo;
class TPictureEx;
class TWizardInfo;

namespace vcl {
class TAction;
class TBitBtn;
class TComboBox;
class TMemIniFile;
class TPanel;
} // namespace vcl

// Section "SheetWizard.Purpose" maps purpose IDs to section prefixes; each prefix names the
// template files of its purpose for landscape and portrait faces (prefix + ".Landscape",
// prefix + ".Portrait", each falling back on the section named by the prefix). Set J is the
// J-th file of every list.
class TSheetWizardSets {
public:
    struct TEntry {
        QString PurposeID;
        QStringList Landscape;
        QStringList Portrait;
    };

    void Read(const vcl::TMemIniFile& wizard);
    const std::vector<TEntry>& Entries() const { return FEntries; }
    // As many sets as the shortest list holds files.
    int Count() const;
    // The "File.Genre" number of the set's first portrait file; -1 when it has none.
    int DesignGenre(int set, const vcl::TMemIniFile& wizard) const;
    // Every face's purpose has a located template folder in the current sub-genre and an
    // entry, and the set's landscape and portrait files of it both exist there.
    bool IsAvailable(int set, const TPaperInfo& paper, TWizardInfo& info) const;
    // The template of each face (whole-file "none" where there is none): the first fitting
    // face of the set's landscape file, else of its portrait file.
    std::vector<TTemplateInfo> Templates(int set, const TPaperInfo& paper, TWizardInfo& info) const;

private:
    const TEntry* EntryOf(const QString& purposeID) const;

    std::vector<TEntry> FEntries;
};

// The purpose's located template folder in the current sub-genre; empty when it has none.
QString TemplateFolderOfPurpose(TWizardInfo& info, const QString& purposeID);
// Each face with a template gets the template face's objects, scaled to it; the current
// face becomes 0 and the image slot of every face written is reset.
void ApplySheetWizardSet(ImWizService& service, const std::vector<TTemplateInfo>& templates);
// A set's thumbnail: the sheet at a quarter of its size in 0.1 mm, each face showing its
// template's preview within its shape.
void DrawSheetWizardSet(const TPaperInfo& paper, const std::vector<TTemplateInfo>& templates, TPictureEx& picture);
// The set thumbnails' size after an enlarging or a reducing step.
int SheetZoomStep(int size, bool enlarge);

class TfrmSheetWizardDesign : public vcl::TForm, public ImWizPage {
    Q_OBJECT
    VCL_CLASS(TfrmSheetWizardDesign, vcl::TForm)

    explicit TfrmSheetWizardDesign(vcl::TComponent* owner);
    ~TfrmSheetWizardDesign() override;

    void Attach(ImWizService& service) override;

    const TSheetWizardSets& Sets() const { return FSets; }
    // The set of each thumbnail.
    const std::vector<int>& FilteredSets() const { return FFiltered; }

    vcl::TComboBox* cmbGenre = nullptr;
    TFormPanel* FormPanel1 = nullptr;
    TfrmImageBrowser* SetBrowser = nullptr;
    vcl::TPanel* pnlNoData = nullptr;
    vcl::TBitBtn* btnMaximize = nullptr;
    vcl::TBitBtn* btnMinimize = nullptr;
    TBitmapButton* btnNext = nullptr;
    TBitmapButton* btnDone = nullptr;
    TBitmapButton* btnPrev = nullptr;
    vcl::TAction* actMoveNext = nullptr;
    vcl::TAction* actGoFinish = nullptr;
    vcl::TAction* actMaximize = nullptr;
    vcl::TAction* actMinimize = nullptr;
    vcl::TAction* actFinish = nullptr;
    vcl::TAction* actNext = nullptr;

private:
    void BuildControls();
    void Refill();
    void ApplySelectedSet();
    bool SetSelected() const;

    ImWizService* FService = nullptr;
    TSheetWizardSets FSets;
    std::vector<int> FFiltered;
    TCustomImagePack* FThumbnails = nullptr;
};

class TfrmSheetWizardTextInput : public TfrmWizardTextInput {
    Q_OBJECT
    VCL_CLASS(TfrmSheetWizardTextInput, TfrmWizardTextInput)

    explicit TfrmSheetWizardTextInput(vcl::TComponent* owner) : TfrmWizardTextInput(owner, true) {}
};

class TfrmSheetWizardFinish : public TfrmWizardFinish {
    Q_OBJECT
    VCL_CLASS(TfrmSheetWizardFinish, TfrmWizardFinish)

    explicit TfrmSheetWizardFinish(vcl::TComponent* owner) : TfrmWizardFinish(owner, true) {}
};
