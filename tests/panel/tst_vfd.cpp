/*
 * Checks the Vfd drawing functions by painting into small images and reading single pixels back,
 * so no window is needed. Most digits are drawn 100 px high and 56 px wide, so a proportion of the
 * height reads directly as pixels. segmentCentre turns a segment bit into the pixel to probe. Text
 * is right-aligned, so tests find a cell by counting back from the rectangle's right edge. A
 * painter is closed by its scope before its image is read.
 */
#include <QFontInfo>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QTest>

#include <cmath>

#include "panel/vfd.h"

namespace {

// One bit per segment, so a digit's mask is a sum: 2 lights a, b, d, e and g, 1 + 2 + 8 + 16 + 64
// = 91.
constexpr int kSegA = 1, kSegB = 2, kSegC = 4, kSegD = 8, kSegE = 16, kSegF = 32, kSegG = 64;

// Centre of each segment of a digit cell at x0 in a rectangle of height 100 at y 0.
QPoint segmentCentre(int bit, double x0)
{
    // Bar centres lie 5.5 px inside the cell's edges. With x0 = 144 the right-hand bars are at x
    // 194.5, which toPoint rounds to 195, and b is at y (5.5 + 50) / 2 = 27.75, rounded to 28.
    const double t = 5.5;
    const double xL = x0 + t, xR = x0 + 56 - t, xM = (xL + xR) / 2;
    const double yT = t, yM = 50, yB = 100 - t;
    switch (bit) {
    case kSegA:
        return QPointF(xM, yT).toPoint();
    case kSegB:
        return QPointF(xR, (yT + yM) / 2).toPoint();
    case kSegC:
        return QPointF(xR, (yM + yB) / 2).toPoint();
    case kSegD:
        return QPointF(xM, yB).toPoint();
    case kSegE:
        return QPointF(xL, (yM + yB) / 2).toPoint();
    case kSegF:
        return QPointF(xL, (yT + yM) / 2).toPoint();
    default:
        return QPointF(xM, yM).toPoint();
    }
}

QImage blank(int w, int h)
{
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::black);
    return image;
}

// Both colours are opaque and differ from each other and from black, so a pixel compares exactly
// and tells which state was drawn.
const QColor kOn(250, 30, 30);
const QColor kOff(20, 60, 200);

} // namespace

class VfdTest : public QObject
{
    Q_OBJECT

private slots:
    void sevenSegmentWidth_data();
    void sevenSegmentWidth();
    void painterStateIsRestored_data();
    void painterStateIsRestored();
    void litAndDimSegments_data();
    void litAndDimSegments();
    void textIsRightAlignedWithLitDots();
    void spaceDrawsNothing();
    void negligibleSkewIsNoSkew();
    void positiveSkewLeansForward();
    void glowPassesIgnoreTheColoursAlpha();
    void fonts();
};

void VfdTest::sevenSegmentWidth_data()
{
    // Per unit of height a digit or letter is 0.56 wide, a space 0.28, a dot or colon 0.26, with
    // 0.10 between neighbours and none at the ends. 12:34 is 4 * 56 + 26 + 4 * 10 = 290; the time
    // code adds up to 0.28 + 5 * 0.56 + 2 * 0.26 + 7 * 0.10 = 4.3 heights.
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("height");
    QTest::addColumn<double>("width");
    QTest::newRow("empty") << QString() << 100.0 << 0.0;
    QTest::newRow("12:34") << QStringLiteral("12:34") << 100.0 << 290.0;
    QTest::newRow("digit") << QStringLiteral("8") << 50.0 << 28.0;
    QTest::newRow("space is half a digit") << QStringLiteral(" ") << 100.0 << 28.0;
    QTest::newRow("two spaces") << QStringLiteral("  ") << 100.0 << 66.0;
    QTest::newRow("dot") << QStringLiteral(".") << 100.0 << 26.0;
    QTest::newRow("1.5") << QStringLiteral("1.5") << 100.0 << 158.0;
    QTest::newRow("letter is a digit cell") << QStringLiteral("A") << 100.0 << 56.0;
    QTest::newRow("time code") << QStringLiteral(" 1:02:05") << 42.0 << 4.3 * 42;
    QTest::newRow("zero height") << QStringLiteral("12") << 0.0 << 0.0;
    QTest::newRow("negative height") << QStringLiteral("12") << -10.0 << 0.0;
}

