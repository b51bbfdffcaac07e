/*
 * Draws seven-segment text, glowing fills, haloed texts and the fonts that go with them. Text is
 * laid out as a row of cells whose sizes are fractions of the digit height, so a drawing scales
 * with the rectangle it is given. drawSevenSegment takes its width from sevenSegmentWidth and then
 * walks the characters with the same cell widths and gap, turning each into segment or dot paths
 * that fillGlow paints. Functions that change the painter save it first and restore it before they
 * return.
 */
#include "panel/vfd.h"

#include <QFontDatabase>
#include <QPainter>
#include <QPainterPath>
#include <QPen>

#include <cmath>
#include <iterator>

namespace Vfd {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kGap = 0.1;        // between cells, times the height
constexpr double kDigitCell = 0.56; // digit cell width
constexpr double kDotCell = 0.26;   // "." and ":" cell width
constexpr double kSpaceCell = 0.28; // half a digit cell
constexpr double kHalfThickness = 0.055;
constexpr double kJoint = 0.55;     // joint gap, times the half thickness
constexpr double kDotRadius = 1.05; // times the half thickness

// One bit per segment: A, G and D are the top, middle and bottom bars, F and B the upper left and
// right ones, E and C the lower left and right ones.
constexpr int kSegA = 1, kSegB = 2, kSegC = 4, kSegD = 8, kSegE = 16, kSegF = 32, kSegG = 64;
// Painting order of the segments.
constexpr int kSegmentOrder[7] = {kSegA, kSegG, kSegD, kSegF, kSegB, kSegE, kSegC};

// Masks for the code points '-' ... '9' ("." is drawn as a dot and never reaches the table).
constexpr char16_t kFirstMasked = u'-';
constexpr int kMasks[] = {64, 0, 0, 63, 6, 91, 79, 102, 109, 125, 7, 127, 111};

// The table is indexed by the distance from '-': '1' is 0x31 - 0x2D = 4 and yields 6, segments B
// and C. A character outside the table yields 0, which drawSevenSegment shows as a digit with its
// seven segments unlit.
int segmentMask(QChar c)
{
    const int index = int(c.unicode()) - int(kFirstMasked);
    if (index < 0 || index >= int(std::size(kMasks)))
        return 0;
    return kMasks[index];
}

double cellWidth(QChar c)
{
    if (c == u' ')
        return kSpaceCell;
    if (c == u'.' || c == u':')
        return kDotCell;
    return kDigitCell;
}

// A flat hexagon with its tips at xs and xe on the centre line y and a half thickness of t. The
// slanted ends let neighbouring segments meet at a mitred joint.
QPainterPath horizontalSegment(double xs, double xe, double y, double t)
{
    QPainterPath p;
    p.moveTo(xs, y);
    p.lineTo(xs + t, y - t);
    p.lineTo(xe - t, y - t);
    p.lineTo(xe, y);
    p.lineTo(xe - t, y + t);
    p.lineTo(xs + t, y + t);
    p.closeSubpath();
    return p;
}

QPainterPath verticalSegment(double ys, double ye, double x, double t)
{
    QPainterPath p;
    p.moveTo(x, ys);
    p.lineTo(x + t, ys + t);
    p.lineTo(x + t, ye - t);
    p.lineTo(x, ye);
    p.lineTo(x - t, ye - t);
    p.lineTo(x - t, ys + t);
    p.closeSubpath();
    return p;
}

// The centre lines lie one half thickness inside the cell, so the strokes end at its edges. At h =
// 100, t is 5.5 and j is 3.025, so segment A runs from x0 + 8.525 to x0 + 47.475. Any bit not
// listed is treated as G.
QPainterPath segmentPath(int bit, double x0, double y0, double h)
{
    const double t = kHalfThickness * h;
    const double j = kJoint * t;
    const double xL = x0 + t;
    const double xR = x0 + kDigitCell * h - t;
    const double yT = y0 + t;
    const double yM = y0 + h / 2;
    const double yB = y0 + h - t;
    switch (bit) {
    case kSegA:
        return horizontalSegment(xL + j, xR - j, yT, t);
    case kSegB:
        return verticalSegment(yT + j, yM - j, xR, t);
    case kSegC:
        return verticalSegment(yM + j, yB - j, xR, t);
    case kSegD:
        return horizontalSegment(xL + j, xR - j, yB, t);
    case kSegE:
        return verticalSegment(yM + j, yB - j, xL, t);
    case kSegF:
        return verticalSegment(yT + j, yM - j, xL, t);
    default:
        return horizontalSegment(xL + j, xR - j, yM, t);
    }
}

QPainterPath dot(double cx, double cy, double h)
{
    const double r = kDotRadius * kHalfThickness * h;
    QPainterPath p;
    p.addEllipse(QPointF(cx, cy), r, r);
    return p;
}

QColor withAlpha(QColor c, int alpha)
{
    c.setAlpha(alpha);
    return c;
}

} // namespace

