/*
 * Drives VfdPanel with a hand-set clock and checks it by its pixels, its repainted regions and the
 * state of its timer. makePanel switches the timers off, so bars, holds and the blink move only
 * when a test calls a step; tests that leave them on still advance the fake time by hand. render
 * gives a full paint to probe at positions worked out from the panel's regions, while PaintSpy
 * notes what a shown window repaints. The panel's clock refers back to the test's FakeTime, which
 * is therefore declared before the panel and outlives it.
 */
#include <QFontMetricsF>
#include <QImage>
#include <QPaintEvent>
#include <QRandomGenerator>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

#include "panel/vfd.h"
#include "panel/vfdpanel.h"

namespace {

// Wednesday, 14:20: day index 2, current hour 14.
const QDateTime kNow(QDate(2024, 5, 15), QTime(14, 20));

// Time moves only when a test adds to ms. It starts at 1000 s, so a time stamp still at zero would
// lie far in the past.
struct FakeTime
{
    qint64 ms = 1000000;
};

// The clock lambda keeps a reference to time, so time must outlive the panel. Resizing to the size
// hint gives the layout for a width of 620, which the pixel positions in the tests follow from.
std::unique_ptr<VfdPanel> makePanel(FakeTime &time)
{
    VfdPanel::Timing timing;
    timing.wallClock = [] { return kNow; };
    timing.monotonicMs = [&time] { return time.ms; };
    timing.runTimers = false;
    auto panel = std::make_unique<VfdPanel>(std::move(timing));
    panel->resize(panel->sizeHint());
    return panel;
}

// Works without showing the widget. The image has one pixel per widget unit, so layout coordinates
// serve as pixel positions.
QImage render(VfdPanel &panel)
{
    QImage image(panel.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::black);
    panel.render(&image);
    return image;
}

struct Segment
{
    QColor bright;
    QColor dim;
};

// Colour pair of segment i out of 28: 0 to 17 are white, 18 to 23 amber, 24 to 27 red. The -5 dB
// tick, at 6 / 9 * 28 = 18.7, falls in the first amber segment.
Segment band(int i)
{
    if (i >= 24)
        return {Vfd::Red, Vfd::RedDim};
    if (i >= 18)
        return {Vfd::Amber, Vfd::AmberDim};
    return {Vfd::White, Vfd::WhiteDim};
}

// Reads one meter row at its segment centres: count of lit segments, index of the hold
// marker (-1 for none). Fails on any other colour.
bool readRow(const QImage &image, const QRectF &meter, bool rightChannel, int *lit, int *hold)
{
    // The right channel's row lies 21 px below the left one. At a panel width of 620 the meter is
    // 344 px wide and the row 331, so a segment is (331 - 27 * 1.6) / 28, about 10.3 px.
    const QRectF row(meter.x() + 13, meter.y() + (rightChannel ? 33 : 12), meter.width() - 13, 9);
    const double s = (row.width() - 27 * 1.6) / 28;
    *lit = 0;
    *hold = -1;
    for (int i = 0; i < 28; ++i) {
        const QPoint at = QPointF(row.x() + i * (s + 1.6) + s / 2, row.y() + 4.5).toPoint();
        const QColor c = image.pixelColor(at);
        if (c.rgb() == band(i).bright.rgb()) {
            if (*lit != i)
                return false; // lit segments form a run from the left
            ++*lit;
        } else if (c.rgb() == band(i).bright.darker(130).rgb()) {
            // The marker is the lit colour darkened and may appear only once. One that coincides
            // with a lit segment cannot be told apart and leaves hold at -1, as at 0 dB.
            if (*hold != -1)
                return false;
            *hold = i;
        } else if (c.rgb() != band(i).dim.rgb()) {
            qWarning() << "segment" << i << "has colour" << c.name();
            return false;
        }
    }
    return true;
}

// A lit REC or CLIP lamp has clearly more red than green; the margin of 15 keeps grey and nearly
// neutral pixels from counting as lit.
bool tinted(const QColor &c)
{
    return c.red() > c.green() + 15;
}

class PaintSpy : public QObject
{
public:
    // One entry per paint event, in order of arrival. Tests clear the list before the step they
    // watch.
    QList<QRegion> regions;

protected:
    // Returning false passes the event on, so the panel still paints as usual.
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            regions << static_cast<QPaintEvent *>(event)->region();
        return false;
    }
};

} // namespace

class VfdPanelTest : public QObject
{
    Q_OBJECT

private slots:
    void dbToPosition_data();
    void dbToPosition();
    void layout_data();
    void layout();
    void layoutFollowsTheWidth();
    void meterSegments_data();
    void meterSegments();
    void barsDecayAndHoldsWait();
    void lowerLevelDoesNotRestartTheHold();
    void nonFiniteLevels();
    void updatesStayInTheirRegions();
    void trigLampAbsentWhenDisabled();
    void clipAndRecLamps();
    void scheduleStripShowsToday();
    void picturesFollowTheirContent();
    void longRecordingStaysInsideTheTimecode_data();
    void longRecordingStaysInsideTheTimecode();
    void steadyLevelPaintsOnce_data();
    void steadyLevelPaintsOnce();
    void oneTickRunsOnlyForSomethingToShow();
    void flowingLevelsTakeTheFrames();
    void levelChangesRepaintOnlyTheMeter();
    void partialMeterRepaintsMatchAWholePaint();
};

