#pragma once
// Helpers of the image font and decorated string tests: a program folder in a scratch
// folder, whose frame looks for materials there only and whose disc prompt is answered
// by the test (counted; "give up" unless the test answers otherwise), and small test
// fonts written into it. Test picture N is W x H pixels: every column but the last has
// the picture's own colour, the last one the transparent colour $F0F0F0.

#include "document/creator/TestImageObjects.h"

#include "document/creator/ULOCreator.h"
#include "document/text/UImageFont.h"
#include "document/objects/ULODecoString.h"

#include "imaging/UFileImagePack.h"

#include "foundation/Pathutil.h"
#include "foundation/UAppFrame.h"
#include "foundation/UExecuteCheck.h"

#include "platform/core/NativePath.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <functional>
#include <memory>
#include <vector>

inline constexpr vcl::TColor GlyphWindow = 0xF0F0F0;

// The colour of test picture N (0..127).
inline vcl::TColor GlyphColor(int picture)
{
    return vcl::RGB(static_cast<uint8_t>(picture), 0x40, static_cast<uint8_t>(0xC0 - picture));
}

class DecoStringFixture : public ImageObjectFixture {
protected:
    void SetUp() override
    {
        ImageObjectFixture::SetUp();
        RegisterLayoutObjectClasses();
        Frame = std::make_unique<TAppFrame>(nullptr);
        Frame->Macro()->SetValues(QStringLiteral("SysKeyFile"), QStringLiteral("DISC.KEY"));
        Frame->Macro()->SetValues(QStringLiteral("ExeDir"), AddBackslash(vcl::FromNativePath(Scratch.path())));
        Frame->OnCDNotFound = [this](const QString& displayName, bool& retry) {
            Prompts.push_back(displayName);
            retry = false;
            if (AnswerPrompt)
                AnswerPrompt(retry);
        };
        MountedVolumes() = [] { return QStringList(); };
    }
    void TearDown() override
    {
        FinalizeImageFont();
        MountedVolumes() = LocalVolumeRoots;
        Frame.reset();
        ImageObjectFixture::TearDown();
    }

    // Test picture Index as the file Path (below the program folder, system form).
    void WritePicture(const QString& path, int index, int width = 4, int height = 2) const
    {
        const QString native = Scratch.filePath(vcl::ToNativePath(path));
        ASSERT_TRUE(QDir().mkpath(QFileInfo(native).path()));
        TSafetyBitmap bitmap;
        PaintPixels(bitmap, width, height, [&](int x, int) { return x < width - 1 ? GlyphColor(index) : GlyphWindow; });
        bitmap.SaveToFile(vcl::FromNativePath(native));
    }
    // Pictures First .. First + Count - 1 as "<Folder>\NNN.bmp".
    void WritePictures(const QString& folder, int first, int count, int width = 4, int height = 2) const
    {
        for (int i = first; i < first + count; ++i)
            WritePicture(QStringLiteral("%1\\%2.bmp").arg(folder).arg(i, 3, 10, QChar(u'0')), i, width, height);
    }
    // Two fonts of 64 pictures, 0..127 in glyph order, in the default folder.
    void WriteTwoFonts() const
    {
        WritePictures(QStringLiteral("Data\\Font\\1"), 0, 64);
        WritePictures(QStringLiteral("Data\\Font\\2"), 64, 64);
    }

    QTemporaryDir Scratch;
    std::unique_ptr<TAppFrame> Frame;
    std::vector<QString> Prompts;
    std::function<void(bool& retry)> AnswerPrompt;
};

// Counts the change notifications a broadcaster sends.
struct TChangeCount {
    explicit TChangeCount(IBroadcaster* broadcaster)
        : Listener([this](vcl::TObject*, const vcl::TGUID& id) { Count += id == NID_Changed ? 1 : 0; })
    {
        Listener.Attach(broadcaster);
    }
    TListener Listener;
    int Count = 0;
};

// A colour as the page's pixels give it.
inline QRgb RgbOf(vcl::TColor colour)
{
    return qRgb(vcl::GetRValue(colour), vcl::GetGValue(colour), vcl::GetBValue(colour)) & 0xFFFFFF;
}

// The leftmost logical x below Width (in steps of one) where row Y of the page has
// Colour; -1 when none.
inline int LeftmostOf(const TScaledPage& page, int width, int y, vcl::TColor colour)
{
    for (int x = 0; x < width; ++x)
        if (page.At(x, y) == RgbOf(colour))
            return x;
    return -1;
}
