#include "PropertyFixture.h"

#include "editor/properties/UColorSpecHistory.h"

#include "imaging/UColorFill.h"
#include "imaging/UGradationColors.h"
#include "imaging/UPictureEx.h"
#include "platform/core/NativePath.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>

namespace {

std::unique_ptr<TColorSpec> SolidFill(vcl::TColor color)
{
    auto fill = std::make_unique<TColorSpec>();
    fill->SetColor(color);
    return fill;
}

class ColorSpecHistory : public PropertyFixture {
protected:
    void SetUp() override
    {
        PropertyFixture::SetUp();
        History.SetFilename(HistoryFile());
    }

    // The colours of the entries, newest first.
    std::vector<vcl::TColor> Colors()
    {
        std::vector<vcl::TColor> colors;
        for (int i = 0; i < History.GetCount(); ++i) {
            TColorSpec fill;
            History.GetFill(i, fill);
            colors.push_back(fill.Color());
        }
        return colors;
    }
    // The file's streams as olefile lists them, paths joined with "/".
    QStringList OlefileStreams()
    {
        QProcess process;
        process.start(QStringLiteral("/usr/bin/python3"),
                      {QStringLiteral("-c"),
                       QStringLiteral("import olefile,sys\n"
                                      "ole=olefile.OleFileIO(sys.argv[1])\n"
                                      "print('\\n'.join(sorted('/'.join(p) for p in ole.listdir())))"),
                       vcl::ToNativePath(HistoryFile())});
        EXPECT_TRUE(process.waitForFinished(30000));
        EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
        return QString::fromUtf8(process.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

    TColorSpecHistory History{nullptr};
};

TEST_F(ColorSpecHistory, TheSameFillTwiceKeepsOneEntryAndMovesItToTheTop)
{
    EXPECT_EQ(History.GetCount(), 0);
    EXPECT_FALSE(QFileInfo::exists(vcl::ToNativePath(HistoryFile())));
    History.Add(*SolidFill(vcl::clRed));
    History.Add(*SolidFill(vcl::clBlue));
    History.Add(*SolidFill(vcl::clRed));
    EXPECT_EQ(Colors(), (std::vector<vcl::TColor>{vcl::clRed, vcl::clBlue}));
    TPictureEx preview;
    History.GetPreview(0, preview);
    ASSERT_NE(preview.Graphic(), nullptr);
    EXPECT_EQ(preview.Graphic()->ClassName(), QStringLiteral("TPNGImage"));
    EXPECT_EQ(preview.Graphic()->Width(), 48);
    History.GetPreview(5, preview);
    EXPECT_EQ(preview.Graphic(), nullptr);
    const auto previews = History.GetPreviews();
    ASSERT_EQ(previews.size(), 2u);
    EXPECT_EQ(previews[1]->Graphic()->Width(), 48);
    EXPECT_THROW(History.GetFill(5, *SolidFill(vcl::clBlack)), std::exception);
}

TEST_F(ColorSpecHistory, AnEleventhFillDropsTheOldestWithItsStreams)
{
    for (int i = 0; i < 11; ++i)
        History.Add(*SolidFill(vcl::TColor(0x010101 * (i + 1))));
    const std::vector<vcl::TColor> colors = Colors();
    ASSERT_EQ(colors.size(), 10u);
    EXPECT_EQ(colors.front(), vcl::TColor(0x0B0B0B));
    EXPECT_EQ(colors.back(), vcl::TColor(0x020202));
    if (QProcess::execute(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QStringLiteral("import olefile")}) != 0)
        GTEST_SKIP() << "olefile for /usr/bin/python3 is missing";
    const QStringList streams = OlefileStreams();
    EXPECT_EQ(streams.filter(QStringLiteral("Preview/")).size(), 10);
    EXPECT_EQ(streams.filter(QStringLiteral("ColorSpec/")).size(), 11) << streams.join(' ').toStdString(); // and NameList
    EXPECT_TRUE(streams.contains(QStringLiteral("ColorSpec/NameList")));
}

TEST_F(ColorSpecHistory, FillsWhoseKeysMeetKeepEntriesOfTheirOwn)
{
    // A gradation paints the same preview tiled or not; the difference lies early in the
    // stream, more than 64 words before the end of the preview's, where the key no longer
    // sees it.
    auto plain = SolidFill(vcl::clRed);
    plain->SetKind(TColorSpecKind::cskGradation);
    plain->SetGradAngle(30);
    plain->SetGradColNum(5);
    auto tiled = std::make_unique<TColorSpec>();
    tiled->Assign(plain.get());
    tiled->SetTile(true);
    ASSERT_NE(ColorSpecResource(*plain), ColorSpecResource(*tiled));
    ASSERT_EQ(ComputeColorSpecKey(*plain, *MakeColorSpecPreview(*plain)),
              ComputeColorSpecKey(*tiled, *MakeColorSpecPreview(*tiled)));
    History.Add(*plain);
    History.Add(*tiled);
    ASSERT_EQ(History.GetCount(), 2);
    TColorSpec top;
    History.GetFill(0, top);
    EXPECT_TRUE(top.Tile());
    History.Add(*plain);
    EXPECT_EQ(History.GetCount(), 2);
    TColorSpec newTop;
    History.GetFill(0, newTop);
    EXPECT_FALSE(newTop.Tile());
}

TEST_F(ColorSpecHistory, ClearDeletesTheFileAndADamagedFileIsSetAside)
{
    History.Clear(); // missing: nothing
    History.Add(*SolidFill(vcl::clRed));
    EXPECT_TRUE(History.FileExists());
    History.Clear();
    EXPECT_FALSE(History.FileExists());
    EXPECT_EQ(History.GetCount(), 0);

    QFile damaged(vcl::ToNativePath(HistoryFile()));
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    damaged.write("no compound file");
    damaged.close();
    EXPECT_EQ(History.GetCount(), 0);
    EXPECT_TRUE(History.GetPreviews().empty());
    EXPECT_THROW(History.Add(*SolidFill(vcl::clRed)), std::exception);
    History.AddQuietly(*SolidFill(vcl::clRed));
    EXPECT_TRUE(QFileInfo::exists(vcl::ToNativePath(HistoryFile()) + QStringLiteral(".damaged")));
    History.AddQuietly(*SolidFill(vcl::clBlue));
    EXPECT_EQ(Colors(), (std::vector<vcl::TColor>{vcl::clBlue}));
}

} // namespace