void VfdTest::sevenSegmentWidth()
{
    QFETCH(QString, text);
    QFETCH(double, height);
    QFETCH(double, width);
    QVERIFY2(std::abs(Vfd::sevenSegmentWidth(text, height) - width) < 1e-9,
             qPrintable(QString::number(Vfd::sevenSegmentWidth(text, height))));
}

void VfdTest::painterStateIsRestored_data()
{
    QTest::addColumn<int>("call");
    QTest::newRow("seven segment") << 0;
    QTest::newRow("seven segment, skewed") << 1;
    QTest::newRow("seven segment, empty") << 2;
    QTest::newRow("glow fill") << 3;
    QTest::newRow("glow text") << 4;
}

void VfdTest::painterStateIsRestored()
{
    QFETCH(int, call);
    QImage image = blank(300, 120);
    QPainter p(&image);
    // The values set here differ from a new painter's, so a function that resets to defaults is
    // caught as well as one that leaves its own settings behind.
    const QPen pen(QColor(1, 2, 3), 3.5, Qt::DashLine, Qt::SquareCap, Qt::BevelJoin);
    const QBrush brush(QColor(9, 8, 7), Qt::Dense4Pattern);
    QFont font(QStringLiteral("Serif"));
    font.setPixelSize(17);
    const QTransform transform = QTransform::fromTranslate(3, 4).scale(1.1, 0.9);
    p.setPen(pen);
    p.setBrush(brush);
    p.setFont(font);
    p.setTransform(transform);
    p.setOpacity(0.6);
    p.setCompositionMode(QPainter::CompositionMode_Plus);
    p.setRenderHints(QPainter::RenderHints());
    p.setRenderHint(QPainter::SmoothPixmapTransform, true);
    const QPainter::RenderHints hints = p.renderHints();

    QPainterPath path;
    path.addRect(10, 10, 40, 20);
    switch (call) {
    case 0:
        Vfd::drawSevenSegment(p, QRectF(0, 0, 280, 100), QStringLiteral("-8:1."), kOn, kOff, 0);
        break;
    case 1:
        Vfd::drawSevenSegment(p, QRectF(0, 0, 280, 100), QStringLiteral("12:34"), kOn, kOff, 8);
        break;
    case 2:
        // With nothing to draw the width is 0, and the state must still be intact below.
        QCOMPARE(Vfd::drawSevenSegment(p, QRectF(0, 0, 280, 100), QString(), kOn, kOff, 8), 0.0);
        break;
    case 3:
        Vfd::fillGlow(p, path, kOn, 2.0);
        break;
    default:
        Vfd::drawGlowText(p, QRectF(0, 0, 200, 40), Qt::AlignCenter, QStringLiteral("REC"), kOn);
        break;
    }

    QCOMPARE(p.pen(), pen);
    QCOMPARE(p.brush(), brush);
    QCOMPARE(p.font(), font);
    QCOMPARE(p.transform(), transform);
    QCOMPARE(p.opacity(), 0.6);
    QCOMPARE(p.compositionMode(), QPainter::CompositionMode_Plus);
    QCOMPARE(p.renderHints(), hints);
}

