/*
 * Splits a painter path at its move-to elements and copies runs of the resulting figures into
 * another path. Two entries of FigureStarts can serve as First and End of AppendFigures, so that a
 * copy begins and ends on figure boundaries.
 */
#include "platform/graphics/PathFigures.h"

#include <QPolygonF>

namespace vcl {

std::vector<int> FigureStarts(const QPainterPath& path)
{
    std::vector<int> starts;
    for (int i = 0; i < path.elementCount(); ++i)
        if (path.elementAt(i).isMoveTo() || starts.empty())
            starts.push_back(i);
    // The closing count gives the last figure an end too: two figures of three elements yield 0,
    // 3, 6, an empty path just 0.
    starts.push_back(path.elementCount());
    return starts;
}

void AppendFigures(QPainterPath& to, const QPainterPath& path, int first, int end)
{
    QPolygonF corners;
    for (int i = first; i < end;) {
        int next = i + 1;
        bool straight = true;
        for (; next < end && !path.elementAt(next).isMoveTo(); ++next)
            straight = straight && path.elementAt(next).isLineTo();
        if (straight) {
            corners.clear();
            for (int k = i; k < next; ++k)
                corners.append(path.elementAt(k));
            to.addPolygon(corners);
        } else {
            for (int k = i; k < next; ++k) {
                const QPainterPath::Element e = path.elementAt(k);
                if (e.isMoveTo()) {
                    to.moveTo(e);
                } else if (e.isLineTo()) {
                    to.lineTo(e);
                } else if (e.isCurveTo() && k + 2 < next) {
                    to.cubicTo(e, path.elementAt(k + 1), path.elementAt(k + 2));
                    // A curve takes three elements, its two data elements being neither moves nor
                    // lines, so they are skipped here.
                    k += 2;
                }
            }
        }
        i = next;
    }
}

} // namespace vcl
