#pragma once
// TResStream: a read stream over one resource, taken from an external 32-bit ".res"
// file when one is named and exists, else from the program module's resources.

#include "platform/core/ResourceStream.h"
#include "platform/core/Stream.h"

#include <QString>

#include <memory>

class TResStream : public vcl::TStream {
    VCL_CLASS(TResStream, vcl::TStream)

    // ResName is compared without regard to case. EResNotFound when neither the
    // resource file nor the module has the resource; EReadError when the resource
    // file is truncated or its entries are malformed.
    TResStream(const QString& resFile, const QString& resName, const vcl::TResourceId& resType);
    ~TResStream() override;

    int32_t Read(void* buffer, int32_t count) override;
    int32_t Write(const void* buffer, int32_t count) override;
    int64_t Seek(int64_t offset, vcl::TSeekOrigin origin) override;

private:
    std::unique_ptr<vcl::TStream> FStream;
};