void VfdTest::litAndDimSegments_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("mask");
    // 6 is everything but b, 127 - 2 = 125, and 9 everything but e, 127 - 16 = 111. Letters and
    // the slash take a digit cell but light no bar, hence mask 0.
    QTest::newRow("8 lights all") << QStringLiteral("8") << 127;
    QTest::newRow("1 lights b and c") << QStringLiteral("1") << kSegB + kSegC;
    QTest::newRow("minus lights the middle bar") << QStringLiteral("-") << kSegG;
    QTest::newRow("letter is all dim") << QStringLiteral("E") << 0;
    QTest::newRow("slash is all dim") << QStringLiteral("/") << 0;
    QTest::newRow("6 with the top bar") << QStringLiteral("6") << 125;
    QTest::newRow("7 without upper left") << QStringLiteral("7") << 7;
    QTest::newRow("9 with the bottom bar") << QStringLiteral("9") << 111;
    QTest::newRow("2") << QStringLiteral("2") << 91;
}

void VfdTest::litAndDimSegments()
{
    QFETCH(QString, text);
    QFETCH(int, mask);
    QImage image = blank(200, 100);
    {
        QPainter p(&image);
        const double w = Vfd::drawSevenSegment(p, QRectF(0, 0, 200, 100), text, kOn, kOff, 0);
        QCOMPARE(w, 56.0);
    }
    for (const int bit : {kSegA, kSegB, kSegC, kSegD, kSegE, kSegF, kSegG}) {
        // The single cell starts at 200 - 56 = 144. All seven bars are probed, so one lit by
        // mistake fails too, and a lit neighbour's glow must not tint the centre of a dim bar.
        const QPoint at = segmentCentre(bit, 200 - 56);
        const QColor expected = (mask & bit) ? kOn : kOff;
        QVERIFY2(image.pixelColor(at) == expected,
                 qPrintable(QStringLiteral("segment bit %1 at %2,%3 is %4")
                                .arg(bit)
                                .arg(at.x())
                                .arg(at.y())
                                .arg(image.pixelColor(at).name())));
    }
}

// The cells of 12:34 start at 110, 176, 242, 278 and 344: 66 px on after a digit, 36 px after the
// colon. Probing both end cells and the colon pins the advance between them.
void VfdTest::textIsRightAlignedWithLitDots()
{
    QImage image = blank(400, 100);
    {
        QPainter p(&image);
        QCOMPARE(
            Vfd::drawSevenSegment(p, QRectF(0, 0, 400, 100), QStringLiteral("12:34"), kOn, kOff, 0),
            290.0);
    }
    // The text starts at 400 - 290 = 110; nothing left of it but the glow's reach.
    for (int x = 0; x < 106; ++x)
        QCOMPARE(image.pixelColor(x, 50), QColor(Qt::black));
    // Digit "1" in the first cell: b lit, f dim.
    QCOMPARE(image.pixelColor(segmentCentre(kSegB, 110)), kOn);
    QCOMPARE(image.pixelColor(segmentCentre(kSegF, 110)), kOff);
    // Colon cell at 110 + 2 * 66; dots at 30 % and 70 % are lit, its middle is empty.
    QCOMPARE(image.pixelColor(242 + 13, 30), kOn);
    QCOMPARE(image.pixelColor(242 + 13, 70), kOn);
    QCOMPARE(image.pixelColor(242 + 13, 50), QColor(Qt::black));
    // Last digit "4" ends at the right edge: c lit, e dim.
    QCOMPARE(image.pixelColor(segmentCentre(kSegC, 400 - 56)), kOn);
    QCOMPARE(image.pixelColor(segmentCentre(kSegE, 400 - 56)), kOff);
}

// A space takes up 28 px but, unlike a letter, gets no dim bars either.
void VfdTest::spaceDrawsNothing()
{
    QImage image = blank(200, 100);
    {
        QPainter p(&image);
        QCOMPARE(
            Vfd::drawSevenSegment(p, QRectF(0, 0, 200, 100), QStringLiteral(" "), kOn, kOff, 0),
            28.0);
    }
    QImage untouched = blank(200, 100);
    QCOMPARE(image, untouched);
}

