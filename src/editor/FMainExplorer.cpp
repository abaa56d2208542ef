// The main window as the material explorer's host: it makes and shows the explorer, tells
// it the face being edited and carries out its send commands.
#include "editor/FMain.h"

#include "editor/FLayout.h"

#include "materials/FImageExplorer.h"
#include "materials/UTemplateList.h"

#include "document/faces/UFaceInfo.h"
#include "document/label/ULabelData.h"
#include "document/papers/UPaperInfo.h"

#include "foundation/UAppFrame.h"

#include "platform/core/NativePath.h"

#include <QFileInfo>

namespace {

const QString ExplorerSetting = QStringLiteral("ImageExplorerEnable");

} // namespace

// Without force, nothing happens unless the stored setting says the explorer was open; a missing
// setting counts as false. An explorer that already exists is reused and shown again.
void TfrmMain::ShowImageExplorer(bool force)
{
    if (!force && !ReadSettingBool(ExplorerSetting, false))
        return;
    if (!FExplorer) {
        FExplorer = new TfrmImageExplorer(this);
        FExplorer->AfterConstruction();
        FExplorer->SetHost(this);
        // Closing the explorer nulls the pointer, so the other methods here return early and the
        // next show builds a new one. Clearing the setting keeps a later unforced show from
        // reopening it.
        FExplorer->OnClosed = [this](vcl::TObject*) {
            FExplorer = nullptr;
            WriteSettingBool(ExplorerSetting, false);
        };
        // Force is needed because the new explorer is not shown yet, and the visibility test would
        // skip it.
        UpdateExplorerFace(true);
    }
    WriteSettingBool(ExplorerSetting, true);
    FExplorer->Show();
}

void TfrmMain::HideImageExplorer()
{
    if (!FExplorer)
        return;
    // Visibility is read before Hide, since afterwards it would be stored as false and an unforced
    // show would no longer bring the explorer back.
    WriteSettingBool(ExplorerSetting, FExplorer->isVisible());
    FExplorer->Hide();
}

void TfrmMain::UpdateExplorerFace(bool force)
{
    if (!FExplorer || !(force || FExplorer->isVisible()))
        return;
    const TPaperInfo* paper = FDocument->GetPaperInfo();
    // Faces count from 0, so on a paper of 4 faces label 4 is already out of range.
    if (!paper || FDocument->CurrentLabelNo() >= paper->GetFaceCount())
        return;
    TFaceInfo face;
    paper->GetFaceInfo(FDocument->CurrentLabelNo(), face);
    FExplorer->SetFaceInfo(face);
}

void TfrmMain::ApplyExplorerSelection()
{
    if (!FExplorer)
        return;
    QString fileName;
    switch (GetExplorerSendType()) {
    case 1: {
        const TTemplateInfo* entry = FExplorer->GetSelectedTemplateInfo();
        // SaveChangesPrompt stands last, so the user is asked about unsaved changes only when
        // there is a file to load.
        if (!entry || entry->FileName.isEmpty() || !SaveChangesPrompt())
            return;
        FExplorer->SaveSettings();
        // The copy keeps the three values independent of the explorer's own entry while
        // LoadLabelFile runs.
        const TTemplateInfo chosen = *entry;
        LoadLabelFile(chosen.FileName, chosen.SheetNo, chosen.FaceNo);
        return;
    }
    case 2: {
        const TTemplateInfo* entry = FExplorer->GetSelectedTemplateInfo();
        if (!entry || entry->FileName.isEmpty())
            return;
        if (!TemplateReplaceAllowed())
            return;
        FExplorer->SaveSettings();
        ApplyTemplateFile(*entry);
        return;
    }
    case 3:
        FExplorer->GetSelectedFileName(fileName);
        if (TfrmLayout* layout = HostedLayout(); layout && !fileName.isEmpty())
            layout->AddImageFile(fileName);
        return;
    case 4:
        SetBackgroundFromExplorer();
        return;
    case 5:
        FExplorer->GetSelectedFileName(fileName);
        if (TfrmLayout* layout = HostedLayout(); layout && !fileName.isEmpty())
            layout->AddIllustration(fileName);
        return;
    default:
        return;
    }
}

void TfrmMain::SetBackgroundFromExplorer()
{
    if (!FExplorer)
        return;
    QString fileName;
    FExplorer->GetSelectedFileName(fileName);
    TfrmLayout* layout = HostedLayout();
    // The native path serves the existence test; the layout receives the name as it was selected.
    // Any nonzero arrangement becomes true.
    if (layout && !fileName.isEmpty() && QFileInfo(vcl::ToNativePath(fileName)).isFile())
        layout->SetBackgroundImage(fileName, FExplorer->GetBackArrangement() != 0);
}