void VfdPanelTest::dbToPosition_data()
{
    // The scale has nine spans of equal length but unequal dB range, linear within each. -35 is
    // halfway through the 10 dB from -40 to -30 and gives 0.5 / 9; -0.5 is halfway through the
    // last span, only 1 dB wide, and gives 8.5 / 9. Values beyond the ends are held to 0 and 1,
    // and NaN counts as the floor.
    QTest::addColumn<double>("db");
    QTest::addColumn<double>("position");
    QTest::newRow("below floor") << -60.0 << 0.0;
    QTest::newRow("floor") << -40.0 << 0.0;
    QTest::newRow("mid first span") << -35.0 << 0.5 / 9;
    QTest::newRow("tick -30") << -30.0 << 1.0 / 9;
    QTest::newRow("mid -20..-15") << -17.5 << 2.5 / 9;
    QTest::newRow("tick -5") << -5.0 << 6.0 / 9;
    QTest::newRow("mid -5..-3") << -4.0 << 6.5 / 9;
    QTest::newRow("tick -1") << -1.0 << 8.0 / 9;
    QTest::newRow("mid last span") << -0.5 << 8.5 / 9;
    QTest::newRow("full scale") << 0.0 << 1.0;
    QTest::newRow("over") << 3.0 << 1.0;
    QTest::newRow("nan") << std::numeric_limits<double>::quiet_NaN() << 0.0;
}

void VfdPanelTest::dbToPosition()
{
    QFETCH(double, db);
    QFETCH(double, position);
    QVERIFY2(std::abs(VfdPanel::dbToPosition(db) - position) < 1e-12,
             qPrintable(QString::number(VfdPanel::dbToPosition(db), 'g', 17)));
}

void VfdPanelTest::layout_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<QRectF>("timecode");
    QTest::addColumn<QRectF>("meter");
    QTest::addColumn<double>("fullWidth");
    // The time code takes 40 % of the width inside the 14 px margins, up to 232 px: (520 - 28) *
    // 0.4 = 196.8, while 608 just reaches the limit with 580 * 0.4. The meter starts 16 px after
    // it and gets the rest, 506 - 226.8 = 279.2 at 520.
    QTest::newRow("520") << 520 << QRectF(14, 11, 196.8, 54) << QRectF(226.8, 11, 279.2, 54)
                         << 492.0;
    QTest::newRow("608") << 608 << QRectF(14, 11, 232, 54) << QRectF(262, 11, 332, 54) << 580.0;
    QTest::newRow("1000") << 1000 << QRectF(14, 11, 232, 54) << QRectF(262, 11, 724, 54) << 972.0;
}

void VfdPanelTest::layout()
{
    QFETCH(int, width);
    QFETCH(QRectF, timecode);
    QFETCH(QRectF, meter);
    QFETCH(double, fullWidth);
    const VfdPanel::Regions r = VfdPanel::regionsForWidth(width);
    QCOMPARE(r.timecode, timecode);
    QCOMPARE(r.meter, meter);
    // The three lower strips keep their heights and vertical places at every width; only their
    // length follows it.
    QCOMPARE(r.indicators, QRectF(14, 74, fullWidth, 16));
    QCOMPARE(r.schedule, QRectF(14, 98, fullWidth, 20));
    QCOMPARE(r.footer, QRectF(14, 128, fullWidth, 14));
}

// A hidden widget's resize event is put off, so render comes before each look at the regions: it
// delivers the event and paints.
void VfdPanelTest::layoutFollowsTheWidth()
{
    FakeTime time;
    auto panel = makePanel(time);
    render(*panel);
    QCOMPARE(panel->regions().meter, VfdPanel::regionsForWidth(620).meter);
    panel->resize(520, 158);
    render(*panel);
    QCOMPARE(panel->regions().timecode.width(), 196.8);
    QCOMPARE(panel->regions().meter, VfdPanel::regionsForWidth(520).meter);
}

void VfdPanelTest::meterSegments_data()
{
    // The lit count is the position times 28, rounded down: -20 dB is 2 / 9 * 28 = 6.2, so 6
    // segments, and the hold marker is the next one, index 6. At 0 dB the marker would be the last
    // segment, which is lit already, so none is seen. At the floor there is no marker.
    QTest::addColumn<double>("level");
    QTest::addColumn<int>("decayTicks");
    QTest::addColumn<int>("lit");
    QTest::addColumn<int>("hold");
    QTest::newRow("-45 dB") << -45.0 << 0 << 0 << -1;
    QTest::newRow("-40 dB") << -40.0 << 0 << 0 << -1;
    QTest::newRow("-20 dB") << -20.0 << 0 << 6 << 6;
    QTest::newRow("-5 dB: white only") << -5.0 << 0 << 18 << 18;
    QTest::newRow("-0.5 dB") << -0.5 << 0 << 26 << 26;
    QTest::newRow("0 dB: all") << 0.0 << 0 << 28 << -1;
    QTest::newRow("+6 dB: all") << 6.0 << 0 << 28 << -1;
    // The first step only shows the level and the others take 1.4 dB each. From -10 dB, 24 of them
    // reach the floor; from 0 dB, 28 of them end at -39.2, still too low to light a segment.
    QTest::newRow("hold alone at -10 dB") << -10.0 << 25 << 0 << 12;
    QTest::newRow("hold alone at 0 dB") << 0.0 << 29 << 0 << 27;
}

