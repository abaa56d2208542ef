/*
 * Translates cursor numbers in two independent ways: to the identifiers used in streams, and to Qt
 * cursors for display. A new number needs an entry in the table and a case in the switch; with no
 * case it shows as an arrow.
 */
#include "platform/ui/Cursor.h"

namespace vcl {

const TIdentMap& CursorIdents()
{
    // crSize is left out because it is the same number as crSizeAll, -22, which is listed under
    // its current name.
    static const TIdentMap idents(QStringLiteral("TCursor"), {
        {crDefault, QStringLiteral("crDefault")},
        {crArrow, QStringLiteral("crArrow")},
        {crCross, QStringLiteral("crCross")},
        {crIBeam, QStringLiteral("crIBeam")},
        {crSizeNESW, QStringLiteral("crSizeNESW")},
        {crSizeNS, QStringLiteral("crSizeNS")},
        {crSizeNWSE, QStringLiteral("crSizeNWSE")},
        {crSizeWE, QStringLiteral("crSizeWE")},
        {crUpArrow, QStringLiteral("crUpArrow")},
        {crHourGlass, QStringLiteral("crHourGlass")},
        {crDrag, QStringLiteral("crDrag")},
        {crNoDrop, QStringLiteral("crNoDrop")},
        {crHSplit, QStringLiteral("crHSplit")},
        {crVSplit, QStringLiteral("crVSplit")},
        {crMultiDrag, QStringLiteral("crMultiDrag")},
        {crSQLWait, QStringLiteral("crSQLWait")},
        {crNo, QStringLiteral("crNo")},
        {crAppStart, QStringLiteral("crAppStart")},
        {crHelp, QStringLiteral("crHelp")},
        {crHandPoint, QStringLiteral("crHandPoint")},
        {crSizeAll, QStringLiteral("crSizeAll")},
        {crNone, QStringLiteral("crNone")},
    });
    return idents;
}

QCursor CursorToQt(TCursor cursor)
{
    switch (cursor) {
    case crNone: return QCursor(Qt::BlankCursor);
    case crCross: return QCursor(Qt::CrossCursor);
    case crIBeam: return QCursor(Qt::IBeamCursor);
    // Qt names the diagonals by their slant: SizeBDiag runs like a slash, from north-east to
    // south-west, and SizeFDiag like a backslash, from north-west to south-east.
    case crSizeNESW: return QCursor(Qt::SizeBDiagCursor);
    case crSizeNS: return QCursor(Qt::SizeVerCursor);
    case crSizeNWSE: return QCursor(Qt::SizeFDiagCursor);
    case crSizeWE: return QCursor(Qt::SizeHorCursor);
    case crUpArrow: return QCursor(Qt::UpArrowCursor);
    case crHourGlass:
    case crSQLWait: return QCursor(Qt::WaitCursor);
    case crDrag: return QCursor(Qt::DragMoveCursor);
    case crMultiDrag: return QCursor(Qt::DragCopyCursor);
    case crNoDrop:
    case crNo: return QCursor(Qt::ForbiddenCursor);
    case crHSplit: return QCursor(Qt::SplitHCursor);
    case crVSplit: return QCursor(Qt::SplitVCursor);
    case crAppStart: return QCursor(Qt::BusyCursor);
    case crHelp: return QCursor(Qt::WhatsThisCursor);
    case crHandPoint: return QCursor(Qt::PointingHandCursor);
    // Serves crSize as well; a separate case for it would repeat the value -22 and not compile.
    case crSizeAll: return QCursor(Qt::SizeAllCursor);
    // crArrow and crDefault both end here. A caller that wants the control's own cursor for
    // crDefault has to test for it before calling.
    default: return QCursor(Qt::ArrowCursor);
    }
}

} // namespace vcl
