/*
 * Exercises the drawing objects: fonts, pens, brushes, the lock of a canvas and the lookup of
 * substitute font families. One group of tests compares the published property tables with
 * expected rows, since names, order, defaults and the stored flag decide what a stream holds.
 * Another sets properties and looks at the GDI object behind Handle, which follows the properties
 * until a handle is assigned from outside. From then on the assigned object stays in use until a
 * property that is part of it changes.
 */
#include "platform/core/Exceptions.h"
#include "platform/graphics/Brush.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/Font.h"
#include "platform/graphics/FontSubstitution.h"
#include "platform/graphics/Pen.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <thread>

using namespace vcl;

namespace {

// One expected line of a class's property table. Default is empty for a property without a
// default, which is different from a default of 0 such as that of Pitch.
struct TPropertyRow {
    QString Name;
    TPropKind Kind;
    std::optional<int64_t> Default;
    bool Stored;
};

// Compares row by row in table order, so a property that moved fails just like one that is
// missing.
void ExpectTable(const TClassInfo& cls, const TObject& instance, const std::vector<TPropertyRow>& rows)
{
    const auto& props = cls.Properties();
    // Ends the helper on a different count, as the loop indexes both lists with the same i. The
    // calling test itself goes on.
    ASSERT_EQ(props.size(), rows.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        // Adds the property's name to the failures of this pass, since the checks below would
        // otherwise not tell which row they belong to.
        SCOPED_TRACE(rows[i].Name.toStdString());
        EXPECT_EQ(props[i]->Name, rows[i].Name);
        EXPECT_EQ(props[i]->Kind, rows[i].Kind);
        EXPECT_EQ(props[i]->Default, rows[i].Default);
        EXPECT_EQ(props[i]->IsStored(instance), rows[i].Stored);
    }
}

} // namespace

// Size is the one row that is not stored: it follows from Height and the resolution, so a stream
// needs just Height.
TEST(GraphicsObjects, FontPublishesTheClassLibrarysTable)
{
    TFont font;
    ExpectTable(TFont::StaticClassInfo(), font,
                {{"Charset", TPropKind::Integer, std::nullopt, true},
                 {"Color", TPropKind::Integer, std::nullopt, true},
                 {"Height", TPropKind::Integer, std::nullopt, true},
                 {"Name", TPropKind::String, std::nullopt, true},
                 {"Pitch", TPropKind::Enumeration, 0, true},
                 {"Size", TPropKind::Integer, std::nullopt, false},
                 {"Style", TPropKind::Set, std::nullopt, true}});
    const TClassInfo& cls = TFont::StaticClassInfo();
    // Compares addresses, so the property must refer to the shared table itself and not to an
    // equal copy.
    EXPECT_EQ(cls.FindProperty(u"Charset")->IdentMap, &CharsetIdents());
    EXPECT_EQ(cls.FindProperty(u"Color")->IdentMap, &ColorIdents());
    EXPECT_EQ(cls.FindProperty(u"Style")->EnumType->Names,
              (std::vector<QString>{"fsBold", "fsItalic", "fsUnderline", "fsStrikeOut"}));
    EXPECT_EQ(cls.FindProperty(u"Pitch")->EnumType->Names, (std::vector<QString>{"fpDefault", "fpVariable", "fpFixed"}));
}

// Height is the negative of size times resolution over 72: 9 points at 96 dpi give -12, and 24
// points give -32.
TEST(GraphicsObjects, FontDefaultsAndSizes)
{
    TFont font;
    EXPECT_EQ(font.Name(), QStringLiteral("ＭＳ Ｐゴシック"));
    EXPECT_EQ(font.Charset(), SHIFTJIS_CHARSET);
    EXPECT_EQ(font.Color(), clWindowText);
    EXPECT_EQ(font.PixelsPerInch(), 96);
    EXPECT_EQ(font.Size(), 9);
    EXPECT_EQ(font.Height(), -12);
    font.SetSize(24);
    EXPECT_EQ(font.Height(), -32);
    EXPECT_EQ(font.Handle()->LogFont.lfHeight, -32);

    int changes = 0;
    // Attached after the size change, so the count begins with the names. Setting the same name a
    // second time must not notify, hence 1.
    font.OnChange = [&changes](TObject*) { ++changes; };
    font.SetName(QStringLiteral("ＭＳ 明朝"));
    font.SetName(QStringLiteral("ＭＳ 明朝"));
    EXPECT_EQ(changes, 1);
    font.SetStyle({TFontStyle::fsBold, TFontStyle::fsItalic});
    EXPECT_EQ(font.Handle()->LogFont.lfWeight, FW_BOLD);
    EXPECT_EQ(font.Handle()->LogFont.lfItalic, 1);

    // A font at another resolution keeps the point size when it takes a font.
    TFont printer;
    printer.SetPixelsPerInch(600);
    // Carrying the height over would leave -32, which is under 4 points at 600 dpi. Keeping 24
    // points gives -24 * 600 / 72 = -200.
    printer.Assign(&font);
    EXPECT_EQ(printer.Size(), 24);
    EXPECT_EQ(printer.Height(), -200);
    EXPECT_EQ(printer.Name(), QStringLiteral("ＭＳ 明朝"));
}

