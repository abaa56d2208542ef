#pragma once
// The start-up data module: it starts everything while it is created (plug-ins, picture
// formats, the execution conditions, the splash, the data files, the main window),
// owns the program-wide objects for the whole run and frees them at the end.

#include "app/StartupServices.h"

#include "controls/UMiscUtils.h" // ImageLimitSize, which the start-up sets
#include "document/objects/ULOText.h" // AntiAliasDistortionText, which the start-up sets
#include "document/papers/UPapers.h"
#include "document/faces/UVextraPurposeValidator.h"

#include "foundation/UAppFrame.h"
#include "foundation/UGlobalNotify.h"
#include "foundation/UVarnockComponentClient.h"

#include "imaging/UImageCache.h"

#include "platform/core/Exceptions.h"
#include "platform/core/Guid.h"
#include "platform/ui/DataModule.h"

#include <cstdint>
#include <memory>

// A required data file is missing or read-only.
VCL_EXCEPTION_CLASS(EFileError, vcl::Exception);

inline constexpr vcl::TGUID CATID_ImportPlugins = vcl::Guid("{0D01349C-343D-490A-A363-64130FB91C83}");
inline constexpr vcl::TGUID CATID_ExtraPlugins = vcl::Guid("{07BEF9A3-18CD-4102-B55C-3228E2DC9123}");

class TdataMain : public vcl::TDataModule {
    VCL_CLASS(TdataMain, vcl::TDataModule)

    explicit TdataMain(vcl::TComponent* owner);
    ~TdataMain() override;

    TAppFrame* AppFrame1 = nullptr;
    TGlobalNotify* GlobalNotify1 = nullptr;

    void DataModule1Create(vcl::TObject* sender);
    void dataMainDestroy(vcl::TObject* sender);
    void GlobalNotify1Idle(vcl::TObject* sender);
    vcl::TModalResult AppFrame1MessageBox(const QString& message, const TBitBtnKinds& buttons, int defaultIndex,
                                          int cancelIndex);
    bool AppFrame1Help(uint16_t command, int32_t data, bool& callHelp);

    // Creates the main window, the application's main form, on the open data files.
    void CreateMainWindow();
    // Shows the splash, which closes itself and hands over to the main window.
    void ShowSplash();
    // Opens the image cache, the paper database and the product database; shows the
    // failure and answers False when one cannot be opened.
    bool OpenDataFiles();
    // Hands the size limit of the settings to the image cache.
    void ApplyCacheLimit();
    // Empties the image cache; its limit stays.
    void ClearImageCache();
    // Writes a changed paper database back to its file; a failure is shown, naming the file.
    void SavePapers();
    // The thumbnail service, as the file-load event of the file image packs.
    void LoadThumbnail(vcl::TObject* sender, const QString& fileName, vcl::TPicture* picture);

    bool UseColorSpecHistory() const;
    void SetUseColorSpecHistory(bool value);

    bool FirstIdleDone = false;
    bool Started = false; // the main window exists
    std::unique_ptr<TVextraPurposeValidator> Validator;
    std::unique_ptr<TPluginList> ImportPlugins;
    std::unique_ptr<TPluginList> ExtraPlugins;
    vq::TComPtr<vq::IVQClientV1> Client;
    std::unique_ptr<TImageCacheStorage> ImageCache;
    std::unique_ptr<TPapersV2> Papers;
};

extern TdataMain* dataMain;


// Raises EFileError when the file does not exist or, when it must be writable, is read-only.
void CheckRequiredFile(const QString& fileName, bool mustBeWritable);
// The image-cache limit the settings ask for: 0 when caching is off, 2147483647 for no limit.
int CacheLimitFromSettings();

// Picture := the thumbnail of the image file: the entry of "Preview.ic" in the file's
// folder when it has one, else the entry of Cache when it is current for the file, else
// one made from the file and stored in Cache (a failed store is ignored). Runs on any
// thread. A file that cannot be loaded raises.
void LoadThumbnail(TImageCacheStorage& cache, const QString& fileName, vcl::TPicture* picture);
// Dest := Source rendered fast into a JPEG picture of Source's aspect ratio, as large as
// fits MaxWidth x MaxHeight, on white. An empty Source empties Dest.
void MakeThumbnail(vcl::TPicture* source, vcl::TPicture* dest, int maxWidth, int maxHeight);
