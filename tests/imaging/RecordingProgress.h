#pragma once
// A progress reporter for tests: writes "B<last>" for each phase begun, "S" for each
// step and "E" for each phase ended.

#include "foundation/UPhasedProgress.h"

#include <gtest/gtest.h>

#include <string>

class TRecordingProgress : public TPhasedProgressBase {
public:
    void SetPosition(int32_t) override { Log += "S "; }
    void SetRange(int32_t, int32_t, int32_t) override {}
    void BeginPhase(int32_t first, int32_t last) override
    {
        EXPECT_EQ(first, 0);
        Log.append("B").append(std::to_string(last)).append(" ");
        TPhasedProgressBase::BeginPhase(first, last);
    }
    void EndPhase() override
    {
        Log += "E ";
        TPhasedProgressBase::EndPhase();
    }

    std::string Log;
};