void VfdPanelTest::meterSegments()
{
    QFETCH(double, level);
    QFETCH(int, decayTicks);
    QFETCH(int, lit);
    QFETCH(int, hold);
    FakeTime time;
    auto panel = makePanel(time);
    panel->setLevels(level, level);
    for (int i = 0; i < decayTicks; ++i)
        panel->decayTick(); // the clock stands still: holds stay
    const QImage image = render(*panel);
    for (const bool right : {false, true}) {
        int gotLit = 0;
        int gotHold = 0;
        QVERIFY(readRow(image, panel->regions().meter, right, &gotLit, &gotHold));
        QCOMPARE(gotLit, lit);
        QCOMPARE(gotHold, hold);
    }
}

void VfdPanelTest::barsDecayAndHoldsWait()
{
    FakeTime time;
    auto panel = makePanel(time);
    panel->setLevels(-6, -6);
    panel->decayTick(); // the frame that shows the level
    // At 1.4 dB a step, 24 steps bring -6 down to -39.6. The 25th would give -41 and stops at the
    // -40 floor.
    for (int tick = 1; tick <= 24; ++tick) {
        time.ms += 50;
        panel->decayTick();
    }
    QVERIFY(std::abs(panel->peakLeft() - -39.6) < 1e-9);
    QVERIFY(std::abs(panel->peakRight() - -39.6) < 1e-9);
    time.ms += 50;
    panel->decayTick(); // 25th
    QCOMPARE(panel->peakLeft(), -40.0);
    QCOMPARE(panel->peakRight(), -40.0);

    // 1250 ms so far; the hold stays through 1300 ms and falls once the clock passes it.
    time.ms += 50;
    panel->decayTick();
    QCOMPARE(panel->holdLeft(), -6.0);
    QCOMPARE(panel->peakLeft(), -40.0);
    // At exactly 1300 ms the hold still stands; 1 ms more lets it go. It then falls 0.7 dB a step,
    // half the rate of the bars.
    time.ms += 1;
    panel->decayTick();
    QVERIFY(std::abs(panel->holdLeft() - -6.7) < 1e-9);
    QVERIFY(std::abs(panel->holdRight() - -6.7) < 1e-9);
    time.ms += 50;
    panel->decayTick();
    QVERIFY(std::abs(panel->holdLeft() - -7.4) < 1e-9);

    // The clock stands still here, but an expired hold keeps falling with each step. The 32.6 dB
    // left take 47 steps, so 60 surely reach the floor.
    for (int i = 0; i < 60; ++i)
        panel->decayTick();
    QCOMPARE(panel->holdLeft(), -40.0);
    QCOMPARE(panel->holdRight(), -40.0);
}

void VfdPanelTest::lowerLevelDoesNotRestartTheHold()
{
    FakeTime time;
    auto panel = makePanel(time);
    panel->setLevels(-6, -10);
    panel->decayTick(); // the frame that shows the level
    time.ms += 1301;
    panel->setLevels(-20, -20); // below both holds: the clock keeps running
    panel->decayTick();
    QVERIFY(std::abs(panel->holdLeft() - -6.7) < 1e-9);
    // The bar does not jump to the lower level: it goes one step down, from -6 to -7.4.
    QCOMPARE(panel->peakLeft(), -6.0 - 1.4);

    // One channel reaching its hold restarts the shared hold clock for both.
    panel->setLevels(-3, -50);
    QCOMPARE(panel->holdLeft(), -3.0);
    panel->decayTick();
    QCOMPARE(panel->holdLeft(), -3.0);
    // -10.7 is the one step the right hold fell before. The restarted clock now keeps it there
    // too, though its own channel got only -50.
    QVERIFY(std::abs(panel->holdRight() - -10.7) < 1e-9);
    time.ms += 1300;
    panel->decayTick();
    QCOMPARE(panel->holdLeft(), -3.0);
    time.ms += 1;
    panel->decayTick();
    QVERIFY(std::abs(panel->holdLeft() - -3.7) < 1e-9);

    panel->resetLevels();
    QCOMPARE(panel->peakLeft(), -40.0);
    QCOMPARE(panel->holdLeft(), -40.0);
    QCOMPARE(panel->peakRight(), -40.0);
    QCOMPARE(panel->holdRight(), -40.0);
}

void VfdPanelTest::nonFiniteLevels()
{
    // A stray infinity must not pin the meter at full scale for good.
    FakeTime time;
    auto panel = makePanel(time);
    panel->setLevels(std::numeric_limits<double>::infinity(),
                     std::numeric_limits<double>::quiet_NaN());
    // Infinity is held to full scale and NaN is taken as the floor.
    QCOMPARE(panel->peakLeft(), 0.0);
    QCOMPARE(panel->peakRight(), -40.0);
    // One frame shows the level, then 29 steps of 1.4 dB take it down.
    for (int i = 0; i < 30; ++i)
        panel->decayTick();
    QCOMPARE(panel->peakLeft(), -40.0);
}

