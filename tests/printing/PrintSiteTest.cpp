// The print site: faces at their places on the page, the disc growth, frames and cut lines,
// paper pictures, copies, the face choice, the banding settings, abort and failures.
#include "PrintSiteFixture.h"

#include "document/draw/UDOList.h"
#include "document/papers/UExtraPaperInfo.h"

#include "platform/core/Exceptions.h"

#include <gtest/gtest.h>

namespace {

struct PointCase {
    vcl::TPoint At; // 0.1 mm on the paper
    bool Dark;
};

// Inside and just outside the card; on the ring, in the hole and in the corner of the disc's
// square (left white by the face's shape).
const std::vector<PointCase> FacePoints{
    {{210, 210}, true},  {{490, 390}, true},  {{350, 300}, true},  {{190, 300}, false}, {{510, 300}, false},
    {{350, 190}, false}, {{350, 410}, false}, {{825, 225}, true},  {{1025, 375}, true}, {{825, 375}, false},
    {{885, 375}, false}, {{620, 170}, false}, {{825, 140}, false},
};

void ExpectPoints(const QImage& page, const std::vector<PointCase>& points, const vcl::TPoint& shift = {})
{
    ASSERT_FALSE(page.isNull());
    for (const PointCase& p : points)
        EXPECT_EQ(qGray(page.pixel(Px(p.At.X + shift.X), Px(p.At.Y + shift.Y))) < 128,
                  p.Dark)
            << "at " << p.At.X + shift.X << ", " << p.At.Y + shift.Y;
}

class PrintSite : public PrintSiteFixture {};

} // namespace

TEST_F(PrintSite, FacesLandAtTheirPaperPlacesOnEveryPrinterShiftedByTheOffset)
{
    struct Case {
        const char* Printer;
        vcl::TPoint Offset;
    };
    FillFace(0);
    FillFace(1);
    for (const Case& c : {Case{"Generic", {0, 0}}, Case{"Margins", {0, 0}}, Case{"Generic", {50, -30}}}) {
        SCOPED_TRACE(c.Printer);
        const QString printer = QString::fromUtf8(c.Printer);
        vcl::Printer()->SetPrinterIndex(static_cast<int>(vcl::Printer()->Printers().indexOf(printer)));
        TPrintSpec printSpec;
    printSpec.AllFaces = true;
        printSpec.Offset = c.Offset;
        const QString pdf = Print(printSpec);
        ASSERT_TRUE(Fake->Jobs.back().Committed);
        EXPECT_EQ(PdfPageCount(pdf), 1);
        ExpectPoints(PaperImage(pdf), FacePoints, c.Offset);
    }
}

TEST_F(PrintSite, DiscOffsetsGrowTheRingOutwardAndTheHole)
{
    FillFace(1);
    // 1.5 mm beyond the ring and on the ring 1.5 mm from the hole; both grow by 2 mm.
    const vcl::TPoint beyond{825, 375 - 225 - 15};
    const vcl::TPoint nearHole{825, 375 - 75 - 15};
    for (const int growth : {0, 40}) {
        SCOPED_TRACE(growth);
        TPrintSpec printSpec;
    printSpec.AllFaces = true;
        printSpec.OuterOffset = growth;
        printSpec.InnerOffset = growth;
        const QImage page = PaperImage(Print(printSpec));
        ExpectPoints(page, {{beyond, growth > 0}, {nearHole, growth == 0}, {{825, 375}, false}});
    }
}

TEST_F(PrintSite, AnOffsetThatEatsAFaceSkipsItAndPrintsTheOthers)
{
    FillFace(0);
    FillFace(1);
    TPrintSpec printSpec;
    printSpec.AllFaces = true;
    printSpec.OuterOffset = -200; // the card keeps no height, the disc 25 mm
    const QImage page = PaperImage(Print(printSpec));
    ExpectPoints(page, {{{350, 300}, false}, {{825, 375 - 100}, true}, {{825, 375 - 135}, false}});
}

TEST_F(PrintSite, FramesAreSolidAndCutLinesDashedOnEveryChosenFace)
{
    // Faces with a bleed of 2 mm: the frame is the margin rectangle, the cut line the face.
    Document->SetPaperInfo(Paper(20).get());
    TPrintSpec printSpec;
    printSpec.AllFaces = true;
    printSpec.PrintFrame = true;
    printSpec.PrintCutLine = true;
    const QImage page = PaperImage(Print(printSpec));
    ASSERT_FALSE(page.isNull());
    // Dark pixels along a line of the card's left edge at X (0.1 mm), near the line.
    const auto darkAlong = [&page](int x) {
        int dark = 0;
        for (int y = Px(230); y < Px(370); ++y) {
            bool any = false;
            for (int dx = -1; dx <= 1; ++dx)
                any = any || qGray(page.pixel(Px(x) + dx, y)) < 128;
            dark += any ? 1 : 0;
        }
        return dark * 100 / (Px(370) - Px(230));
    };
    EXPECT_GT(darkAlong(200), 95);  // the frame: solid
    const int cut = darkAlong(220); // the cut line: dashed
    EXPECT_GT(cut, 20);
    EXPECT_LT(cut, 90);
    EXPECT_EQ(darkAlong(300), 0);   // nothing inside: the faces have no data
}

TEST_F(PrintSite, ObjectsMarkedNotToPrintAreMissing)
{
    auto hidden = FilledBox({0, 0, 100, 100});
    hidden->SetDontPrint(true);
    std::vector<std::unique_ptr<TDrawObject>> objects;
    objects.push_back(std::move(hidden));
    TDOList list;
    list.Add(objects.front().release());
    Document->WriteFace(0, list);
    list.FreeObjects();
    for (const int banding : {0, 2}) {
        SCOPED_TRACE(banding);
        WriteSettingInteger(QStringLiteral("Banding"), banding);
        ExpectPoints(PaperImage(PrintAll()), {{{250, 250}, false}});
    }
}

