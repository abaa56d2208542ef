// Bytes as a Photo CD file: opened by the Photo CD library, then each resolution its mask
// offers loaded in every format. Only the three bases may be offered, the image's own
// transform is one of the four turns, and each image has the size of its base.
// max_len: 49152

#include "FuzzSupport.h"

#include "platform/core/GlobalMemory.h"
#include "platform/photocd/PcdLibrary.h"

#include <cstdint>
#include <cstring>

namespace {

// The width and height a packed DIB's info header gives.
void DibSize(vcl::HGLOBAL dib, int32_t& width, int32_t& height)
{
    const auto* header = static_cast<const uint8_t*>(vcl::GlobalLock(dib));
    fuzz::Require(header != nullptr && vcl::GlobalSize(dib) >= 40);
    std::memcpy(&width, header + 4, 4);
    std::memcpy(&height, header + 8, 4);
    vcl::GlobalUnlock(dib);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace vcl;
    HPCD pcd = nullptr;
    if (PCDopen(fuzz::WriteInputFile(data, size, QStringLiteral("input.pcd")), &pcd) != pcdSuccess)
        return 0;
    uint32_t resolutions = 0;
    fuzz::Require(PCDgetCount(pcd, &resolutions, nullptr) == pcdSuccess);
    fuzz::Require((resolutions & ~0b1110u) == 0);
    int transform = -1;
    fuzz::Require(PCDgetTransform(pcd, &transform) == pcdSuccess);
    fuzz::Require(transform == 0 || transform == 3 || transform == 4 || transform == 7);
    const bool turned = (transform & 4) != 0;
    for (int n = 1; n <= 3; ++n) {
        if (!(resolutions & (1u << n))) {
            fuzz::Require(PCDsetResolution(pcd, n) == pcdNoResolution);
            continue;
        }
        fuzz::Require(PCDsetResolution(pcd, n) == pcdSuccess);
        for (const int format : {pcdFormatRGB, pcdFormatGrey, pcdFormatPalette}) {
            fuzz::Require(PCDsetFormat(pcd, format) == pcdSuccess);
            HGLOBAL dib = nullptr;
            fuzz::Require(PCDloadImage(pcd, 0, &dib) == pcdSuccess);
            int32_t width = 0;
            int32_t height = 0;
            DibSize(dib, width, height);
            const int32_t side = 96 << n;
            const int32_t other = 64 << n;
            fuzz::Require(width == (turned ? other : side) && height == (turned ? side : other));
            fuzz::Require(PCDfreeBitmap(dib) == pcdSuccess);
        }
    }
    fuzz::Require(PCDclose(pcd) == pcdSuccess);
    return 0;
}