TEST(GraphicsObjects, FontHandlesKeepTheirEscapement)
{
    TFont font;
    // Changes a copy of the current font's description, so the fields not touched here keep valid
    // values. The escapement counts tenths of a degree: 2700 is 270 degrees.
    TLogFont lf = font.Handle()->LogFont;
    lf.lfEscapement = 2700;
    lf.lfFaceName = QStringLiteral("@ＭＳ ゴシック");
    font.SetHandle(CreateFontIndirect(lf));
    EXPECT_EQ(font.Name(), QStringLiteral("@ＭＳ ゴシック"));
    EXPECT_EQ(font.Handle()->LogFont.lfEscapement, 2700);
    font.SetColor(clRed);
    EXPECT_EQ(font.Handle()->LogFont.lfEscapement, 2700) << "the colour is not part of the GDI font";
    // Escapement has no property of its own, so it is lost once the font is built again from the
    // properties.
    font.SetSize(12);
    EXPECT_EQ(font.Handle()->LogFont.lfEscapement, 0) << "other changes make a font from the properties";
}

TEST(GraphicsObjects, PenAndBrushPublishTheClassLibrarysTables)
{
    TPen pen;
    ExpectTable(TPen::StaticClassInfo(), pen,
                {{"Color", TPropKind::Integer, clBlack, true},
                 {"Mode", TPropKind::Enumeration, static_cast<int>(TPenMode::pmCopy), true},
                 {"Style", TPropKind::Enumeration, static_cast<int>(TPenStyle::psSolid), true},
                 {"Width", TPropKind::Integer, 1, true}});
    EXPECT_EQ(TPen::StaticClassInfo().FindProperty(u"Mode")->EnumType->Names.size(), 16u);
    // Looks names up by ordinal. Together with the count of 16 modes this catches an enumerator
    // added or left out before the one asked for.
    EXPECT_EQ(TPen::StaticClassInfo().FindProperty(u"Style")->EnumType->NameOf(6), QStringLiteral("psInsideFrame"));
    TBrush brush;
    ExpectTable(TBrush::StaticClassInfo(), brush,
                {{"Color", TPropKind::Integer, clWhite, true},
                 {"Style", TPropKind::Enumeration, static_cast<int>(TBrushStyle::bsSolid), true}});
    EXPECT_EQ(TBrush::StaticClassInfo().FindProperty(u"Style")->EnumType->NameOf(7), QStringLiteral("bsDiagCross"));
}