// Needs a shown window, since a hidden widget gets no paint events for its updates. The first
// paint is awaited so that it is not counted against a call.
void VfdPanelTest::updatesStayInTheirRegions()
{
    FakeTime time;
    auto panel = makePanel(time);
    PaintSpy spy;
    panel->installEventFilter(&spy);
    panel->show();
    QVERIFY(QTest::qWaitForWindowExposed(panel.get()));
    QTRY_VERIFY(!spy.regions.isEmpty());

    // One pixel near the corner, outside the regions checked below. A call that repaints nothing
    // sends no event to wait for; the probe makes sure that one comes.
    const QRect probe(panel->width() - 3, panel->height() - 3, 1, 1);
    const QRect whole = panel->rect();
    // What one call repainted: a probe update after it ends the wait without merging into it.
    const auto repainted = [&](const std::function<void()> &call) -> QRegion {
        spy.regions.clear();
        call();
        panel->update(probe);
        // On a timeout this region outside the widget is returned. It equals none of the expected
        // ones, so the comparison fails instead of passing as nothing.
        if (!QTest::qWaitFor([&] { return !spy.regions.isEmpty(); }, 5000))
            return QRegion(QRect(-1, -1, 1, 1));
        // Updates asked for before the event loop runs again arrive as one paint event, so the
        // first region holds the call's area and the probe together.
        return spy.regions.takeFirst().subtracted(probe);
    };
    const VfdPanel::Regions r = panel->regions();
    // The time code repaints beyond its own box, most of all on the right, the way its digits
    // lean.
    const QRegion timecode(r.timecode.toAlignedRect().adjusted(-4, -2, 12, 2));
    const QRegion indicators(r.indicators.toAlignedRect());
    const QRegion nothing;
    const QRegion everything = QRegion(whole).subtracted(probe);

    // Only a change of the whole second repaints. 1500 and 1999 still show second 1, and they are
    // not even stored: elapsedMs stays at 1200.
    QCOMPARE(repainted([&] { panel->setElapsedMs(1200); }), timecode);
    QCOMPARE(repainted([&] { panel->setElapsedMs(1500); }), nothing);
    QCOMPARE(repainted([&] { panel->setElapsedMs(1999); }), nothing);
    QCOMPARE(panel->elapsedMs(), 1200);
    QCOMPARE(repainted([&] { panel->setElapsedMs(2000); }), timecode);
    QCOMPARE(repainted([&] { panel->setElapsedMs(0); }), timecode);
    // Zero repaints even when zero is already shown, while 600, in the same second, does nothing.
    QCOMPARE(repainted([&] { panel->setElapsedMs(0); }), timecode);
    QCOMPARE(repainted([&] { panel->setElapsedMs(600); }), nothing);
    QCOMPARE(panel->elapsedMs(), 0);

    // A meter change repaints inside the meter only, and only the segments that changed: a
    // level on one row leaves the other row alone.
    const QRect meterRect = r.meter.toAlignedRect();
    const auto inMeter = [&](const QRegion &region) {
        return !region.isEmpty() && meterRect.contains(region.boundingRect());
    };
    // The left row lies 12 to 21 px below the meter's top and the right row 33 to 42, so the upper
    // 27 px hold the left row only.
    const QRect leftHalf = meterRect.adjusted(0, 0, 0, -meterRect.height() / 2);
    QVERIFY(inMeter(repainted([&] { panel->setLevels(-6, -6); })));
    // Levels that light and darken no segment leave the pixels as they are: no repaint.
    QCOMPARE(repainted([&] { panel->setLevels(-6, -6); }), nothing);
    // A lower level does not pull the bars down at once; they wait for the decay steps, so nothing
    // changes yet.
    QCOMPARE(repainted([&] { panel->setLevels(-40, -40); }), nothing);
    const QRegion leftOnly = repainted([&] { panel->setLevels(-1, -40); });
    QVERIFY(inMeter(leftOnly));
    QVERIFY2(leftHalf.contains(leftOnly.boundingRect()), "the right row did not change");
    QVERIFY(inMeter(repainted([&] { panel->resetLevels(); })));
    QVERIFY(inMeter(repainted([&] { panel->setLevels(-6, -6); })));
    // The first step after a level is the frame that shows it; the next one lowers the bars.
    QCOMPARE(repainted([&] { panel->decayTick(); }), nothing);
    QVERIFY(inMeter(repainted([&] { panel->decayTick(); })));
    QVERIFY(inMeter(repainted([&] { panel->resetLevels(); })));
    QCOMPARE(repainted([&] { panel->decayTick(); }), nothing);

    // Without a recording the blink has no lamp to change. Starting one repaints the whole panel,
    // and each blink after that only the indicator strip.
    QCOMPARE(repainted([&] { panel->blinkTick(); }), nothing);
    QCOMPARE(repainted([&] { panel->setRecording(true); }), everything);
    QCOMPARE(repainted([&] { panel->blinkTick(); }), indicators);
    QCOMPARE(repainted([&] { panel->setCodecText(QStringLiteral("wav stereo")); }), everything);
}

void VfdPanelTest::trigLampAbsentWhenDisabled()
{
    FakeTime time;
    auto panel = makePanel(time);
    const QFontMetricsF fm(Vfd::captionFont(9, true));
    // From one lamp to the next is the caption's width plus 21 px, starting at the 14 px margin.
    // The widths are measured with the panel's own caption font, so the positions hold whatever
    // font the system picks.
    const double third = 14 + fm.horizontalAdvance(QStringLiteral("REC")) + 14 + 7 +
                         fm.horizontalAdvance(QStringLiteral("AUTO")) + 14 + 7;
    const double fourth = third + fm.horizontalAdvance(QStringLiteral("TRIG")) + 14 + 7;
    const auto lampAt = [](const QImage &image, double x) {
        // y 82 is the middle of the indicator strip, which starts at 74 and is 16 px high.
        return image.pixelColor(int(x) + 3, 82);
    };
    // The clock does not move in this test, so CLIP stays lit through both pictures and serves to
    // show where it is drawn.
    panel->flashOverload();

    panel->setTriggerState(false, true);
    QImage image = render(*panel);
    QVERIFY2(tinted(lampAt(image, third)), "CLIP moves into the TRIG place");

    panel->setTriggerState(true, false);
    image = render(*panel);
    QVERIFY2(!tinted(lampAt(image, third)), "TRIG is drawn, unlit");
    QVERIFY2(tinted(lampAt(image, fourth)), "CLIP follows TRIG");
}