// Whole pictures are compared, so a skew of 1e-13 degrees may not change even one edge pixel.
void VfdTest::negligibleSkewIsNoSkew()
{
    QImage straight = blank(300, 100);
    QImage tiny = blank(300, 100);
    {
        QPainter p(&straight);
        Vfd::drawSevenSegment(p, QRectF(0, 0, 300, 100), QStringLiteral("0:8"), kOn, kOff, 0);
    }
    {
        QPainter p(&tiny);
        Vfd::drawSevenSegment(p, QRectF(0, 0, 300, 100), QStringLiteral("0:8"), kOn, kOff, 1e-13);
    }
    QCOMPARE(tiny, straight);
}

// The image is 60 px wider than the rectangle because the top edge leans about 14 px past it. The
// cell starts at 204 and b is probed at (255, 28), 72 px above the bottom, so its bar has moved
// about 10 px, to x 265.
void VfdTest::positiveSkewLeansForward()
{
    QImage image = blank(320, 100);
    {
        QPainter p(&image);
        Vfd::drawSevenSegment(p, QRectF(0, 0, 260, 100), QStringLiteral("1"), kOn, kOff, 8);
    }
    // The bottom edge stays; a point h above it moves right by tan(8 deg) * h.
    const double lean = std::tan(8 * 3.14159265358979323846 / 180);
    const QPoint b = segmentCentre(kSegB, 260 - 56);
    const QPoint f = segmentCentre(kSegF, 260 - 56);
    QCOMPARE(image.pixelColor(QPointF(b.x() + lean * (100 - b.y()), b.y()).toPoint()), kOn);
    QCOMPARE(image.pixelColor(QPointF(f.x() + lean * (100 - f.y()), f.y()).toPoint()), kOff);
    // The unskewed centre of b now lies left of the leaning bar.
    QVERIFY(image.pixelColor(b) != kOn);
}

// On a transparent image the alpha read back is what the passes laid down. The colour's alpha of
// 128 counts for the fill alone: scaled by it, the outer pass would give about 19 instead of 38.
void VfdTest::glowPassesIgnoreTheColoursAlpha()
{
    QImage image(200, 200, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainterPath path;
    path.addRect(50, 50, 100, 100);
    {
        QPainter p(&image);
        Vfd::fillGlow(p, path, QColor(0, 255, 0, 128), 10.0);
    }
    // Outer pass 20 px wide reaches 10 px out, inner pass 10 px wide reaches 5 px out.
    const int outerOnly = image.pixelColor(100, 50 - 8).alpha();
    const int bothPasses = image.pixelColor(100, 50 - 3).alpha();
    const int fillOnly = image.pixelColor(100, 100).alpha();
    QVERIFY2(std::abs(outerOnly - 38) <= 2, qPrintable(QString::number(outerOnly)));
    // The inner pass lies over the outer one: 38 + 90 * (1 - 38 / 255) is 114.6, rounded to 115.
    const int expectedBoth = int(std::lround(38 + 90 * (1 - 38 / 255.0)));
    QVERIFY2(std::abs(bothPasses - expectedBoth) <= 2, qPrintable(QString::number(bothPasses)));
    QVERIFY2(std::abs(fillOnly - 128) <= 1, qPrintable(QString::number(fillOnly)));
    QCOMPARE(image.pixelColor(100, 50 - 12).alpha(), 0);
}

void VfdTest::fonts()
{
    const QFont caption = Vfd::captionFont(8, true);
    QCOMPARE(caption.pixelSize(), 8);
    QCOMPARE(caption.weight(), QFont::Bold);
    QCOMPARE(caption.letterSpacingType(), QFont::PercentageSpacing);
    QCOMPARE(caption.letterSpacing(), 118.0);
    QCOMPARE(Vfd::captionFont(7, false).weight(), QFont::Normal);

    const QFont label = Vfd::labelFont(10);
    QCOMPARE(label.pixelSize(), 10);
    QCOMPARE(label.letterSpacing(), 106.0);
    // QFontInfo describes the font the system picked, not the one asked for, so this also fails
    // where no fixed-pitch font is found.
    QVERIFY(QFontInfo(label).fixedPitch());
}

// A slot named with _data fills the table for its namesake, which then runs once per row. The moc
// output is included below because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(VfdTest)
#include "tst_vfd.moc"
