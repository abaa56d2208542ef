#pragma once
// Photo CD files written for the tests.

#include <QByteArray>

#include <cstdint>
#include <cstring>

// A Photo CD file of one colour: luma Y, chroma C1 and C2 throughout, its bases cut after
// Resolutions of them, the orientation byte given.
inline QByteArray PhotoCDFile(int resolutions, uint8_t y, uint8_t c1, uint8_t c2, uint8_t orientation = 0)
{
    struct TBase {
        int Width;
        int Height;
        int Offset;
    };
    const TBase bases[] = {{192, 128, 0x2000}, {384, 256, 0xB800}, {768, 512, 0x30000}};
    const TBase& last = bases[resolutions - 1];
    QByteArray file(last.Offset + last.Width * last.Height * 3 / 2, '\0');
    std::memcpy(file.data() + 2048, "PCD_IPI", 7);
    file[0x0E02] = static_cast<char>(orientation);
    for (int n = 0; n < resolutions; ++n) {
        const TBase& base = bases[n];
        for (int pair = 0; pair < base.Height / 2; ++pair) {
            char* row = file.data() + base.Offset + pair * base.Width * 3;
            std::memset(row, y, static_cast<size_t>(2 * base.Width));
            std::memset(row + 2 * base.Width, c1, static_cast<size_t>(base.Width / 2));
            std::memset(row + 2 * base.Width + base.Width / 2, c2, static_cast<size_t>(base.Width / 2));
        }
    }
    return file;
}
