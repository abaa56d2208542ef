#pragma once
// TfrmMain: the program's one main window. It owns the open label document, hosts one
// view of it in its form panel (the layout editor; the sheet view later) and carries
// every document-level command: new, open, save, save as, settings, help and about. The
// hosted views have no such commands of their own: their tool buttons and drop-down
// menus execute this window's actions, and their glyphs and panel pictures come from
// this window's image lists and packs.
//
// The current file name is the save dialog's FileName (empty for a document never
// saved). Every command that replaces the document builds the new one completely first
// and only then swaps it in, so a failure keeps the open document and its view as they
// were.

#include "document/objects/ULOText.h"

#include "materials/ExplorerPanes.h"

#include "platform/core/Interface.h"

#include "platform/core/Set.h"
#include "platform/core/Types.h"
#include "platform/ui/Control.h"
#include "platform/ui/Form.h"

#include <QString>

#include <memory>

class QKeyEvent;
class TDOList;
class TDropFile;
class TFormPanel;
class THistoryManager;
class TLabelData;
class ImPaperPrintSetting;
class TMatrixImagePack;
class TPaperInfo;
class TfrmImageExplorer;
class TfrmLayout;
struct TTemplateInfo;

namespace vcl {
class TAction;
class TBitmap;
class TActionList;
class TBitBtn;
class TImageList;
class TMenuItem;
class TOpenDialog;
class TPopupMenu;
class TSaveDialog;
class TStatusBar;
} // namespace vcl

using TFieldTypes = vcl::TSet<TFieldType>;

class TfrmMain : public vcl::TForm, public IExplorerHost {
    Q_OBJECT
    VCL_CLASS(TfrmMain, vcl::TForm)

public:
    // Builds the window with its components and an empty document of one new sheet, and
    // becomes frmMain.
    explicit TfrmMain(vcl::TComponent* owner);
    // Writes "ImageExplorerEnable" False and clears frmMain.
    ~TfrmMain() override;

    // ---- components ----
    vcl::TActionList* ActionList1 = nullptr;
    vcl::TAction* actStartMenu = nullptr;
    vcl::TAction* actNew = nullptr;
    vcl::TAction* actOpen = nullptr;
    vcl::TAction* actSave = nullptr;
    vcl::TAction* actSaveAs = nullptr;
    vcl::TAction* actExport = nullptr;
    vcl::TAction* actTemplate = nullptr;
    vcl::TAction* actSelectPaper = nullptr;
    vcl::TAction* actImportPaper = nullptr;
    vcl::TAction* actExportPaper = nullptr;
    vcl::TAction* actEnvironment = nullptr;
    vcl::TAction* actEnvProxy = nullptr;
    vcl::TAction* actPrinterSetup = nullptr;
    vcl::TAction* actPrint = nullptr;
    vcl::TAction* actExit = nullptr;
    vcl::TAction* actSheet = nullptr;
    vcl::TAction* actLayout = nullptr;
    vcl::TAction* actPaperInfoToPrinter = nullptr;
    vcl::TAction* actHelp = nullptr;
    vcl::TAction* actHomepage = nullptr;
    vcl::TAction* actUpdatePaper = nullptr;
    vcl::TAction* actAbout = nullptr;
    vcl::TAction* actAdvancedPaper = nullptr;
    vcl::TAction* actAdvancedURL = nullptr;
    vcl::TAction* actComponentViewer = nullptr;

    vcl::TPopupMenu* popupFile = nullptr;
    // The "最近使ったファイル(&D)" item of popupFile, which hmOpenFile fills.
    vcl::TMenuItem* mnuRecentFiles = nullptr;
    vcl::TPopupMenu* popupHelp = nullptr;
    vcl::TMenuItem* mnuHomepage = nullptr;
    // Shown only with "EnableSpecialMenu".
    vcl::TMenuItem* mnuAdvancedPaper = nullptr;
    vcl::TMenuItem* mnuAdvancedURL = nullptr;

    vcl::TImageList* ilCommand = nullptr;
    vcl::TImageList* ilStyle = nullptr;
    vcl::TImageList* ilBackPosAdjust = nullptr;

