#pragma once
// TCDDFile: the reader of the distortion pattern file "$(CoonsDistortionData)", a compound
// file whose list "CoonsDistortionData\NameList" names one stream per pattern (the stored
// form of TCoonsDistortion). Pattern N of the file is thumbnail N of "TransformPattern".

#include "platform/core/Component.h"

#include <memory>

class TCoonsDistortion;
class TDocStream;
class TDocStreamList;
class TFileStorage;

class TCDDFile : public vcl::TComponent {
    VCL_CLASS(TCDDFile, vcl::TComponent)

    explicit TCDDFile(vcl::TComponent* owner);
    ~TCDDFile() override;

    // Closes any open file and opens FileName (the system's path form) for reading;
    // failures pass on and leave the file closed.
    void Open(const QString& fileName);
    void Close();
    bool IsOpen() const { return FList != nullptr; }
    // 0 while closed.
    int GetCount() const;
    std::unique_ptr<TDocStream> OpenPattern(int index);
    // Failures pass on.
    void ReadPattern(TCoonsDistortion& distortion, int index);
    // The first pattern of Distortion's identity, passing over patterns that cannot be
    // read; -1 for an empty distortion or none.
    int IndexOf(const TCoonsDistortion& distortion);

private:
    std::unique_ptr<TFileStorage> FStorage;
    std::unique_ptr<TDocStreamList> FList;
};
