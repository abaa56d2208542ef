#pragma once
// Progress over nested phases. A long operation begins a phase for its own steps,
// steps through it and ends it; a caller that runs several such operations begins
// a phase for them and steps once after each. Every level's current step is mapped
// onto one overall position from 0 to 10000, which a descendant shows.

#include "platform/core/Object.h"

#include <QPointer>
#include <QProgressBar>

#include <cstdint>
#include <vector>

class TPhasedProgressBase : public vcl::TObject {
    VCL_CLASS(TPhasedProgressBase, vcl::TObject)

    // The overall position runs from 0 to this.
    static constexpr int32_t MaxPosition = 10000;

    // Only the root phase (steps 0..0, at step 0). A concrete descendant calls
    // SetRange(0, MaxPosition, 0) at the end of its constructor, since a base
    // constructor cannot reach the descendant's display.
    TPhasedProgressBase();

    virtual void SetPosition(int32_t value) = 0;
    virtual void SetRange(int32_t minimum, int32_t maximum, int32_t position) = 0;
    // Pushes a phase of the steps first..last (last is raised to first when smaller),
    // standing at its first step. The display is not updated.
    virtual void BeginPhase(int32_t first, int32_t last);
    // Pops the innermost phase without advancing the enclosing one; the root phase
    // stays. The display is not updated.
    virtual void EndPhase();

    // Advances the innermost phase by one step and shows the new position.
    void StepIt();
    // Shows the overall position of the current steps.
    void UpdatePosition();
    // The overall position of the current steps, 0..MaxPosition.
    int32_t OverallPosition() const;
    // The index of the innermost phase; 0 when only the root phase exists.
    int32_t Depth() const { return FDepth; }

private:
    int32_t FDepth = 0;
    std::vector<int32_t> FFirst;
    std::vector<int32_t> FLast;
    // 64-bit, so that a phase ending at the largest 32-bit step can still be stepped past it.
    std::vector<int64_t> FCurrent;
};

// The common base of concrete progress reporters.
class TPhasedProgress : public TPhasedProgressBase {
    VCL_CLASS(TPhasedProgress, TPhasedProgressBase)
};

// Shows the progress on a progress bar, which it does not own; once the bar is
// gone the progress is no longer shown.
class TSTDPhasedProgress : public TPhasedProgress {
    VCL_CLASS(TSTDPhasedProgress, TPhasedProgress)

    explicit TSTDPhasedProgress(QProgressBar* progressBar);

    QProgressBar* ProgressBar() const { return FProgressBar; }

    void SetPosition(int32_t value) override;
    // Sets the bar's minimum, then its maximum, then its position.
    void SetRange(int32_t minimum, int32_t maximum, int32_t position) override;

private:
    QPointer<QProgressBar> FProgressBar;
};