    TMatrixImagePack* ipDialogPattern = nullptr;
    TMatrixImagePack* mipCommand = nullptr;
    TMatrixImagePack* mipStyle = nullptr;
    TMatrixImagePack* mipUnderToolBar = nullptr;
    TMatrixImagePack* ipAutoScale = nullptr;
    TMatrixImagePack* ipCheck = nullptr;
    TMatrixImagePack* mipBtnSheetBrowser = nullptr;
    TMatrixImagePack* ipShrinkPanelLayout = nullptr;
    TMatrixImagePack* ipShrinkPanelSheet = nullptr;
    TMatrixImagePack* ipShrinkPnlLayout = nullptr;
    TMatrixImagePack* ipTool00 = nullptr;
    TMatrixImagePack* ipTool01 = nullptr;
    TMatrixImagePack* ipTool02 = nullptr;
    TMatrixImagePack* ipTool03 = nullptr;
    TMatrixImagePack* ipPnlLayoutRight01 = nullptr;
    TMatrixImagePack* ipPnlLayoutRight02 = nullptr;
    TMatrixImagePack* ipPnlLayoutRight03 = nullptr;

    vcl::TStatusBar* StatusBar = nullptr;
    TFormPanel* FormPanel1 = nullptr;
    vcl::TSaveDialog* SaveDialog1 = nullptr;
    // The picture export (BMP or JPEG) and the backup and restore of the user's papers.
    vcl::TSaveDialog* SavePictureDialog1 = nullptr;
    vcl::TSaveDialog* SaveUserPaperDialog = nullptr;
    vcl::TOpenDialog* OpenUserPaperDialog = nullptr;
    // Hidden; the closing splash clicks it.
    vcl::TBitBtn* btnStartupFinished = nullptr;
    THistoryManager* hmOpenFile = nullptr;
    THistoryManager* hmFileFolder = nullptr;
    TDropFile* DropFile1 = nullptr;

    // ---- the document ----
    TLabelData* Document() const { return FDocument; }
    // After the save prompt, a new document on the default paper replaces the open one
    // (every caller asks for the default paper). False when the prompt stopped it or
    // there is no paper to make it on.
    bool NewLabelData(bool useDefaultPaper);
    // After the save prompt, asks with TfrmOpenFile when FileName is empty (opening the chosen
    // entry's sheet and face), then LoadLabelFile.
    bool OpenFile(const QString& fileName);
    // Loads the file into a new document and, on success, swaps it in with its view;
    // -1 keeps the sheet or face the file stores, a number beyond the document takes 0.
    // A failure shows the message, drops the file from the recent list and keeps the open
    // document. False for an empty name.
    bool LoadLabelFile(const QString& fileName, int sheetNo, int faceNo);
    // True when the caller may go on: nothing to save, "No", or a save that succeeded.
    bool SaveChangesPrompt();
    // The document's modified flag, or unstored changes of the hosted layout editor.
    bool IsDocumentModified();
    // A hosted layout editor writes its face into the document.
    void StoreEditor();
    // The hosted view shows the document again.
    void RefreshEditor();
    // Hosts a new sheet view (Sheet) or layout editor in place of the hosted view, when
    // that may close.
    void SwitchView(bool sheet);
    // The file name of the document; empty for one never saved.
    QString FileName() const;
    // The current sheet takes Paper (its faces' previews go) with its extra and picture
    // records from the paper database, SeparatelyDesign and face 0; the paper's settings go to
    // the printer and the hosted view is rebuilt.
    void ChangeSheetPaper(const TPaperInfo& paper, bool separatelyDesign);

    // ---- printing and papers (FMainPrint.cpp, FMainPapers.cpp) ----
    // The paper print settings from the paper database's "PrinterSetting" text; again after
    // a paper update that changed the database's pattern number.
    void RemakePaperPrintSetting();
    ImPaperPrintSetting* PaperPrintSetting() const { return FPaperPrintSetting.Get(); }
    // The installed printers changed: when the current printer went, the paper's print
    // settings go to the one selected instead.
    void PrinterListChanged();
    // The current face at 100 % on the screen, outside its shape and inside its hole filled over.
    void RenderCurrentFace(vcl::TBitmap& bitmap);

    // ---- templates ----
    // Scales the objects from SourceRect onto the current face, fills their field texts
    // and makes them the face; the document stays modified.
    void ApplyTemplateObjects(const vcl::TRect& sourceRect, TDOList& objects);
    // The face of the entry's file and sheet applied as a template. Raises when the file
    // cannot be read or no longer has the face; the current face stays then.
    void ApplyTemplateFile(const TTemplateInfo& entry);
    // Before a template replaces the face of a modified document: "Yes" to the question
    // (FMainTemplate.cpp).
    bool TemplateReplaceAllowed();

    // ---- the material explorer (FMainExplorer.cpp) ----
    // Without Force only while "ImageExplorerEnable" is set: makes the explorer on first use
    // (this window its host), writes the setting True and shows it.
    void ShowImageExplorer(bool force);
    // With Force or while it shows, the explorer gets the current face's shape.
    void UpdateExplorerFace(bool force);
    // The explorer's send command for its current tab and selection.
    void ApplyExplorerSelection() override;
    // The explorer's selected file, with its arrangement, as the background of the hosted
    // layout editor's face.
    void SetBackgroundFromExplorer() override;
    // The explorer; null until it is made and after it closed itself.
    TfrmImageExplorer* Explorer() const { return FExplorer; }

