/*
 * Checks the object from CreateDeviceMode, which takes printer settings in the ANSI layout and
 * hands them out as ANSI, wide or a global memory block. The helpers build a patterned wide device
 * mode and a movable block. The tests compare raw bytes, driver bytes included, and expect refused
 * input to leave the held settings unchanged.
 */
#include "printing/UmPrinterConfiguration.h"

#include "platform/core/Cp932.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace vcl;
using namespace UmPrinterConfiguration;

namespace {

// A wide device mode with every fixed field set and three driver bytes.
QByteArray WideDeviceMode()
{
    QByteArray bytes(sizeof(DEVMODEW) + 3, '\0');
    // The 223 bytes all get different values, since 7 is odd and there are fewer than 256 of them,
    // so a shifted or lost field shows up.
    for (qsizetype i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>(i * 7 + 1);
    auto* mode = reinterpret_cast<DEVMODEW*>(bytes.data());
    const QString device = QStringLiteral("ラベルプリンタ");
    const QString form = QStringLiteral("はがき");
    // Clears the pattern behind the names; a conversion that stops at the terminator could not
    // bring it back.
    std::memset(mode->dmDeviceName, 0, sizeof mode->dmDeviceName);
    std::memset(mode->dmFormName, 0, sizeof mode->dmFormName);
    std::memcpy(mode->dmDeviceName, device.utf16(), device.size() * 2);
    std::memcpy(mode->dmFormName, form.utf16(), form.size() * 2);
    // The pattern has overwritten the size fields too, so they are set last to match the real
    // block: 220 fixed bytes and 3 driver bytes.
    mode->dmSize = DevModeWSize;
    mode->dmDriverExtra = 3;
    return bytes;
}

// The caller frees the block, which it can do right after SetFromHandle, as the object keeps its
// own copy.
HGLOBAL BlockOf(const QByteArray& bytes)
{
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, static_cast<size_t>(bytes.size()));
    std::memcpy(GlobalLock(block), bytes.constData(), static_cast<size_t>(bytes.size()));
    GlobalUnlock(block);
    return block;
}

} // namespace

TEST(DeviceMode, NewIsAnsiZerosWithItsSize)
{
    const TIntf<ImDeviceMode> deviceMode = CreateDeviceMode();
    DEVMODEA* mode = nullptr;
    ASSERT_EQ(deviceMode->GetDevMode(mode), S_OK);
    EXPECT_EQ(mode->dmSize, 156);
    EXPECT_EQ(mode->dmDriverExtra, 0);
    EXPECT_EQ(mode->dmFields, 0u);
}

TEST(DeviceMode, WideToAnsiAndBackKeepsEveryField)
{
    const QByteArray wide = WideDeviceMode();
    // The same device mode in the ANSI layout.
    QByteArray ansi(sizeof(DEVMODEA) + 3, '\0');
    auto* ansiMode = reinterpret_cast<DEVMODEA*>(ansi.data());
    const auto* wideMode = reinterpret_cast<const DEVMODEW*>(wide.constData());
    // The layouts differ only in the width of the two names. The 38 bytes between the names and
    // the 54 bytes after the second are identical, and the 3 driver bytes follow directly.
    std::memcpy(&ansiMode->dmSpecVersion, &wideMode->dmSpecVersion, 38);
    std::memcpy(&ansiMode->dmLogPixels, &wideMode->dmLogPixels, 54 + 3);
    const QByteArray device = ToCp932(QStringLiteral("ラベルプリンタ"));
    const QByteArray form = ToCp932(QStringLiteral("はがき"));
    std::memcpy(ansiMode->dmDeviceName, device.constData(), device.size());
    std::memcpy(ansiMode->dmFormName, form.constData(), form.size());
    // The copy above brought the wide size 220 along, which SetDevMode would refuse.
    ansiMode->dmSize = 156;

    const TIntf<ImDeviceMode> deviceMode = CreateDeviceMode();
    ASSERT_EQ(deviceMode->SetDevMode(ansiMode), S_OK);
    DEVMODEW* asWide = nullptr;
    ASSERT_EQ(deviceMode->GetDevModeW(asWide), S_OK);
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(asWide), wide.size()), wide);
    DEVMODEA* back = nullptr;
    ASSERT_EQ(deviceMode->GetDevModeA(back), S_OK);
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(back), ansi.size()), ansi);
}

TEST(DeviceMode, BlocksAreTakenOnlyWhenTheyHoldWhatTheyDeclare)
{
    QByteArray good(sizeof(DEVMODEA) + 4, '\0');
    auto* mode = reinterpret_cast<DEVMODEA*>(good.data());
    mode->dmDriverExtra = 4;
    mode->dmPaperSize = 13;
    std::memcpy(good.data() + 156, "XTRA", 4);

    // Cut is the number of bytes taken off the 160-byte block: 2 leaves 158, too few for the
    // driver bytes, and 100 leaves 60, too few for the fixed part.
    const struct { const char* name; uint16_t size; int cut; HRESULT result; } cases[] = {
        {"dmSize 0 is taken as 156", 0, 0, S_OK},
        {"dmSize 156", 156, 0, S_OK},
        {"wide size", 220, 0, E_INVALIDARG},
        {"odd size", 100, 0, E_INVALIDARG},
        {"block without its driver bytes", 156, 2, E_INVALIDARG},
        {"block shorter than the fixed part", 156, 100, E_INVALIDARG},
    };
    for (const auto& c : cases) {
        mode->dmSize = c.size;
        const TIntf<ImDeviceMode> deviceMode = CreateDeviceMode();
        HGLOBAL block = BlockOf(good.left(good.size() - c.cut));
        EXPECT_EQ(deviceMode->SetFromHandle(block), c.result) << c.name;
        GlobalFree(block);
        // SetDevMode gets a bare pointer and cannot see a block's length, so the shortened cases
        // apply to the handle only.
        if (c.cut == 0) {
            EXPECT_EQ(deviceMode->SetDevMode(mode), c.result) << c.name;
        }
        DEVMODEA* held = nullptr;
        deviceMode->GetDevModeA(held);
        EXPECT_EQ(held->dmSize, 156) << c.name;
        EXPECT_EQ(held->dmPaperSize, c.result == S_OK ? 13 : 0) << c.name; // refused: unchanged
    }

    mode->dmSize = 0;
    const TIntf<ImDeviceMode> deviceMode = CreateDeviceMode();
    HGLOBAL block = BlockOf(good);
    ASSERT_EQ(deviceMode->SetFromHandle(block), S_OK);
    GlobalFree(block);
    HGLOBAL copy = nullptr;
    ASSERT_EQ(deviceMode->GetGlobalHandle(copy), S_OK);
    // 156 fixed bytes and 4 driver bytes. The returned block belongs to the caller, who unlocks
    // and frees it.
    ASSERT_EQ(GlobalSize(copy), 160u);
    EXPECT_EQ(QByteArray(static_cast<const char*>(GlobalLock(copy)) + 156, 4), QByteArray("XTRA"));
    GlobalUnlock(copy);
    GlobalFree(copy);
    // A null handle succeeds and drops the held settings: the driver bytes go from 4 back to 0.
    ASSERT_EQ(deviceMode->SetFromHandle(nullptr), S_OK);
    DEVMODEA* held = nullptr;
    deviceMode->GetDevModeA(held);
    EXPECT_EQ(held->dmDriverExtra, 0);
}