void VfdPanelTest::clipAndRecLamps()
{
    FakeTime time;
    auto panel = makePanel(time);
    const QFontMetricsF fm(Vfd::captionFont(9, true));
    // No trigger state is set here, so CLIP is expected in the third place, right after REC and
    // AUTO.
    const double clip = 14 + fm.horizontalAdvance(QStringLiteral("REC")) + 14 + 7 +
                        fm.horizontalAdvance(QStringLiteral("AUTO")) + 14 + 7;
    const auto lampAt = [](const QImage &image, double x) {
        return image.pixelColor(int(x) + 3, 82);
    };

    QVERIFY(!tinted(lampAt(render(*panel), clip)));
    panel->flashOverload();
    // The overload lamp stays lit for 2000 ms: still on at 1999, off at 2000.
    time.ms += 1999;
    QVERIFY(tinted(lampAt(render(*panel), clip)));
    time.ms += 1;
    QVERIFY(!tinted(lampAt(render(*panel), clip)));

    QVERIFY(!tinted(lampAt(render(*panel), 14)));
    panel->setRecording(true);
    // A recording starts with the lamp in its lit phase, so REC shows at once and not only after
    // the first blink.
    QVERIFY(panel->blinkPhase());
    QVERIFY(tinted(lampAt(render(*panel), 14)));
    panel->blinkTick();
    QVERIFY(!tinted(lampAt(render(*panel), 14)));
    panel->blinkTick();
    QVERIFY(tinted(lampAt(render(*panel), 14)));
    panel->setRecording(false);
    QVERIFY(!tinted(lampAt(render(*panel), 14)));
}

void VfdPanelTest::scheduleStripShowsToday()
{
    FakeTime time;
    auto panel = makePanel(time);
    Schedule schedule;
    schedule.clear();
    // The days on either side get the opposite marks, so a strip that reads the wrong day fails at
    // every hour but the current one.
    for (int h = 0; h < 24; ++h) {
        const bool business = h >= 6 && h < 20;
        schedule.setMarked(2, h, business); // Wednesday, today
        schedule.setMarked(1, h, !business);
        schedule.setMarked(3, h, !business);
    }
    panel->setSchedule(schedule);
    const QImage image = render(*panel);

    const QRectF r = panel->regions().schedule;
    const double a =
        QFontMetricsF(Vfd::captionFont(8, true)).horizontalAdvance(QStringLiteral("TODAY")) + 8;
    // 24 cells share what the label leaves, with 23 gaps of 1.6 px between them. A cell is 7 px
    // less high than the strip, so its centre is at (20 - 7) / 2 = 6.5.
    const double c = (r.width() - a - 23 * 1.6) / 24;
    for (int i = 0; i < 24; ++i) {
        const QPoint centre =
            QPointF(r.x() + a + i * (c + 1.6) + c / 2, r.y() + (r.height() - 7) / 2).toPoint();
        QColor expected = Vfd::CyanDim;
        // The current hour is marked too, so this test must come first: it takes the full colour,
        // where other marked hours get the darker one.
        if (i == 14)
            expected = Vfd::Cyan;
        else if (i >= 6 && i < 20)
            expected = Vfd::Cyan.darker(150);
        QVERIFY2(
            image.pixelColor(centre).rgb() == expected.rgb(),
            qPrintable(QStringLiteral("hour %1: %2").arg(i).arg(image.pixelColor(centre).name())));
    }
}

void VfdPanelTest::picturesFollowTheirContent()
{
    // Parts of the panel are kept as pictures; each must change with what it shows.
    FakeTime time;
    // The panel reads this variable through a reference, so the test can move the wall clock later
    // without calling the panel.
    QDateTime now = kNow;
    VfdPanel::Timing timing;
    timing.wallClock = [&now] { return now; };
    timing.monotonicMs = [&time] { return time.ms; };
    timing.runTimers = false;
    VfdPanel panel(std::move(timing));
    panel.resize(panel.sizeHint());
    const VfdPanel::Regions r = VfdPanel::regionsForWidth(panel.width());

    // Top bar of the last digit, a 5: lit, and leaning 8 degrees forward.
    const double h = 42, t = 0.055 * h;
    const double x0 = r.timecode.right() - 0.56 * h;
    const QPoint topBar =
        QPointF(x0 + 0.28 * h + std::tan(8 * 3.14159265358979323846 / 180) * (h - t),
                r.timecode.y() + 12 + t)
            .toPoint();
    panel.setElapsedMs(5000);
    QCOMPARE(render(panel).pixelColor(topBar).rgb(), Vfd::Cyan.rgb());
    panel.setRecording(true);
    QCOMPARE(render(panel).pixelColor(topBar).rgb(), Vfd::Amber.rgb());
    panel.setElapsedMs(4000); // a 4 has no top bar
    QCOMPARE(render(panel).pixelColor(topBar).rgb(), Vfd::AmberDim.rgb());

    const QRect footer = r.footer.toAlignedRect();
    panel.setFileText(QStringLiteral("first.wav"));
    const QImage first = render(panel).copy(footer);
    panel.setFileText(QStringLiteral("second.wav"));
    QVERIFY(render(panel).copy(footer) != first);
    // Going back to the first name must give the very same pixels, with nothing of the second name
    // left over.
    panel.setFileText(QStringLiteral("first.wav"));
    QCOMPARE(render(panel).copy(footer), first);

    // The current hour moves on without any setter.
    const double a =
        QFontMetricsF(Vfd::captionFont(8, true)).horizontalAdvance(QStringLiteral("TODAY")) + 8;
    const double c = (r.schedule.width() - a - 23 * 1.6) / 24;
    const auto cell = [&](const QImage &image, int hour) {
        return image
            .pixelColor(QPointF(r.schedule.x() + a + hour * (c + 1.6) + c / 2, r.schedule.y() + 6.5)
                            .toPoint())
            .rgb();
    };
    // No schedule is set here: the check relies on the panel's initial one marking both 14 and 15
    // o'clock on a Wednesday. One hour later the two cells must have swapped colours.
    QImage image = render(panel);
    QCOMPARE(cell(image, 14), Vfd::Cyan.rgb());
    QCOMPARE(cell(image, 15), Vfd::Cyan.darker(150).rgb());
    now = now.addSecs(3600);
    image = render(panel);
    QCOMPARE(cell(image, 14), Vfd::Cyan.darker(150).rgb());
    QCOMPARE(cell(image, 15), Vfd::Cyan.rgb());
}