TEST(GraphicsObjects, PensAndBrushesMakeTheirGdiObjects)
{
    TPen pen;
    pen.SetStyle(TPenStyle::psDot);
    pen.SetColor(clRed);
    EXPECT_EQ(pen.Handle()->LineStyle(), PS_DOT);
    EXPECT_EQ(pen.Handle()->Color(), clRed);
    // The modes map to the ROP2 codes of GDI, which are not the ordinals of the enumeration.
    EXPECT_EQ(PenModeToRop2(TPenMode::pmXor), 7);
    EXPECT_EQ(PenModeToRop2(TPenMode::pmNot), 6);
    const HPEN geometric = ExtCreatePen(PS_GEOMETRIC | PS_ENDCAP_FLAT | PS_JOIN_ROUND, 9, {BS_SOLID, clBlack, 0});
    ASSERT_NE(geometric, nullptr);
    // The assigned pen is handed back as the same object until the width changes; then a new one
    // is made from the properties.
    pen.SetHandle(geometric);
    EXPECT_EQ(pen.Handle(), geometric);
    pen.SetWidth(2);
    EXPECT_NE(pen.Handle(), geometric);

    TBrush brush;
    int changes = 0;
    brush.OnChange = [&changes](TObject*) { ++changes; };
    brush.SetStyle(TBrushStyle::bsFDiagonal);
    EXPECT_EQ(brush.Handle()->LogBrush.lbStyle, BS_HATCHED);
    EXPECT_EQ(brush.Handle()->LogBrush.lbHatch, HS_FDIAGONAL);
    brush.SetStyle(TBrushStyle::bsClear);
    EXPECT_EQ(brush.Handle()->LogBrush.lbStyle, BS_NULL);
    brush.SetColor(clRed);
    EXPECT_EQ(brush.Style(), TBrushStyle::bsSolid) << "a colour makes a clear brush solid";
    // Two style changes and one colour change. The colour also turns the clear brush solid, but
    // that counts as a single notification.
    EXPECT_EQ(changes, 3);
    EXPECT_EQ(ExtCreatePen(PS_COSMETIC | PS_SOLID, 3, {BS_SOLID, 0, 0}), nullptr) << "cosmetic pens are one pixel wide";
}

TEST(GraphicsObjects, WindowsFacesMapToInstalledFamilies)
{
    // Starts as true so that the false below shows it was written for an upright face. A leading @
    // asks for the vertical form and sets it to true; the family comes out without the mark.
    bool vertical = true;
    EXPECT_EQ(FamilyOfFace(QStringLiteral("ＭＳ Ｐゴシック"), &vertical), QStringLiteral("IPAPGothic"));
    EXPECT_FALSE(vertical);
    EXPECT_EQ(FamilyOfFace(QStringLiteral("ＭＳ 明朝")), QStringLiteral("IPAMincho"));
    EXPECT_EQ(FamilyOfFace(QStringLiteral("ＭＳ Ｐ明朝")), QStringLiteral("IPAPMincho"));
    // Faces are matched without regard to case.
    EXPECT_EQ(FamilyOfFace(QStringLiteral("ms ui gothic")), QStringLiteral("IPAPGothic"));
    EXPECT_EQ(FamilyOfFace(QStringLiteral("@ＭＳ ゴシック"), &vertical), QStringLiteral("IPAGothic"));
    EXPECT_TRUE(vertical);
    EXPECT_EQ(FamilyOfFace(QStringLiteral("IPAexMincho")), QStringLiteral("IPAexMincho")) << "installed families draw themselves";
    // FamilyOfFace falls back to a family for an unknown face, while FindFace below answers null,
    // so its result has to be checked before use.
    EXPECT_EQ(FamilyOfFace(QStringLiteral("No Such Face")), QStringLiteral("IPAPGothic"));
    ASSERT_NE(FindFace(QStringLiteral("@ＭＳ 明朝")), nullptr);
    EXPECT_TRUE(FindFace(QStringLiteral("@ＭＳ 明朝"))->TrueType);
    ASSERT_NE(FindFace(QStringLiteral("System")), nullptr);
    EXPECT_FALSE(FindFace(QStringLiteral("System"))->TrueType);
    EXPECT_EQ(FindFace(QStringLiteral("No Such Face")), nullptr);
}

TEST(GraphicsObjects, CanvasLocksAreRecursiveAndExcludeOtherThreads)
{
    TCanvas canvas;
    canvas.Lock();
    EXPECT_TRUE(canvas.TryLock()) << "the owner may lock again";
    EXPECT_EQ(canvas.LockCount(), 2);
    bool otherGotIt = true;
    // Joined at once, so the flag is read after the other thread has ended. It starts as true,
    // which makes the false a real answer from TryLock.
    std::thread([&] { otherGotIt = canvas.TryLock(); }).join();
    EXPECT_FALSE(otherGotIt);
    // Two locks were taken, by Lock and by TryLock, and each needs its own Unlock before another
    // thread can get in.
    canvas.Unlock();
    canvas.Unlock();
    EXPECT_EQ(canvas.LockCount(), 0);
    // The lock belongs to the thread that took it, so it is released inside the same thread.
    std::thread([&] {
        otherGotIt = canvas.TryLock();
        if (otherGotIt)
            canvas.Unlock();
    }).join();
    EXPECT_TRUE(otherGotIt);
    EXPECT_THROW(canvas.Handle(), EInvalidOperation) << "a plain canvas has no DC to draw on";
}