// Gaps stand between cells and not after the last: "12:34" at height 10 has 2.5 of cells and four
// gaps of 0.1, giving 29. The final test also turns a negative height into 0, on which
// drawSevenSegment draws nothing.
double sevenSegmentWidth(const QString &text, double height)
{
    if (text.isEmpty())
        return 0.0;
    double cells = 0.0;
    for (const QChar c : text)
        cells += cellWidth(c);
    const double width = (cells + kGap * double(text.size() - 1)) * height;
    return width > 0.0 ? width : 0.0;
}

double drawSevenSegment(QPainter &painter, const QRectF &rect, const QString &text,
                        const QColor &on, const QColor &off, double skewDegrees)
{
    const double h = rect.height();
    const double w = sevenSegmentWidth(text, h);
    if (w <= 0.0)
        return 0.0;

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    if (std::abs(skewDegrees) > 1e-12) {
        // A horizontal shear moves a point by its distance from the pivot's y, so the bottom edge
        // stays put and the pivot's x cancels out. Cells drawn one at a time on the same bottom
        // edge therefore line up with a text drawn whole.
        const QPointF pivot(rect.left() + w, rect.bottom());
        painter.translate(pivot);
        painter.shear(-std::tan(skewDegrees * kPi / 180.0), 0.0);
        painter.translate(-pivot);
    }

    const double y0 = rect.top();
    double x = rect.right() - w;
    for (const QChar c : text) {
        if (c == u':') {
            const double cx = x + kDotCell / 2 * h;
            fillGlow(painter, dot(cx, y0 + 0.3 * h, h), on, 2.0);
            fillGlow(painter, dot(cx, y0 + 0.7 * h, h), on, 2.0);
        } else if (c == u'.') {
            fillGlow(painter, dot(x + kDotCell / 2 * h, y0 + h - kHalfThickness * h, h), on, 2.0);
        } else if (c != u' ') {
            const int mask = segmentMask(c);
            // Unlit segments go first so that the glow of the lit ones falls over them; in one
            // mixed pass a later dim segment would cut into that glow.
            painter.setPen(Qt::NoPen);
            painter.setBrush(off);
            for (const int bit : kSegmentOrder) {
                if (!(mask & bit))
                    painter.drawPath(segmentPath(bit, x, y0, h));
            }
            for (const int bit : kSegmentOrder) {
                if (mask & bit)
                    fillGlow(painter, segmentPath(bit, x, y0, h), on, 2.5);
            }
        }
        x += (cellWidth(c) + kGap) * h;
    }

    painter.restore();
    return w;
}

// Two outlines centred on the path's edge, the wide faint one first, make the halo; half of each
// pen lies outside, so it reaches glowWidth beyond the path. The solid fill comes last and covers
// the inner halves. The halo replaces the colour's own alpha, while the fill keeps it.
void fillGlow(QPainter &painter, const QPainterPath &path, const QColor &color, double glowWidth)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(
        QPen(withAlpha(color, 38), 2 * glowWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPath(path);
    painter.setPen(
        QPen(withAlpha(color, 90), glowWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPath(path);
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    painter.drawPath(path);
    painter.restore();
}

void drawGlowText(QPainter &painter, const QRectF &rect, int flags, const QString &text,
                  const QColor &color)
{
    static constexpr QPointF kHalo[] = {{-0.7, 0}, {0.7, 0}, {0, -0.7}, {0, 0.7}};
    painter.save();
    painter.setPen(withAlpha(color, 55));
    for (const QPointF &offset : kHalo)
        painter.drawText(rect.translated(offset), flags, text);
    painter.setPen(color);
    painter.drawText(rect, flags, text);
    painter.restore();
}

QFont captionFont(int pixelSize, bool bold)
{
    QFont font;
    font.setStyleHint(QFont::SansSerif, QFont::PreferDefault);
    font.setPixelSize(pixelSize);
    font.setWeight(bold ? QFont::Bold : QFont::Normal);
    font.setLetterSpacing(QFont::PercentageSpacing, 118);
    return font;
}

QFont labelFont(int pixelSize)
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPixelSize(pixelSize);
    font.setLetterSpacing(QFont::PercentageSpacing, 106);
    return font;
}

} // namespace Vfd