void VfdPanelTest::longRecordingStaysInsideTheTimecode_data()
{
    QTest::addColumn<int>("width");
    // The hours are 64 bits wide because 1000 h are already 3,600,000,000 ms, too many for a
    // signed 32-bit int.
    QTest::addColumn<qint64>("hours");
    QTest::newRow("100 h at 520") << 520 << qint64(100);
    QTest::newRow("1000 h at 620") << 620 << qint64(1000);
    QTest::newRow("100000 h at 620") << 620 << qint64(100000);
}

void VfdPanelTest::longRecordingStaysInsideTheTimecode()
{
    // Recordings run for months; the hours must stay where the time code repaints.
    QFETCH(int, width);
    QFETCH(qint64, hours);
    FakeTime time;
    auto panel = makePanel(time);
    panel->resize(width, 158);
    panel->setRecording(true);
    const QImage rest = render(*panel);
    panel->setElapsedMs(hours * 3600000 + 59000);
    const QImage image = render(*panel);
    const QRect r = VfdPanel::regionsForWidth(width).timecode.toAlignedRect();
    // The strip left of the time code, ending 4 px short of it, which is as far left as a change
    // of the time repaints. Anything drawn there would stay behind on the screen.
    const QRect outside(0, r.top() + 12, r.left() - 4, r.height() - 12);
    QCOMPARE(image.copy(outside), rest.copy(outside));
    // The leading digit is a lit 1 near the region's left edge.
    bool litNearLeft = false;
    // Guards against the opposite fault, a leading digit cut off. The row scanned runs through the
    // lower half of the digits, where a 1 has its lower right bar, amber because a recording runs.
    for (int x = r.left(); x < r.left() + 30 && !litNearLeft; ++x)
        litNearLeft = image.pixelColor(x, r.bottom() - 10).rgb() == Vfd::Amber.rgb();
    QVERIFY(litNearLeft);
}

void VfdPanelTest::steadyLevelPaintsOnce_data()
{
    QTest::addColumn<double>("left");
    QTest::addColumn<double>("right");
    QTest::addColumn<bool>("rounds");
    QTest::newRow("sine at -6 dBFS") << -6.0 << -6.0 << false;
    QTest::newRow("unequal channels") << -21.0 << -2.5 << false;
    QTest::newRow("full scale") << 0.0 << 0.0 << false;
    // As the program hands them on: two levels a round of the sound server, 50 ms apart, the
    // rounds 80 to 160 ms apart, and the tick where its timer comes between them.
    QTest::newRow("sine at -6 dBFS, in rounds") << -6.0 << -6.0 << true;
    QTest::newRow("unequal channels, in rounds") << -21.0 << -2.5 << true;
}