    bool IsAdvancedPaperMode() const;

    // ---- handlers ----
    void actNewExecute(vcl::TObject* sender);
    void actOpenExecute(vcl::TObject* sender);
    // The template dialog for the current face (FMainTemplate.cpp).
    void actTemplateExecute(vcl::TObject* sender);
    void actSaveExecute(vcl::TObject* sender);
    void actSaveAsExecute(vcl::TObject* sender);
    void actEnvironmentExecute(vcl::TObject* sender);
    void actEnvProxyExecute(vcl::TObject* sender);
    void actExitExecute(vcl::TObject* sender);
    void actLayoutExecute(vcl::TObject* sender);
    void actSheetExecute(vcl::TObject* sender);
    void actPaperInfoToPrinterExecute(vcl::TObject* sender);
    void actPrintExecute(vcl::TObject* sender);
    void actPrinterSetupExecute(vcl::TObject* sender);
    void actExportExecute(vcl::TObject* sender);
    void actExportPaperExecute(vcl::TObject* sender);
    void actImportPaperExecute(vcl::TObject* sender);
    void actSelectPaperExecute(vcl::TObject* sender);
    void actStartMenuExecute(vcl::TObject* sender);
    void actHelpExecute(vcl::TObject* sender);
    void actHomepageExecute(vcl::TObject* sender);
    void actAboutExecute(vcl::TObject* sender);
    void actAdvancedPaperExecute(vcl::TObject* sender);
    // The paper update dialog; a changed edition number makes the paper print settings anew.
    void actUpdatePaperExecute(vcl::TObject* sender);
    // The address of the version-up file ("PPRUpdaterURL").
    void actAdvancedURLExecute(vcl::TObject* sender);
    void popupHelpPopup(vcl::TObject* sender);
    void btnStartupFinishedClick(vcl::TObject* sender);
    void FormCloseQuery(vcl::TObject* sender, bool& canClose);
    void FormClose(vcl::TObject* sender, vcl::TCloseAction& action);
    void DropFile1Drop(vcl::TObject* sender);
    void FormKeyDown(vcl::TObject* sender, int& key, vcl::TShiftState shift);
    void FormKeyPress(vcl::TObject* sender, QChar& key);
    void FormKeyUp(vcl::TObject* sender, int& key, vcl::TShiftState shift);

    // The address actHomepage opens, a text of the program; while it is empty the
    // command and its menu entry are hidden.
    static QString HomepageAddress();

private:
    // The sheet view takes over: "ImageExplorerEnable" keeps whether the explorer showed.
    void HideImageExplorer();
    void CreateImages();
    void CreateActions();
    void CreateMenus();
    vcl::TAction* AddAction(const QString& name, const QString& caption, vcl::TNotifyEvent onExecute = {});
    // The program goes to the background or comes back: a ghost drag ends.
    void ApplicationActivationChanged();
    // The help button of a prepared form: its form's topic, or the contents.
    static void ShowHelpOfButton(vcl::TObject* sender);
    // The hosted form when it is the layout editor.
    TfrmLayout* HostedLayout() const;
    // Hosts Form (owned by this window) in the form panel: the outgoing view stores its
    // face first, the incoming one then shows the document.
    void HostForm(vcl::TCustomForm* form);
    // The document becomes the open one (owned by the window) and the former one goes
    // once the view is rebuilt; FileName becomes the save dialog's file name.
    void InstallDocument(std::unique_ptr<TLabelData> document, const QString& fileName);
    void UpdateTitle();
    // Writes the document to the file it has; False on failure (the message shown).
    bool SaveToCurrentFile();
    // The view of the new document, both zooms reset around the rebuild.
    void ShowNewDocument();

    void CreateFileDialogs();

    TLabelData* FDocument = nullptr;
    TfrmImageExplorer* FExplorer = nullptr;
    vcl::TIntf<ImPaperPrintSetting> FPaperPrintSetting;
    int FPrinterListListener = 0;
    vcl::TMenuItem* mnuHomepageSeparator = nullptr;
    vcl::TMenuItem* mnuRecentFileEntries = nullptr;
};

// The main window; null while there is none.
extern TfrmMain* frmMain;

// Every text object of Objects with a field number and a field type among Kinds takes
// the lines of that field of the document's product or creator record.
void UpdateFieldTexts(const TDOList& objects, const TLabelData& document, TFieldTypes kinds);
