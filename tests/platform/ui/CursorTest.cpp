/*
 * Checks the lookup of cursor numbers and identifiers in both directions, and the mapping from
 * cursor numbers to Qt cursor shapes.
 */
#include "platform/ui/Cursor.h"

#include <gtest/gtest.h>

using namespace vcl;

TEST(Cursor, IdentifiersRoundTripAndTheSizeAliasIsWrittenAsSizeAll)
{
    const TIdentMap& idents = CursorIdents();
    EXPECT_EQ(idents.TypeName(), QStringLiteral("TCursor"));
    QString name;
    ASSERT_TRUE(idents.IntToIdent(crSize, name));
    EXPECT_EQ(name, QStringLiteral("crSizeAll"));
    int32_t value = 0;
    // All lower case on purpose: the lookup by name ignores case and still finds crHourGlass.
    ASSERT_TRUE(idents.IdentToInt(u"crhourglass", value));
    EXPECT_EQ(value, -11);
    ASSERT_TRUE(idents.IdentToInt(u"crNone", value));
    EXPECT_EQ(value, -1);
    // A number without an identifier makes the lookup answer false.
    EXPECT_FALSE(idents.IntToIdent(-5, name));
    EXPECT_FALSE(idents.IntToIdent(1, name));
}

TEST(Cursor, NumbersMapToQtShapes)
{
    struct TCase {
        TCursor Cursor;
        Qt::CursorShape Shape;
    };
    // The last row, 5, has no constant of its own here and must fall back to the arrow.
    const TCase cases[] = {
        {crDefault, Qt::ArrowCursor},       {crNone, Qt::BlankCursor},       {crIBeam, Qt::IBeamCursor},
        {crSizeNESW, Qt::SizeBDiagCursor},  {crSizeNWSE, Qt::SizeFDiagCursor}, {crSizeWE, Qt::SizeHorCursor},
        {crHourGlass, Qt::WaitCursor},      {crNo, Qt::ForbiddenCursor},     {crAppStart, Qt::BusyCursor},
        {crHandPoint, Qt::PointingHandCursor}, {crSizeAll, Qt::SizeAllCursor}, {5, Qt::ArrowCursor},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(CursorToQt(c.Cursor).shape(), c.Shape) << c.Cursor;
}