void VfdPanelTest::steadyLevelPaintsOnce()
{
    // Levels come every 20 ms, frames every 40 ms: a steady tone must not make the bars fall
    // back between two levels and rise again, which would repaint the meter at every frame.
    QFETCH(double, left);
    QFETCH(double, right);
    QFETCH(bool, rounds);
    FakeTime time;
    auto panel = makePanel(time);
    // The panel made above has its timers off and would not take frames from setLevels, so this
    // mode replaces it before the spy is installed.
    if (rounds) {
        // Levels take the frames themselves, as in the program.
        VfdPanel::Timing timing;
        timing.wallClock = [] { return kNow; };
        timing.monotonicMs = [&time] { return time.ms; };
        panel = std::make_unique<VfdPanel>(std::move(timing));
        panel->resize(panel->sizeHint());
    }
    PaintSpy spy;
    panel->installEventFilter(&spy);
    panel->show();
    QVERIFY(QTest::qWaitForWindowExposed(panel.get()));
    QTRY_VERIFY(!spy.regions.isEmpty());

    const auto evenly = [&](int ms) {
        for (int t = 0; t < ms; t += 20) {
            panel->setLevels(left, right);
            time.ms += 20;
            // Every second level is followed by a frame, 20 ms after the level arrived.
            if (t % 40 == 20)
                panel->tick();
            QCoreApplication::processEvents();
        }
    };
    const auto inRounds = [&](int ms) {
        static constexpr int kGaps[] = {100, 120, 80, 160, 95, 110, 140, 100};
        // The longest the timer waits after a level. Taking 40 ms a frame and 50 ms between
        // levels, that is 90 ms: a gap of 160 leaves 110 after the second level, so a tick falls
        // into it, while a gap of 140 leaves exactly 90 and gets none.
        const int tickAfter = VfdPanel::kFrameMs + VfdPanel::kLevelIntervalMs;
        for (int t = 0, i = 0; t < ms; ++i) {
            const int gap = kGaps[i % std::size(kGaps)];
            panel->setLevels(left, right);
            time.ms += VfdPanel::kLevelIntervalMs;
            panel->setLevels(left, right);
            int rest = gap - VfdPanel::kLevelIntervalMs;
            if (rest > tickAfter) {
                time.ms += tickAfter;
                panel->tick();
                rest -= tickAfter;
            }
            time.ms += rest;
            // Lets pending updates reach the panel, so that an unwanted repaint is seen by the
            // spy.
            QCoreApplication::processEvents();
            t += gap;
        }
    };
    const auto feed = [&](int ms) { rounds ? inRounds(ms) : evenly(ms); };
    // The first levels raise the bars and do repaint. They are left out of the count, which covers
    // the next two seconds only.
    feed(200);
    spy.regions.clear();
    feed(2000);
    QCOMPARE(spy.regions.size(), 0);
    // No repaint alone would also fit bars that never rose, so the levels themselves are checked
    // too.
    QVERIFY(panel->peakLeft() == left && panel->peakRight() == right);
}

void VfdPanelTest::oneTickRunsOnlyForSomethingToShow()
{
    FakeTime time;
    VfdPanel::Timing timing;
    timing.wallClock = [] { return kNow; };
    timing.monotonicMs = [&time] { return time.ms; };
    VfdPanel panel(timing);
    panel.resize(panel.sizeHint());
    const QList<QTimer *> timers = panel.findChildren<QTimer *>();
    QCOMPARE(timers.size(), 1);
    QTimer *tick = timers.first();
    // The timers are looked up afresh on each call, so one created later would be counted as well.
    const auto running = [&] {
        const QList<QTimer *> all = panel.findChildren<QTimer *>();
        return int(std::count_if(all.begin(), all.end(), [](QTimer *t) { return t->isActive(); }));
    };
    // Frames until the tick stops by itself, or -1.
    const auto framesToRest = [&] {
        // The fake clock and tick are moved together, without waiting for the real timer. The
        // limit of 200 frames, 8 s at 40 ms, keeps a tick that never rests from looping for ever.
        for (int frame = 1; frame <= 200; ++frame) {
            time.ms += VfdPanel::kFrameMs;
            panel.tick();
            if (!running())
                return frame;
        }
        return -1;
    };
    QCOMPARE(running(), 0);

    // Everything at once still runs on the one tick.
    panel.setLevels(-6, -40);
    panel.setRecording(true);
    panel.flashOverload();
    panel.setElapsedMs(61000);
    QCOMPARE(running(), 1);
    // The interval set, not the time left: a coarse timer may be moved by up to 5 %.
    QVERIFY(tick->interval() <= VfdPanel::kFrameMs + VfdPanel::kLevelIntervalMs);

    // Bars down, hold markers fallen, CLIP out: 1.3 s of hold, 34 dB at 0.7 dB per 50 ms.
    panel.setRecording(false);
    const int frames = framesToRest();
    // The left hold is the last to settle: 1300 ms plus 34 / 0.7 * 50 = 2429 ms make 3729 ms, or
    // about 93 frames of 40 ms.
    QVERIFY2(frames > 90 && frames < 100, qPrintable(QString::number(frames)));
    QCOMPARE(panel.holdLeft(), -40.0);
    QCOMPARE(panel.peakLeft(), -40.0);

    // Only the REC lamp: the tick waits for its next change instead of running every frame.
    panel.setRecording(true);
    QCOMPARE(running(), 1);
    QVERIFY(tick->remainingTime() > 10 * VfdPanel::kFrameMs);
    const bool phase = panel.blinkPhase();
    time.ms += VfdPanel::kBlinkIntervalMs;
    panel.tick();
    QCOMPARE(panel.blinkPhase(), !phase);
    QVERIFY(tick->remainingTime() > 10 * VfdPanel::kFrameMs);

    // Unseen: nothing runs and the meter is at rest; levels still arrive.
    panel.setLevels(-3, -3);
    // Hiding drops the meter to the floor at once. A level that comes later is stored, yet starts
    // no timer, although a recording is still on.
    panel.setActive(false);
    QCOMPARE(running(), 0);
    QCOMPARE(panel.peakLeft(), -40.0);
    panel.setLevels(-10, -10);
    QCOMPARE(panel.peakLeft(), -10.0);
    QCOMPARE(running(), 0);

    // Seen again: the level taken meanwhile falls back, the lamp blinks.
    panel.setActive(true);
    QCOMPARE(running(), 1);
    panel.setRecording(false);
    QVERIFY(framesToRest() > 0);
    panel.setLevels(-3, -3);
    panel.resetLevels();
    // Nothing is left to fall after the reset, so the first frame finds no work and the tick
    // rests.
    QVERIFY(framesToRest() == 1);
}