TEST_F(PrintSite, PaperPicturesPrintOnlyWhenAskedAndTurnOnLandscapePapers)
{
    // A bar over the top quarter of the card, as the paper's picture.
    TImagePaperInfo record(nullptr);
    TDOList images;
    images.Add(FilledBox({0, 0, 300, 50}).release());
    record.SetFaceImages(0, images);
    Document->SetImagePaperInfo(&record);

    // Rows and columns of the face that are dark all along.
    const auto darkLines = [](const QImage& page, const vcl::TRect& face, bool rows) {
        int lines = 0;
        const int outerFrom = rows ? face.Top : face.Left, outerTo = rows ? face.Bottom : face.Right;
        const int innerFrom = rows ? face.Left : face.Top, innerTo = rows ? face.Right : face.Bottom;
        for (int a = Px(outerFrom) + 2; a < Px(outerTo) - 2; ++a) {
            bool all = true;
            for (int b = Px(innerFrom) + 2; b < Px(innerTo) - 2 && all; ++b)
                all = qGray(rows ? page.pixel(b, a) : page.pixel(a, b)) < 128;
            lines += all ? 1 : 0;
        }
        return lines;
    };

    TPrintSpec printSpec;
    printSpec.AllFaces = true;
    EXPECT_EQ(darkLines(PaperImage(Print(printSpec)), Card, true), 0);

    printSpec.PrintPaperImage = true;
    const QImage portrait = PaperImage(Print(printSpec));
    const int barRows = darkLines(portrait, Card, true); // the bar with its outline
    EXPECT_NEAR(barRows, Px(50), 10);
    EXPECT_EQ(darkLines(portrait, Card, false), 0);

    auto landscape = Paper();
    landscape->SetLandscape(true);
    Document->SetPaperInfo(landscape.get());
    vcl::TRect face;
    landscape->GetFaceBounds(0, face);
    const QString pdf = Print(printSpec);
    const QImage turned = RenderPdfArea(pdf, Dpi, QRect(0, 0, Px(800), Px(1200)));
    EXPECT_NEAR(darkLines(turned, face, false), barRows, 4); // the bar stands upright
    EXPECT_EQ(darkLines(turned, face, true), 0);
}

TEST_F(PrintSite, EveryCopyIsAPageOfItsOwn)
{
    FillFace(1);
    TPrintSpec printSpec;
    printSpec.AllFaces = true;
    printSpec.Copies = 3;
    printSpec.PrintFrame = true;
    const QString pdf = Print(printSpec);
    EXPECT_EQ(PdfPageCount(pdf), 3);
    const QImage last = PaperImage(pdf, 3);
    ExpectPoints(last, {{{825, 225}, true}, {{825, 375}, false}});
    // The card has no data, but its frame is drawn on every page.
    EXPECT_LT(qGray(last.pixel(Px(350), Px(200))), 128);
}

TEST_F(PrintSite, OnlyTheChosenFacesPrint)
{
    struct Case {
        bool All;
        std::vector<uint8_t> Flags;
        bool Card;
        bool Disc;
    };
    FillFace(0);
    FillFace(1);
    const std::vector<Case> cases{
        {true, {}, true, true}, {false, {0, 1}, false, true}, {false, {1}, true, false}, {false, {}, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Flags.size());
        TPrintSpec printSpec;
        printSpec.AllFaces = c.All;
        printSpec.FaceFlags = c.Flags;
        ExpectPoints(PaperImage(Print(printSpec)), {{{350, 300}, c.Card}, {{825, 225}, c.Disc}});
    }
}

TEST_F(PrintSite, StraightAndBandsAt254DpiAgreeWithBandsAtThePrinterResolution)
{
    FillFace(1);
    // Where each row of the disc's upper half first turns dark, in device pixels.
    const auto edges = [this](int banding) {
        WriteSettingInteger(QStringLiteral("Banding"), banding);
        const QImage page = PaperImage(PrintAll());
        std::vector<int> firstDark;
        for (int y = Px(160); y < Px(370); y += 7) {
            int x = Px(590);
            while (x < Px(1060) && qGray(page.pixel(x, y)) >= 128)
                ++x;
            firstDark.push_back(x);
        }
        return firstDark;
    };
    const std::vector<int> full = edges(2);
    // One pixel of the band: 1 device pixel straight, 600 / 254 at 254 dpi.
    for (const auto& [banding, tolerance] : {std::pair{0, 1}, std::pair{1, 3}}) {
        const std::vector<int> other = edges(banding);
        ASSERT_EQ(other.size(), full.size());
        for (size_t i = 0; i < full.size(); ++i)
            EXPECT_NEAR(other[i], full[i], tolerance) << "banding " << banding << ", row " << i;
    }
}

TEST_F(PrintSite, AToneFactorMapsTheGreysAlsoWithoutBanding)
{
    TDOList list;
    list.Add(FilledBox({0, 0, 300, 200}, static_cast<vcl::TColor>(0x808080)).release());
    Document->WriteFace(0, list);
    list.FreeObjects();
    WriteSettingInteger(QStringLiteral("Banding"), 0);
    TPrintSpec printSpec;
    printSpec.AllFaces = true;
    printSpec.ToneFactor = 0.3L;
    const QImage page = PaperImage(Print(printSpec));
    EXPECT_NEAR(qGray(page.pixel(Px(350), Px(300))), 90, 2); // 1.3 x 128 - 76.5
    printSpec.ToneFactor = 0;
    EXPECT_NEAR(qGray(PaperImage(Print(printSpec)).pixel(Px(350), Px(300))), 128, 2);
}
