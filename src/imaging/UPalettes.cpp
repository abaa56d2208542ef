#include "imaging/UPalettes.h"

#include "platform/core/ResourceStream.h"

#include <QFile>
#include <QtEndian>

#include <algorithm>
#include <cstring>

namespace {

constexpr int PaletteSize = 256;
constexpr int RiffHeaderSize = 20;
constexpr int LogPaletteHeaderSize = 4;
constexpr int PaletteEntrySize = 4;
constexpr uint32_t MaxPaletteData = LogPaletteHeaderSize + PaletteSize * PaletteEntrySize;

bool SameColour(const vcl::TPaletteEntry& a, const vcl::TPaletteEntry& b)
{
    return a.peRed == b.peRed && a.peGreen == b.peGreen && a.peBlue == b.peBlue;
}

// Appends Entry unless the list already holds its colour.
void AppendUnique(std::vector<vcl::TPaletteEntry>& list, const vcl::TPaletteEntry& entry)
{
    if (std::none_of(list.begin(), list.end(), [&](const auto& e) { return SameColour(e, entry); }))
        list.push_back({entry.peRed, entry.peGreen, entry.peBlue, entry.peFlags});
}

vcl::HPALETTE MakeDefaultPalette()
{
    vcl::HPALETTE palette = ReadDefaultPaletteResource();
    if (!palette)
        palette = vcl::CreateHalftonePalette();
    LayOutSystemPalette(palette);
    return palette;
}

} // namespace

vcl::HPALETTE PaletteFromRiffData(const QByteArray& data)
{
    if (data.size() < RiffHeaderSize || std::memcmp(data.constData(), "RIFF", 4) != 0 ||
        std::memcmp(data.constData() + 8, "PAL data", 8) != 0)
        return nullptr;
    const auto* bytes = reinterpret_cast<const uchar*>(data.constData());
    const uint32_t length = qFromLittleEndian<uint32_t>(bytes + 16);
    if (length < LogPaletteHeaderSize || length > MaxPaletteData ||
        length > static_cast<uint32_t>(data.size() - RiffHeaderSize))
        return nullptr;
    const uchar* logPalette = bytes + RiffHeaderSize;
    const int count = qFromLittleEndian<uint16_t>(logPalette + 2);
    if (count > PaletteSize || LogPaletteHeaderSize + count * PaletteEntrySize > static_cast<int>(length))
        return nullptr;
    std::vector<vcl::TPaletteEntry> entries(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        const uchar* e = logPalette + LogPaletteHeaderSize + i * PaletteEntrySize;
        entries[static_cast<size_t>(i)] = {e[0], e[1], e[2], e[3]};
    }
    return vcl::CreatePalette(entries);
}

vcl::HPALETTE ReadDefaultPaletteResource()
{
    const QString name = QStringLiteral("DefaultPalette");
    const QString type = QStringLiteral("Palette");
    if (!QFile::exists(vcl::ModuleResourcePath(name, type)))
        return nullptr;
    vcl::TResourceStream stream(name, type);
    return PaletteFromRiffData(QByteArray(stream.Memory(), static_cast<qsizetype>(stream.Size())));
}

void LayOutSystemPalette(const vcl::HPALETTE& palette)
{
    if (!palette)
        return;
    const std::vector<vcl::TPaletteEntry>& stock = vcl::DefaultPaletteEntries();
    std::vector<vcl::TPaletteEntry> list = stock;
    for (const vcl::TPaletteEntry& entry : palette->Entries) {
        if (list.size() >= PaletteSize)
            break;
        AppendUnique(list, entry);
    }
    for (int blue = 1; list.size() < PaletteSize; ++blue)
        AppendUnique(list, {0, 0, static_cast<uint8_t>(blue), 0});

    const auto stockCount = static_cast<std::ptrdiff_t>(stock.size());
    const std::ptrdiff_t half = stockCount / 2;
    std::vector<vcl::TPaletteEntry> laidOut;
    laidOut.reserve(PaletteSize);
    laidOut.insert(laidOut.end(), stock.begin(), stock.begin() + half);
    laidOut.insert(laidOut.end(), list.begin() + stockCount, list.begin() + PaletteSize);
    laidOut.insert(laidOut.end(), stock.begin() + half, stock.end());
    vcl::ResizePalette(palette, PaletteSize);
    vcl::SetPaletteEntries(palette, 0, PaletteSize, laidOut.data());
}

vcl::HPALETTE GetDefaultPalette()
{
    static const vcl::HPALETTE palette = MakeDefaultPalette();
    return palette;
}

vcl::HPALETTE GetGrayPalette()
{
    static const vcl::HPALETTE palette = [] {
        std::vector<vcl::TPaletteEntry> entries(PaletteSize);
        for (int i = 0; i < PaletteSize; ++i) {
            const auto level = static_cast<uint8_t>(i);
            entries[static_cast<size_t>(i)] = {level, level, level, 0};
        }
        return vcl::CreatePalette(entries);
    }();
    return palette;
}

int PaletteToColorTable(const vcl::HPALETTE& palette, vcl::TRGBQuad* table)
{
    const int count = std::min(vcl::GetPaletteEntryCount(palette), PaletteSize);
    for (int i = 0; i < count; ++i) {
        const vcl::TPaletteEntry& e = palette->Entries[static_cast<size_t>(i)];
        table[i] = vcl::TRGBQuad{e.peBlue, e.peGreen, e.peRed, 0};
    }
    return count;
}

vcl::HPALETTE CreatePaletteFromColorTable(const vcl::TRGBQuad* table, int count)
{
    if (count < 1)
        return nullptr;
    std::vector<vcl::TPaletteEntry> entries(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
        entries[static_cast<size_t>(i)] = {table[i].rgbRed, table[i].rgbGreen, table[i].rgbBlue, 0};
    return vcl::CreatePalette(entries);
}