void VfdPanelTest::flowingLevelsTakeTheFrames()
{
    // Levels come every 20 ms: the tick timer must never come due before the next one, or a
    // steady tone wakes the thread 25 times a second for frames that change nothing.
    FakeTime time;
    VfdPanel::Timing timing;
    timing.wallClock = [] { return kNow; };
    timing.monotonicMs = [&time] { return time.ms; };
    VfdPanel panel(timing);
    panel.resize(panel.sizeHint());
    QTimer *tick = panel.findChild<QTimer *>();
    QVERIFY(tick);
    // Each level must leave the timer more than 20 ms of real time, so the next one arrives before
    // it fires. A stopped timer reports -1 and fails as well.
    const auto feed = [&](double level, int count) {
        for (int i = 0; i < count; ++i) {
            time.ms += 20;
            panel.setLevels(level, level);
            if (tick->remainingTime() <= 20)
                return false;
        }
        return true;
    };
    QVERIFY(feed(-6, 100));
    QCOMPARE(panel.peakLeft(), -6.0);
    // The five frames the levels take lower the bars: 1.4 dB per 50 ms.
    QVERIFY(feed(-30, 10));
    QVERIFY2(std::abs(panel.peakLeft() - (-6 - 5 * 1.4 * 40 / 50)) < 1e-9,
             qPrintable(QString::number(panel.peakLeft())));
    // Once they stop, the timer takes over.
    QVERIFY(tick->isActive());
    QVERIFY(tick->interval() <= VfdPanel::kFrameMs + VfdPanel::kLevelIntervalMs);
}

void VfdPanelTest::levelChangesRepaintOnlyTheMeter()
{
    FakeTime time;
    VfdPanel::Timing timing;
    timing.wallClock = [] { return kNow; };
    timing.monotonicMs = [&time] { return time.ms; };
    VfdPanel panel(timing);
    panel.resize(panel.sizeHint());
    PaintSpy spy;
    panel.installEventFilter(&spy);
    panel.show();
    QVERIFY(QTest::qWaitForWindowExposed(&panel));
    QTRY_VERIFY(!spy.regions.isEmpty());
    const QRect meter = panel.regions().meter.toAlignedRect();

    // Each step ends with the frame its change is shown in.
    const auto frame = [&] {
        time.ms += VfdPanel::kFrameMs;
        panel.tick();
        QCoreApplication::processEvents();
    };
    // The order matters, as each step starts from the state the one before left: the second rise
    // must exceed the first, and the bars and holds need something to fall from.
    const QList<std::pair<const char *, std::function<void()>>> steps = {
        {"rise", [&] { panel.setLevels(-6, -12); }},
        {"rise further", [&] { panel.setLevels(-1, -3); }},
        // The latest level stands while it is fresh; then the bars fall back.
        {"fall back", [&] { time.ms += VfdPanel::kLevelFreshMs; }},
        {"hold falls", [&] { time.ms += VfdPanel::kHoldMs; }},
        {"reset", [&] { panel.resetLevels(); }},
        {"one channel", [&] { panel.setLevels(-40, -9); }},
    };
    for (const auto &[name, step] : steps) {
        spy.regions.clear();
        step();
        frame();
        // At least one repaint is required, or the check below would pass on an empty list.
        QVERIFY2(!spy.regions.isEmpty(), name);
        for (const QRegion &region : std::as_const(spy.regions))
            QVERIFY2(meter.contains(region.boundingRect()), name);
    }
}

void VfdPanelTest::partialMeterRepaintsMatchAWholePaint()
{
    // Only the changed segments are repainted: what ends up on screen after many of those must
    // be what a paint of the whole panel gives, glow between the segments included.
    FakeTime time;
    auto panel = makePanel(time);
    panel->show();
    QVERIFY(QTest::qWaitForWindowExposed(panel.get()));
    QCoreApplication::processEvents();
    const QRect meter = panel->regions().meter.toAlignedRect();
    // The fixed seed gives the same steps in each run, so the step number printed on a failure can
    // be reproduced.
    QRandomGenerator random(7);
    for (int step = 0; step < 120; ++step) {
        switch (random.bounded(4)) {
        case 0:
        case 1:
            // bounded(41.0) stays below 41, so levels run from -40 to just under +1 dB and now and
            // then go past full scale.
            panel->setLevels(-40 + random.bounded(41.0), -40 + random.bounded(41.0));
            break;
        case 2:
            for (int i = random.bounded(1, 6); i > 0; --i)
                panel->decayTick();
            break;
        default:
            time.ms += VfdPanel::kHoldMs / 2;
            panel->decayTick();
            break;
        }
        QCoreApplication::processEvents();
        // Only every tenth step is compared, so leftovers of several partial repaints can pile up
        // first.
        if (step % 10 != 9)
            continue;
        // The grab shows what the partial repaints left in the window, while render paints
        // everything anew into an image of its own. Both need the same format for the comparison.
        const QImage shown = panel->screen()
                                 ->grabWindow(panel->winId())
                                 .toImage()
                                 .convertToFormat(QImage::Format_ARGB32_Premultiplied);
        const QImage whole = render(*panel);
        QVERIFY2(shown.copy(meter) == whole.copy(meter), qPrintable(QString::number(step)));
    }
}

// The tests that need a panel build their own along with its clock, so none depends on what
// another left behind.
QTEST_MAIN(VfdPanelTest)
#include "tst_vfdpanel.moc"
