#pragma once
// TfrmCsvProgress: runs a CSV export or import once it is shown, with a progress bar,
// then reports by mode and success and closes. An exception ends the action early as a
// failure and is not shown otherwise.

#include "platform/ui/Form.h"

#include <functional>

class TReadyNotifier;

namespace vcl {
class TLabel;
class TProgressBar;
} // namespace vcl

class TfrmCsvProgress : public vcl::TForm {
    Q_OBJECT
    VCL_CLASS(TfrmCsvProgress, vcl::TForm)

    explicit TfrmCsvProgress(vcl::TComponent* owner);

    void SetMax(int max);
    void SetPosition(int position);
    // Export (true) or import mode: the caption and the messages.
    void SetExportMode(bool exporting);

    // Runs with the window; sets Succeeded when it finished.
    std::function<void(TfrmCsvProgress& progress)> Action;
    bool Succeeded = false;
    bool Running() const { return FRunning; }

    vcl::TLabel* lblMessage = nullptr;
    vcl::TProgressBar* pbProgress = nullptr;

private:
    void Ready();

    TReadyNotifier* FNotifier = nullptr;
    bool FExporting = true;
    bool FRunning = false;
};
