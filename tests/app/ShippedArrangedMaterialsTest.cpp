// The arranged image's fixed styles and the distortion patterns the program ships,
// read from beside the test program as the program reads them.

#include "app/ShippedMaterialFixture.h"

#include "document/arranged/UAOFixedStyles.h"
#include "document/creator/ULOCreator.h"
#include "document/objects/ULOImage.h"
#include "document/label/ULabelData.h"
#include "document/papers/UPaperInfo.h"

#include "foundation/Pathutil.h"
#include "foundation/UAppFrame.h"
#include "foundation/UDocFile.h"
#include "foundation/UExecuteCheck.h"

#include "imaging/UCoonsDistortion.h"
#include "imaging/USafetyBitmap.h"

#include "platform/core/FileStream.h"
#include "platform/core/NativePath.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

namespace {

class ShippedArrangedStylesTest : public ShippedMaterialFixture {};

TEST_F(ShippedArrangedStylesTest, EveryStyleOpensWithItsPlacesInsideTheFaceAndASamplePicture)
{
    const TAOFixedStyles styles;
    const int expectedPlaces[] = {5, 5, 4, 8, 6};
    ASSERT_EQ(styles.GetCount(), 5);
    EXPECT_EQ(styles.GetStyle(0)->Name(), QStringLiteral("十字"));
    for (int i = 0; i < styles.GetCount(); ++i) {
        const TFixedPosition& style = *styles.GetStyle(i);
        ASSERT_EQ(style.GetCount(), expectedPlaces[i]) << i;
        EXPECT_FALSE(IsPictureEmpty(style.GetSamplePicture())) << i;
        for (int p = 0; p < style.GetCount(); ++p) {
            TFixedPositionRec position;
            style.GetPosition(p, position);
            EXPECT_TRUE(position.Left >= 0 && position.Top >= 0 && position.Right <= 1000 && position.Bottom <= 1000
                        && position.Left < position.Right && position.Top < position.Bottom)
                << i << " " << p;
        }
    }
    // The places keep the order of their source: the cross starts in the middle.
    TFixedPositionRec first;
    styles.GetStyle(0)->GetPosition(0, first);
    EXPECT_EQ(first, (TFixedPositionRec{350, 350, 650, 650, 0}));
}

TEST(ShippedDistortionPatternsTest, EveryPatternOfTheNameListReadsBackAsAReadyDistortion)
{
    TFileStorage root(ProgramFolder() + QStringLiteral("labeldesigner.cdd"), vcl::fmOpenRead | vcl::fmShareDenyWrite);
    TDocStreamList names(root, QStringLiteral("CoonsDistortionData\\NameList"));
    ASSERT_GE(names.Count(), 6);
    std::vector<vcl::TGUID> ids;
    for (int i = 0; i < names.Count(); ++i) {
        const std::unique_ptr<TDocStream> stream = names.OpenStream(i, vcl::fmOpenRead | vcl::fmShareExclusive);
        TCoonsDistortion pattern;
        pattern.ReadData(*stream);
        EXPECT_EQ(stream->Position(), stream->Size()) << i;
        EXPECT_FALSE(pattern.IsEmpty()) << i;
        EXPECT_EQ(pattern.TopCount(), 9) << i;
        ids.push_back(pattern.ID());
        // The corners each curve pair shares are the same points.
        EXPECT_EQ(pattern.GetTopPoint(0), pattern.GetLeftPoint(0)) << i;
        EXPECT_EQ(pattern.GetRightPoint(pattern.RightCount() - 1), pattern.GetBottomPoint(pattern.BottomCount() - 1)) << i;
        // A point in the middle of the source moves into the destination.
        pattern.SetSourceRect({0, 0, 100, 100});
        pattern.SetDestRect({0, 0, 1000, 1000});
        ASSERT_TRUE(pattern.IsReady()) << i;
        vcl::TPoint centre{50, 50};
        pattern.TransformPoint(centre);
        EXPECT_TRUE(centre.X > 0 && centre.X < 1000 && centre.Y > 0 && centre.Y < 1000) << i;
    }
    // Every build gives a pattern the identity its source names, so that texts keep
    // their distortion across builds.
    QFile source(QStringLiteral(LD_TEST_SOURCE_DIR "/../../data/distortions/patterns.txt"));
    ASSERT_TRUE(source.open(QIODevice::ReadOnly | QIODevice::Text));
    std::vector<vcl::TGUID> sourceIds;
    for (const QString& line : QString::fromUtf8(source.readAll()).split(u'\n'))
        if (line.startsWith(QStringLiteral("pattern ")))
            sourceIds.push_back(vcl::TryParseGuid(line.section(u' ', 2, 2).toStdString()).value());
    EXPECT_EQ(ids, sourceIds);
    std::sort(ids.begin(), ids.end(), [](const vcl::TGUID& a, const vcl::TGUID& b) {
        return std::memcmp(&a, &b, sizeof a) < 0;
    });
    EXPECT_EQ(std::adjacent_find(ids.begin(), ids.end()), ids.end());
}

} // namespace
