#pragma once
// TfrmPrinterSetting ("プリンタの設定"): the program's own printer setup. It picks the printer,
// the paper form and the orientation, opens the driver's property sheet and, on Canon and
// Epson printers, offers the makers' media and quality presets on a page of their own. It
// works on a printer configuration and hands it to the application's printer only when it
// closes with OK.

#include "foundation/UPrinterInterfaces.h"

#include "platform/core/StringList.h"
#include "platform/ui/Form.h"

#include <memory>

class ImPaperPrintSetting;
class TImageEx;
class TMatrixImagePack;
class TPaperInfo;
class TframeCanonPrinterSetting;
class TframeEpsonPrinterSetting;

namespace vcl {
class TBitBtn;
class TComboBox;
class TGroupBox;
class TLabel;
class TNotebook;
class TRadioButton;
} // namespace vcl

class TfrmPrinterSetting : public vcl::TForm {
    Q_OBJECT
    VCL_CLASS(TfrmPrinterSetting, vcl::TForm)

public:
    // Starts from the application printer's current printer with its device mode.
    explicit TfrmPrinterSetting(vcl::TComponent* owner);
    ~TfrmPrinterSetting() override;

    // Kept for a change of printer: the paper's print settings go to the printer chosen.
    void SetPaperPrintSetting(ImPaperPrintSetting* setting, TPaperInfo* paper);
    ImPrinterConfiguration* Configuration() const { return FConfiguration.Get(); }

    vcl::TGroupBox* GroupBox1 = nullptr;
    vcl::TComboBox* cmbPrinter = nullptr;
    vcl::TLabel* lblPort = nullptr;
    vcl::TBitBtn* btnProperty = nullptr;
    vcl::TGroupBox* GroupBox2 = nullptr;
    vcl::TComboBox* cmbPaper = nullptr;
    vcl::TGroupBox* GroupBox3 = nullptr;
    vcl::TRadioButton* rbPortrait = nullptr;
    vcl::TRadioButton* rbLandscape = nullptr;
    TMatrixImagePack* mipOrientation = nullptr;
    TImageEx* imgPortrait = nullptr;
    TImageEx* imgLandscape = nullptr;
    vcl::TGroupBox* gbCanonSetting = nullptr;
    vcl::TNotebook* Notebook1 = nullptr;
    TframeCanonPrinterSetting* frameCanon = nullptr;
    TframeEpsonPrinterSetting* frameEpson = nullptr;
    vcl::TBitBtn* btnOK = nullptr;
    vcl::TBitBtn* btnCancel = nullptr;

    void cmbPrinterChange(vcl::TObject* sender);
    void btnPropertyClick(vcl::TObject* sender);
    // The installed printers changed: listed again, and another printer taken when this one went.
    void PrinterListChanged();

private:
    void BuildPrinterGroup();
    void BuildPaperGroups();
    void SetConfiguration(vcl::TIntf<ImPrinterConfiguration> configuration);
    void ListPrinters();
    // Selects Name in the combo, else the application printer's, else the first.
    void SelectListed(const QString& name);
    void UpdateControls();
    void ApplyControls();
    vcl::DEVMODEA& WorkingDevMode() const;

    vcl::TStringList FPrinterNames;
    vcl::TIntf<ImPrinterConfiguration> FConfiguration;
    vcl::TIntf<ImPaperPrintSetting> FPaperPrintSetting;
    TPaperInfo* FPaper = nullptr;
    bool FBusy = false;
    int FPrinterListListener = 0;
};
