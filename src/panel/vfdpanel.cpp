/*
 * Paints a recorder's front panel and decides when it has to be painted again. Setters store state
 * and either update the whole widget or pass a rectangle to invalidate(), which gathers it in
 * m_dirty until tick() hands it to Qt. A single-shot timer, armed by scheduleTick() for the
 * earliest thing due, drives the meter's fall, the REC blink and the end of CLIP, while flowing
 * levels can take a frame themselves. paintEvent() copies a static layer and puts cached pictures
 * of the live parts on top. ensureLayout() must run before m_regions is used, and it drops the
 * cache when the size changes.
 */
#include "panel/vfdpanel.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QHash>
#include <QLinearGradient>
#include <QLocale>
#include <QPaintEngine>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QRadialGradient>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <deque>
#include <iterator>
#include <limits>

#include "panel/vfd.h"

namespace {

// The ticks are evenly spaced on the panel though not in dB, which gives the loud end more room.
// kScaleLabels runs in parallel, one label per tick, so both lists must change together.
constexpr double kScaleTicks[] = {-40, -30, -20, -15, -10, -7, -5, -3, -1, 0};
// UTF-8; the first is the infinity sign.
constexpr const char *kScaleLabels[] = {
    "\xE2\x88\x9E", "30", "20", "15", "10", "7", "5", "3", "1", "0"};
constexpr int kScaleCount = int(std::size(kScaleTicks));

constexpr int kMeterSegments = 28;
// How far a lit segment's glow reaches past it (the pictures' margins).
constexpr double kGlowMargin = 4;
constexpr double kMeterGap = 1.6;
// Both falls are in dB per step of kDecayIntervalMs; fallBack() multiplies them by a step count
// that may be fractional.
constexpr double kPeakFallDb = 1.4;
constexpr double kHoldFallDb = 0.7;
// clipLit() includes this last millisecond, so the lamp is lit at ages 0 to 1999 and dark from
// 2000.
constexpr qint64 kClipLitMs = 1999;

// The padding is the total for both sides of a lamp's text, so 7 on each.
constexpr double kLampPadding = 14;
constexpr double kLampSpacing = 7;
constexpr double kMinTextSpace = 40;

const QColor kLampOffFrame(0x22, 0x2A, 0x2C);
const QColor kLampOffText(0x34, 0x40, 0x42);
const QColor kFrame(0x26, 0x2E, 0x30);
const QColor kHourLabel(0x34, 0x48, 0x48);

// Meter rows inside the meter region.
QRectF leftRow(const QRectF &r)
{
    // The 13 on the left leaves room for the letters L and R, which paintStaticLayer() places at
    // the same offsets of 12 and 33. The space between the rows holds the scale labels.
    return {r.x() + 13, r.y() + 12, r.width() - 13, 9};
}
QRectF rightRow(const QRectF &r)
{
    return {r.x() + 13, r.y() + 33, r.width() - 13, 9};
}

// The row holds 28 segments and 27 gaps. In a panel 620 wide a row is 331 wide, so a segment gets
// (331 - 43.2) / 28, about 10.28.
double segmentWidth(const QRectF &row)
{
    return (row.width() - (kMeterSegments - 1) * kMeterGap) / kMeterSegments;
}

QRectF segmentRect(const QRectF &row, double s, int i)
{
    return {row.x() + i * (s + kMeterGap), row.y(), s, row.height()};
}

struct Band
{
    QColor bright;
    QColor dim;
};

// The limits are scale positions: 8/9 is the -1 dB tick and 6/9 the -5 dB tick. A segment is
// judged by its right end, so indices 0 to 17 are white, 18 to 23 amber and 24 to 27 red.
Band bandFor(int i)
{
    const double q = double(i + 1) / kMeterSegments;
    if (q > 8.0 / 9.0)
        return {Vfd::Red, Vfd::RedDim};
    if (q > 6.0 / 9.0)
        return {Vfd::Amber, Vfd::AmberDim};
    return {Vfd::White, Vfd::WhiteDim};
}

// Returns -1 when there is no marker to show. For -10 dB the position is 4/9, times 28 is 12.4, so
// index 12. That is the segment just right of the 12 lit ones that litSegments() gives for the
// same level, so a fresh hold sits at the tip of the bar.
int holdIndex(double hold)
{
    if (hold <= VfdPanel::kFloorDb)
        return -1;
    if (hold >= 0)
        return kMeterSegments - 1;
    const int index = int(VfdPanel::dbToPosition(hold) * kMeterSegments);
    return std::clamp(index, 0, kMeterSegments - 1);
}

// A segment lights when the level reaches its right end, so a level inside the first segment
// lights none.
int litSegments(double level)
{
    const double p = VfdPanel::dbToPosition(level);
    int lit = 0;
    while (lit < kMeterSegments && p >= double(lit + 1) / kMeterSegments)
        ++lit;
    return lit;
}

QPainterPath rectPath(const QRectF &rect)
{
    QPainterPath path;
    path.addRect(rect);
    return path;
}

// NaN carries no level; anything above full scale is full scale.
double sanitizeLevel(double db)
{
    // The test is needed because a comparison with NaN is false and std::min would pass it on.
    // Values below the floor do pass, and fallBack() clamps them later.
    if (std::isnan(db))
        return VfdPanel::kFloorDb;
    return std::min(db, 0.0);
}

constexpr double kSkewDegrees = 8.0;
// The sideways lean per unit of height, about 0.14. paintTimecode() widens a digit's picture by
// it, so it has to follow the same angle that is given to drawSevenSegment.
const double kLean = std::tan(kSkewDegrees * 3.14159265358979323846 / 180.0);
// The blink and CLIP give the lamp row a few states that come back again and again.
constexpr size_t kIndicatorPictures = 4;
constexpr int kDigitSprites = 256;

// A picture painted once, drawn at a place that falls on whole device pixels.
struct Sprite
{
    QPointF pos;
    QPixmap pixmap;
};

// Rounds the bounds outward to device pixels and keeps that corner, so the picture is later copied
// without resampling: a left edge of 10.3 at a ratio of 1.5 is 15.45, becomes pixel 15 and gives x
// = 10. The callback paints in panel coordinates. At least one pixel each way keeps the pixmap
// from being null, which paintMeterRow() reads as not painted yet.
Sprite makeSprite(const QRectF &bounds, qreal dpr, const std::function<void(QPainter &)> &paint)
{
    const int x0 = int(std::floor(bounds.left() * dpr));
    const int y0 = int(std::floor(bounds.top() * dpr));
    const int x1 = int(std::ceil(bounds.right() * dpr));
    const int y1 = int(std::ceil(bounds.bottom() * dpr));
    Sprite sprite;
    sprite.pos = QPointF(x0 / dpr, y0 / dpr);
    sprite.pixmap = QPixmap(std::max(1, x1 - x0), std::max(1, y1 - y0));
    sprite.pixmap.setDevicePixelRatio(dpr);
    sprite.pixmap.fill(Qt::transparent);
    QPainter p(&sprite.pixmap);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    p.translate(-sprite.pos);
    paint(p);
    return sprite;
}

// A region painted over its piece of the background, for the given content.
struct RegionPicture
{
    QString key;
    QPointF pos;
    QPixmap pixmap;
};

qint64 steadyMs()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

} // namespace

// Pictures that depend on the size, the pixel ratio, the language and the palette. It is dropped
// whole when one of these changes, so the entries need not record them.
struct VfdPanel::Cache
{
    qreal dpr = 0;
    QSize size;
    QPixmap staticLayer;
    Sprite scaleLabels;
    // [row][number of lit segments] and [row][hold segment].
    std::array<std::array<Sprite, kMeterSegments + 1>, 2> runs;
    std::array<std::array<Sprite, kMeterSegments>, 2> holds;
    // Keyed by character, recording colour and x position. The height is not in the key, so the
    // table is cleared when digitHeight changes.
    QHash<quint64, Sprite> digits;
    double digitHeight = 0;
    std::deque<RegionPicture> indicators; // most recent first
    RegionPicture strip;
    RegionPicture footer;
};

namespace {

// Opaque over the panel's own background, so drawing it back is a plain copy. The margins
// take in glow, outlines and labels that reach past the region.
RegionPicture renderRegion(const QPixmap &background, qreal dpr, const QString &key,
                           const QRectF &region, const std::function<void(QPainter &)> &paint,
                           int rightMargin = 3)
{
    const QRect area = region.toAlignedRect().adjusted(-3, -3, rightMargin, 3);
    RegionPicture picture;
    picture.key = key;
    picture.pos = area.topLeft();
    // The pixmap is sized in device pixels, while area and pos stay in the panel's logical
    // coordinates.
    picture.pixmap = QPixmap((QSizeF(area.size()) * dpr).toSize());
    picture.pixmap.setDevicePixelRatio(dpr);
    picture.pixmap.fill(Vfd::Background);
    QPainter p(&picture.pixmap);
    // The target rectangle is in logical units, but the source rectangle addresses the
    // background's own pixels and so has to be multiplied by dpr.
    p.drawPixmap(QRectF(QPointF(0, 0), QSizeF(area.size())), background,
                 QRectF(QPointF(area.topLeft()) * dpr, QSizeF(area.size()) * dpr));
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    p.translate(-QPointF(area.topLeft()));
    paint(p);
    return picture;
}

} // namespace

VfdPanel::VfdPanel(QWidget *parent) : VfdPanel(Timing{}, parent) {}

VfdPanel::VfdPanel(Timing timing, QWidget *parent) : QWidget(parent), m_timing(std::move(timing))
{
    // Fills in the wall clock so that the painting code can call it without a test. The monotonic
    // clock may stay unset, since nowMs() has a fallback for it.
    if (!m_timing.wallClock)
        m_timing.wallClock = systemClock();
    // The regions have fixed vertical offsets that add up to this height, so only the width may
    // stretch.
    setMinimumSize(520, 158);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAutoFillBackground(false);
    // Every pixel is painted from the cached artwork (the corners in the window's colour), so
    // nothing behind the panel needs painting first at each meter frame.
    setAttribute(Qt::WA_OpaquePaintEvent);

    m_holdRaisedAt = nowMs();
    m_overloadAt = m_holdRaisedAt;
    m_lastFrameAt = m_holdRaisedAt;
    // Dated one frame back so that scheduleTick() does not take the start for a moment when levels
    // are flowing.
    m_levelAt = m_holdRaisedAt - kFrameMs;
    m_nextBlinkAt = m_holdRaisedAt + kBlinkIntervalMs;
    m_schedule.fill();

    m_tick = new QTimer(this);
    m_tick->setSingleShot(true);
    connect(m_tick, &QTimer::timeout, this, &VfdPanel::tick);
}

// Defined here, where Cache is a complete type, because the unique_ptr that owns it needs that to
// delete it.
VfdPanel::~VfdPanel() = default;

// The panel's intervals are measured on this clock. Its fallback is the steady clock, so a change
// of the system time cannot stall or rush the meter.
qint64 VfdPanel::nowMs() const
{
    return m_timing.monotonicMs ? m_timing.monotonicMs() : steadyMs();
}

// The flag keeps the lamp dark before the first overload, since m_overloadAt starts at the
// construction time. After that the age alone decides.
bool VfdPanel::clipLit() const
{
    return m_overloadFlagged && nowMs() - m_overloadAt <= kClipLitMs;
}

// Finds the pair of ticks around db and interpolates between them; each of the nine intervals
// takes a ninth of the scale. For -12 dB the pair is -15 and -10 with k = 3, so the result is (3 +
// 3/5) / 9 = 0.4. Out-of-range values clamp to 0 or 1.
double VfdPanel::dbToPosition(double db)
{
    if (db <= kScaleTicks[0])
        return 0.0;
    if (db >= kScaleTicks[kScaleCount - 1])
        return 1.0;
    for (int k = 0; k < kScaleCount - 1; ++k) {
        if (db <= kScaleTicks[k + 1]) {
            const double span = kScaleTicks[k + 1] - kScaleTicks[k];
            return (k + (db - kScaleTicks[k]) / span) / (kScaleCount - 1);
        }
    }
    return 0.0; // NaN
}

// The time code takes 40% of the usable width up to 232, a cap reached at a panel width of 608;
// the meter gets the rest after a gap of 16. At 620 the time code is 232 wide and the meter starts
// at x = 262 with a width of 344.
VfdPanel::Regions VfdPanel::regionsForWidth(int width)
{
    const double e = width - 28.0;
    const double t = std::min(0.4 * e, 232.0);
    Regions r;
    r.timecode = QRectF(14, 11, t, 54);
    r.meter = QRectF(14 + t + 16, 11, e - t - 16, 54);
    r.indicators = QRectF(14, 74, e, 16);
    r.schedule = QRectF(14, 98, e, 20);
    r.footer = QRectF(14, 128, e, 14);
    return r;
}

void VfdPanel::ensureLayout()
{
    // Zero-sized regions mean that no layout has been made yet. Setters can run before the first
    // resize event and need rectangles to invalidate, so they call this too.
    const bool empty = m_regions.timecode.width() == 0 && m_regions.timecode.height() == 0;
    if (!empty && m_layoutWidth == width() && m_layoutHeight == height())
        return;
    m_layoutWidth = width();
    m_layoutHeight = height();
    m_regions = regionsForWidth(width());
    m_cache.reset();
}

QSize VfdPanel::sizeHint() const
{
    return {620, 158};
}

QSize VfdPanel::minimumSizeHint() const
{
    return {520, 158};
}

QRect VfdPanel::meterRect() const
{
    return m_regions.meter.toAlignedRect();
}

QRect VfdPanel::timecodeRect() const
{
    return m_regions.timecode.toAlignedRect().adjusted(-4, -2, 12, 2);
}

QRect VfdPanel::indicatorsRect() const
{
    return m_regions.indicators.toAlignedRect();
}

bool VfdPanel::isTicking() const
{
    return m_tick->isActive();
}

// While inactive a request can be dropped, because setActive(true) repaints everything. Without
// timers it goes straight to Qt; otherwise it is gathered, so that several changes within one
// frame end in a single update.
void VfdPanel::invalidate(const QRect &rect)
{
    if (!m_active)
        return;
    if (!m_timing.runTimers) {
        update(rect);
        return;
    }
    m_dirty += rect;
    scheduleTick();
}

void VfdPanel::setElapsedMs(qint64 ms)
{
    ensureLayout();
    ms = std::max<qint64>(ms, 0);
    // Just whole seconds are shown, so a new value within the same second is not even stored. Zero
    // is let through regardless, which resets a remainder: after 400, a 0 is stored although both
    // show 00.
    if (ms != 0 && ms / 1000 == m_elapsedMs / 1000)
        return;
    m_elapsedMs = ms;
    invalidate(timecodeRect());
}

void VfdPanel::setLevels(double left, double right)
{
    ensureLayout();
    left = sanitizeLevel(left);
    right = sanitizeLevel(right);
    // The peak rises at once, the recent maximum carries the loudest level over to the next frame
    // so that a short burst between frames is not lost, and the last level is what the bar may
    // rest on while it is fresh.
    m_peakLeft = std::max(m_peakLeft, left);
    m_peakRight = std::max(m_peakRight, right);
    m_recentLeft = std::max(m_recentLeft, left);
    m_recentRight = std::max(m_recentRight, right);
    m_lastLeft = left;
    m_lastRight = right;
    const qint64 now = nowMs();
    // Both channels share one hold time, so a level that reaches its hold on one side restarts the
    // wait for the other as well. The std::max calls keep the quieter side's marker from being
    // pulled down.
    if (left >= m_holdLeft || right >= m_holdRight) {
        m_holdLeft = std::max(m_holdLeft, left);
        m_holdRight = std::max(m_holdRight, right);
        m_holdRaisedAt = now;
    }
    m_levelAt = now;
    // While levels flow, a level that comes when a frame is due takes that frame, so the tick
    // timer wakes the thread only once they stop.
    if (m_timing.runTimers && m_active && now - m_lastFrameAt >= kFrameMs) {
        tick();
        return;
    }
    updateMeter();
    scheduleTick();
}

VfdPanel::MeterState VfdPanel::meterState() const
{
    return {litSegments(m_peakLeft), holdIndex(m_holdLeft), litSegments(m_peakRight),
            holdIndex(m_holdRight)};
}

void VfdPanel::updateMeter()
{
    // The meter shows whole segments: a change that lights or darkens none would repaint the
    // same pixels, and the levels arrive 20 times a second for as long as the program runs.
    const MeterState state = meterState();
    if (state == m_meterShown)
        return;
    const MeterState was = m_meterShown;
    m_meterShown = state;
    // Only the segments that changed, with the glow they cast on their neighbours: the rest of
    // the meter needs neither painting nor sending to the X server.
    const QRectF &m = m_regions.meter;
    // One rectangle around the changes of both rows; when both rows change it spans the space
    // between them too.
    QRectF changed;
    const auto row = [&changed](const QRectF &r, int litWas, int holdWas, int lit, int hold) {
        const double s = segmentWidth(r);
        const auto add = [&](int first, int last) {
            // Clamping lets callers pass an index of -1 for no marker, or one past the last
            // segment, without checking.
            first = std::max(first, 0);
            last = std::min(last, kMeterSegments - 1);
            if (first <= last)
                changed |= segmentRect(r, s, first).united(segmentRect(r, s, last));
        };
        // The run up to the lit count, and the dim segment after it that covers its glow.
        if (litWas != lit)
            add(std::min(litWas, lit), std::max(litWas, lit));
        // The old and the new marker are each taken with the segment to their right, since
        // paintMeterRow() refills that one to cover the marker's glow.
        if (holdWas != hold) {
            add(holdWas, holdWas + 1);
            add(hold, hold + 1);
        }
    };
    row(leftRow(m), was.litLeft, was.holdLeft, state.litLeft, state.holdLeft);
    row(rightRow(m), was.litRight, was.holdRight, state.litRight, state.holdRight);
    if (changed.isEmpty())
        return;
    invalidate(changed.adjusted(-kGlowMargin, -kGlowMargin, kGlowMargin, kGlowMargin)
                   .toAlignedRect()
                   .intersected(meterRect()));
}

// Starts the blink with REC lit and a full interval ahead, also when the value has not changed.
// The whole panel is repainted because the time code changes colour too.
void VfdPanel::setRecording(bool recording)
{
    m_recording = recording;
    m_blinkPhase = true;
    m_nextBlinkAt = nowMs() + kBlinkIntervalMs;
    update();
    scheduleTick();
}

// Like the text setters below, this calls update() itself, past invalidate() and its frame pacing,
// and leaves it to the picture keys in paintEvent() to find what really changed.
void VfdPanel::setAutoMode(bool on)
{
    m_autoMode = on;
    update();
}

void VfdPanel::setSourceText(const QString &text)
{
    m_sourceText = text;
    update();
}

void VfdPanel::setCodecText(const QString &text)
{
    m_codecText = text;
    update();
}

void VfdPanel::setDiskText(const QString &text)
{
    m_diskText = text;
    update();
}

void VfdPanel::setFileText(const QString &text)
{
    m_fileText = text;
    update();
}

void VfdPanel::setSchedule(const Schedule &schedule)
{
    m_schedule = schedule;
    update();
}

// Each call starts the lit time anew, so repeated overloads keep the lamp on without a gap.
void VfdPanel::flashOverload()
{
    ensureLayout();
    m_overloadFlagged = true;
    m_overloadAt = nowMs();
    // Must be set before invalidate(), which can lead to scheduleTick(); that reads it to arrange
    // the wake-up that turns the lamp off.
    m_clipShown = true;
    invalidate(indicatorsRect());
}

void VfdPanel::setTriggerState(bool enabled, bool active)
{
    m_triggerEnabled = enabled;
    m_triggerActive = active;
    update();
}

void VfdPanel::resetLevels()
{
    ensureLayout();
    m_peakLeft = m_peakRight = m_holdLeft = m_holdRight = kFloorDb;
    m_recentLeft = m_recentRight = m_lastLeft = m_lastRight = kFloorDb;
    updateMeter();
    scheduleTick();
}

void VfdPanel::setActive(bool active)
{
    if (active == m_active)
        return;
    m_active = active;
    if (!active) {
        m_dirty = QRegion();
        // Unseen, the bars would only have fallen back to rest by the time they are shown.
        m_peakLeft = m_peakRight = m_holdLeft = m_holdRight = kFloorDb;
        m_recentLeft = m_recentRight = m_lastLeft = m_lastRight = kFloorDb;
        // Set directly rather than through updateMeter(), as there is nothing to repaint while
        // hidden and the return to view repaints the whole panel.
        m_meterShown = meterState();
    } else {
        const qint64 now = nowMs();
        // Without this the first tick would count the whole hidden time as elapsed and drop the
        // bars by that much at once. The blink time is likewise moved up to now if it has passed.
        m_lastFrameAt = now;
        m_nextBlinkAt = std::max(m_nextBlinkAt, now);
        m_clipShown = clipLit();
        update();
    }
    scheduleTick();
}

// Works out the earliest moment at which something will change and arms the timer for it, or stops
// the timer when nothing is pending, so an idle panel causes no wake-ups. It has to be called
// after a change to any state it reads.
void VfdPanel::scheduleTick()
{
    if (!m_timing.runTimers)
        return;
    if (!m_active) {
        m_tick->stop();
        return;
    }
    const qint64 now = nowMs();
    const qint64 nextFrame = m_lastFrameAt + kFrameMs;
    constexpr qint64 never = std::numeric_limits<qint64>::max();
    qint64 due = never;
    const auto wakeAt = [&due](qint64 at) { due = std::min(due, at); };
    // Levels still flowing take the frame themselves; the timer comes one level spacing later,
    // for when they stop (the sound server's blocks come up to a few tens of ms late).
    const qint64 frameDue = nextFrame + (now - m_levelAt < kFrameMs ? kLevelIntervalMs : 0);
    if (!m_dirty.isEmpty() || m_peakLeft > kFloorDb || m_peakRight > kFloorDb)
        wakeAt(frameDue);
    // The marker stands still until its hold time is over, so there is no need to wake before
    // that. The extra millisecond is there because fallBack() wants strictly more than kHoldMs to
    // have passed.
    if (m_holdLeft > kFloorDb || m_holdRight > kFloorDb)
        wakeAt(std::max(frameDue, m_holdRaisedAt + kHoldMs + 1));
    if (m_recording)
        wakeAt(m_nextBlinkAt);
    if (m_clipShown)
        wakeAt(m_overloadAt + kClipLitMs + 1);
    if (due == never) {
        m_tick->stop();
        return;
    }
    // A running tick that comes soon enough stays as it is.
    if (m_tick->isActive() && m_tickDue <= due)
        return;
    m_tickDue = due;
    // A moment already past gives 0, which fires on the next pass of the event loop.
    m_tick->start(int(std::clamp<qint64>(due - now, 0, std::numeric_limits<int>::max())));
}

// Lowers the bars and markers by a number of decay steps, but not below a level that still counts.
// With 2 steps a peak of -6 falls to -8.8; had a recent level been -7, it would stop there. With
// keepFresh the last level also holds the bar up until it is older than kLevelFreshMs.
void VfdPanel::fallBack(double steps, qint64 now, bool keepFresh)
{
    const bool fresh = keepFresh && now - m_levelAt <= kLevelFreshMs;
    const double standLeft = fresh ? m_lastLeft : kFloorDb;
    const double standRight = fresh ? m_lastRight : kFloorDb;
    m_peakLeft = std::max({kFloorDb, m_peakLeft - steps * kPeakFallDb, m_recentLeft, standLeft});
    m_peakRight =
        std::max({kFloorDb, m_peakRight - steps * kPeakFallDb, m_recentRight, standRight});
    // The recent maxima have now been used for this frame; left in place they would hold the bars
    // up for good.
    m_recentLeft = m_recentRight = kFloorDb;
    const qint64 over = now - m_holdRaisedAt - kHoldMs;
    if (over > 0) {
        const double fall = steps * kHoldFallDb;
        m_holdLeft = std::max(kFloorDb, m_holdLeft - fall);
        m_holdRight = std::max(kFloorDb, m_holdRight - fall);
    }
}

// One frame: lets the meter fall by the real time passed, moves the blink and CLIP on, then sends
// the gathered region to Qt. It runs from the timer or directly from setLevels(), so a late call
// loses no fall.
void VfdPanel::tick()
{
    ensureLayout();
    const qint64 now = nowMs();
    // Zero if an injected clock should step back, so the bars cannot be raised by a negative fall.
    const qint64 elapsed = std::max<qint64>(0, now - m_lastFrameAt);
    // Moved on before updateMeter(), whose invalidate() may call scheduleTick() and would
    // otherwise count the next frame from the old one.
    m_lastFrameAt = now;
    fallBack(double(elapsed) / kDecayIntervalMs, now, true);
    updateMeter();
    if (m_recording && now >= m_nextBlinkAt) {
        m_blinkPhase = !m_blinkPhase;
        // Stepping from the planned time keeps the rhythm steady when a tick comes a little late.
        // If even the next time has passed, the count restarts from now instead of flipping
        // rapidly to catch up.
        m_nextBlinkAt += kBlinkIntervalMs;
        if (m_nextBlinkAt <= now)
            m_nextBlinkAt = now + kBlinkIntervalMs;
        invalidate(indicatorsRect());
    }
    const bool lit = clipLit();
    if (lit != m_clipShown) {
        m_clipShown = lit;
        invalidate(indicatorsRect());
    }
    if (m_active && !m_dirty.isEmpty()) {
        update(m_dirty);
        m_dirty = QRegion();
    }
    // A timer armed for the old frame may still be running when setLevels() made this call, and
    // scheduleTick() would keep it for being early enough. Stopping it makes the new deadline
    // count.
    m_tick->stop();
    scheduleTick();
}

// Exactly one decay step, whatever time has passed, and without the support of the last level. The
// markers still wait for their hold time on the clock.
void VfdPanel::decayTick()
{
    ensureLayout();
    fallBack(1.0, nowMs(), false);
    updateMeter();
    scheduleTick();
}

void VfdPanel::blinkTick()
{
    ensureLayout();
    m_blinkPhase = !m_blinkPhase;
    if (m_recording)
        invalidate(indicatorsRect());
}

void VfdPanel::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    ensureLayout();
}

void VfdPanel::changeEvent(QEvent *event)
{
    // Captions in the cached layers are translated texts; the corners take the window's colour.
    if (event->type() == QEvent::LanguageChange || event->type() == QEvent::PaletteChange) {
        // The pictures' keys hold the texts that were set but not the language, so a picture with
        // an old caption would otherwise still match.
        m_cache.reset();
        update();
    }
    QWidget::changeEvent(event);
}

void VfdPanel::paintEvent(QPaintEvent *event)
{
    ensureLayout();
    QPainter painter(this);
    // The device really painted on (backing store or a render() target) sets the pixel grid.
    const QPaintDevice *target =
        painter.paintEngine() ? painter.paintEngine()->paintDevice() : nullptr;
    const qreal dpr = target ? target->devicePixelRatioF() : devicePixelRatioF();
    // A render() to a device with another pixel ratio rebuilds the cache as well, since its
    // pictures are drawn for one pixel grid.
    if (!m_cache || m_cache->dpr != dpr || m_cache->size != size()) {
        m_cache = std::make_unique<Cache>();
        m_cache->dpr = dpr;
        m_cache->size = size();
        m_cache->staticLayer = makeSprite(rect(), dpr, [this](QPainter &p) {
                                   p.fillRect(rect(), palette().color(QPalette::Window));
                                   paintBackground(p, rect());
                                   paintStaticLayer(p);
                               }).pixmap;
        const QRectF &m = m_regions.meter;
        // Kept apart from the static layer because paintMeter() draws the labels after the lit
        // bars, whose glow would otherwise fall over them. The picture is as wide as the panel, as
        // the end labels are centred on the row's ends and reach past it.
        m_cache->scaleLabels = makeSprite(QRectF(0, m.y() + 22, width(), 10), dpr,
                                          [this, &m](QPainter &p) { paintScaleLabels(p, m); });
    }
    Cache &cache = *m_cache;

    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    const QRect dirty = event->rect();
    // Restores the fixed artwork under the dirty rectangle, which erases the old live content; the
    // regions touching it are then drawn on top.
    painter.drawPixmap(dirty, cache.staticLayer,
                       QRectF(QPointF(dirty.topLeft()) * dpr, QSizeF(dirty.size()) * dpr));

    const QRectF area = QRectF(dirty).adjusted(-1, -1, 1, 1);
    const Regions &r = m_regions;
    if (r.timecode.intersects(area))
        paintTimecode(painter, r.timecode);
    if (r.meter.intersects(area))
        paintMeter(painter, r.meter);
    if (r.indicators.intersects(area)) {
        const QChar sep(0x1);
        // The key has to contain everything that paintIndicators() reads, or an old picture would
        // be shown. REC lit gives 1 and AUTO 2, so both give 3; a dark blink phase shares its
        // picture with not recording. The separator keeps texts such as "ab" and "c" apart from
        // "a" and "bc".
        const QString key = QString::number(int(m_recording && m_blinkPhase) |
                                            int(m_autoMode) << 1 | int(m_triggerEnabled) << 2 |
                                            int(m_triggerActive) << 3 | int(clipLit()) << 4) +
                            sep + m_codecText + sep + m_sourceText;
        auto found = std::find_if(cache.indicators.begin(), cache.indicators.end(),
                                  [&key](const RegionPicture &e) { return e.key == key; });
        if (found == cache.indicators.end()) {
            // At the limit the picture painted longest ago goes. Finding a picture does not move
            // it forward.
            if (cache.indicators.size() >= kIndicatorPictures)
                cache.indicators.pop_back();
            cache.indicators.push_front(
                renderRegion(cache.staticLayer, cache.dpr, key, r.indicators,
                             [this](QPainter &p) { paintIndicators(p, m_regions.indicators); }));
            found = cache.indicators.begin();
        }
        painter.drawPixmap(found->pos, found->pixmap);
    }
    if (r.schedule.intersects(area)) {
        const QDateTime now = m_timing.wallClock();
        const int day = now.date().dayOfWeek() - 1;
        // The hour within the week plus today's 24 marks: Wednesday at 14 gives 2 * 24 + 14 = 62.
        // Changes to other days leave the key, and so the picture, as they are.
        QString key = QString::number(day * 24 + now.time().hour()) + QLatin1Char(':');
        for (int h = 0; h < 24; ++h)
            key += m_schedule.isMarked(day, h) ? QLatin1Char('1') : QLatin1Char('0');
        if (cache.strip.key != key || cache.strip.pixmap.isNull()) {
            // The last hour label is centred on the strip's right end.
            cache.strip = renderRegion(
                cache.staticLayer, cache.dpr, key, r.schedule,
                [this](QPainter &p) { paintScheduleStrip(p, m_regions.schedule); }, 12);
        }
        painter.drawPixmap(cache.strip.pos, cache.strip.pixmap);
    }
    if (r.footer.intersects(area)) {
        const QString key = m_diskText + QChar(0x1) + m_fileText;
        if (cache.footer.key != key || cache.footer.pixmap.isNull()) {
            cache.footer = renderRegion(cache.staticLayer, cache.dpr, key, r.footer,
                                        [this](QPainter &p) { paintFooter(p, m_regions.footer); });
        }
        painter.drawPixmap(cache.footer.pos, cache.footer.pixmap);
    }
}

void VfdPanel::paintBackground(QPainter &painter, const QRectF &r) const
{
    QPainterPath path;
    // Drawn inside a one-pixel inset with rounded corners; what lies outside keeps the window
    // colour that paintEvent() filled in first.
    path.addRoundedRect(r.adjusted(1, 1, -1, -1), 6, 6);
    painter.save();
    painter.fillPath(path, Vfd::Background);

    QLinearGradient sheen(r.topLeft(), r.bottomLeft());
    sheen.setColorAt(0, QColor(255, 255, 255, 16));
    sheen.setColorAt(0.35, QColor(255, 255, 255, 4));
    sheen.setColorAt(1, QColor(0, 0, 0, 0));
    painter.fillPath(path, sheen);

    // Clear up to 55% of its radius, then darker towards the rim. In a panel 620 wide the radius
    // is 434, so 310 sideways from the centre is 0.714 of it and gets an alpha of about 47.
    QRadialGradient vignette(QPointF(r.x() + 0.5 * r.width(), r.y() + 0.55 * r.height()),
                             0.7 * std::max(r.width(), r.height()));
    vignette.setColorAt(0.55, QColor(0, 0, 0, 0));
    vignette.setColorAt(1, QColor(0, 0, 0, 130));
    painter.fillPath(path, vignette);

    painter.setPen(QPen(kFrame, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(path);
    painter.restore();
}

// Holds what does not depend on the recorder's state: captions, channel letters and the unlit
// meter. Anything added here that can change needs a reset of m_cache to become visible.
void VfdPanel::paintStaticLayer(QPainter &painter) const
{
    painter.save();
    const QFont caption = Vfd::captionFont(8, true);
    painter.setFont(caption);

    const QRectF &t = m_regions.timecode;
    Vfd::drawGlowText(painter, QRectF(t.x(), t.y(), t.width(), 10),
                      Qt::AlignLeft | Qt::AlignVCenter, tr("ELAPSED"), Vfd::CyanDim.lighter(190));

    const QRectF &m = m_regions.meter;
    const QRectF head(m.x(), m.y(), m.width(), 10);
    painter.setPen(Vfd::WhiteDim.lighter(210));
    painter.drawText(head, Qt::AlignLeft | Qt::AlignVCenter, tr("PEAK LEVEL METER"));
    painter.drawText(head, Qt::AlignRight | Qt::AlignVCenter, tr("dBFS"));
    painter.setPen(Vfd::White);
    painter.drawText(QRectF(m.x(), m.y() + 12, 10, 9), Qt::AlignRight | Qt::AlignVCenter,
                     QStringLiteral("L"));
    painter.drawText(QRectF(m.x(), m.y() + 33, 10, 9), Qt::AlignRight | Qt::AlignVCenter,
                     QStringLiteral("R"));

    // Every meter segment dim; the live rows paint only what differs from this.
    painter.setPen(Qt::NoPen);
    for (const QRectF &row : {leftRow(m), rightRow(m)}) {
        const double s = segmentWidth(row);
        for (int i = 0; i < kMeterSegments; ++i) {
            painter.setBrush(bandFor(i).dim);
            painter.drawRect(segmentRect(row, s, i));
        }
    }
    painter.restore();
}

void VfdPanel::paintScaleLabels(QPainter &painter, const QRectF &r) const
{
    painter.save();
    const QFont font = Vfd::captionFont(7, false);
    painter.setFont(font);
    const QFontMetricsF fm(font);
    for (int i = 0; i < kScaleCount; ++i) {
        const QString label = QString::fromUtf8(kScaleLabels[i]);
        // The same even spacing as in dbToPosition(), so a label stands where the bar ends at that
        // level. Changing one without the other would make the scale read wrong.
        const double x = r.x() + 13 + double(i) / (kScaleCount - 1) * (r.width() - 13);
        const double w = fm.horizontalAdvance(label) + 4;
        // The labels -1 and 0 are red, in step with the red segments that begin at the -1 dB
        // position.
        painter.setPen(kScaleTicks[i] >= -1 ? Vfd::Red : Vfd::WhiteDim.lighter(230));
        painter.drawText(QRectF(x - w / 2, r.y() + 22, w, 10), Qt::AlignCenter, label);
    }
    painter.restore();
}

void VfdPanel::paintTimecode(QPainter &painter, const QRectF &r) const
{
    const qint64 ms = m_elapsedMs;
    // Hours are padded with a blank and not wrapped at a day: 3725000 ms gives " 1:02:05", and
    // hours from 100 on simply add a digit.
    const QString text = QStringLiteral("%1:%2:%3")
                             .arg(ms / 3600000, 2, 10, QLatin1Char(' '))
                             .arg((ms / 60000) % 60, 2, 10, QLatin1Char('0'))
                             .arg((ms / 1000) % 60, 2, 10, QLatin1Char('0'));
    // A recording that runs for months needs more hour digits than the region holds: they
    // shrink to fit (bottom edge kept) instead of running off the panel and out of the area
    // that the time code repaints.
    double h = r.height() - 12;
    const double natural = Vfd::sevenSegmentWidth(text, h);
    // The width grows in proportion to the height, so one scaling fits exactly. With four hour
    // digits the text needs 247.8 at height 42; in a region 232 wide the height becomes about
    // 39.3.
    if (natural > r.width())
        h *= r.width() / natural;
    const QRectF box(r.x(), r.bottom() - h, r.width(), h);
    const QColor on = m_recording ? Vfd::Amber : Vfd::Cyan;
    const QColor off = m_recording ? Vfd::AmberDim : Vfd::CyanDim;

    // Cell by cell, each into its own place: the same picture as one drawSevenSegment call
    // over the whole text (the shear pivots on the bottom edge), but each glowing digit is
    // painted once per place and colour and blitted afterwards.
    double x = box.right() - Vfd::sevenSegmentWidth(text, h);
    auto &digits = m_cache->digits;
    if (m_cache->digitHeight != h) {
        digits.clear();
        m_cache->digitHeight = h;
    }
    for (const QChar c : text) {
        const double cell = Vfd::sevenSegmentWidth(QString(c), h);
        if (c != u' ') {
            // The character fills bits 0 to 15, the recording colour bit 16, and x in 1/256 units
            // the rest. The position matters because a picture is made for its exact place on the
            // pixel grid.
            const quint64 key = quint64(c.unicode()) | quint64(m_recording) << 16 |
                                quint64(std::llround(x * 256)) << 17;
            auto found = digits.find(key);
            if (found == digits.end()) {
                // A simple bound for the table: it is emptied as a whole, and the digits in use
                // are painted again as they come up.
                if (digits.size() >= kDigitSprites)
                    digits.clear();
                const QRectF cellBox(x, box.y(), cell, h);
                const QRectF bounds = cellBox.adjusted(-4, -4, 4 + kLean * h, 4);
                found = digits.insert(key, makeSprite(bounds, m_cache->dpr, [&](QPainter &p) {
                                          Vfd::drawSevenSegment(p, cellBox, QString(c), on, off,
                                                                kSkewDegrees);
                                      }));
            }
            painter.drawPixmap(found->pos, found->pixmap);
        }
        // Has to equal kGap in vfd.cpp. The starting x comes from sevenSegmentWidth(), which
        // counts that gap, so another value here would push the last digit away from the right
        // edge.
        x += cell + 0.1 * h;
    }
}

void VfdPanel::paintMeter(QPainter &painter, const QRectF &r) const
{
    paintMeterRow(painter, leftRow(r), m_peakLeft, m_holdLeft);
    paintMeterRow(painter, rightRow(r), m_peakRight, m_holdRight);
    painter.drawPixmap(m_cache->scaleLabels.pos, m_cache->scaleLabels.pixmap);
}

void VfdPanel::paintMeterRow(QPainter &painter, const QRectF &row, double level, double hold) const
{
    // The static layer holds every segment dim. The lit run and the hold marker are
    // pre-painted glowing pictures; a dim segment right of either is filled again so that
    // it covers their glow, as it would when all segments are painted in order.
    Cache &cache = *m_cache;
    const int rowIndex = row.y() > leftRow(m_regions.meter).y() ? 1 : 0;
    const double s = segmentWidth(row);
    const int lit = litSegments(level);
    const int holdAt = holdIndex(hold);
    const auto refillDim = [&](int i) {
        painter.save();
        painter.setPen(Qt::NoPen);
        painter.setBrush(bandFor(i).dim);
        painter.drawRect(segmentRect(row, s, i));
        painter.restore();
    };

    if (lit > 0) {
        // The picture is chosen by the number of lit segments alone, so each length is painted
        // once per row and then copied. Entry 0 stays unused.
        Sprite &run = cache.runs[rowIndex][lit];
        if (run.pixmap.isNull()) {
            const QRectF bounds =
                segmentRect(row, s, 0).united(segmentRect(row, s, lit - 1)).adjusted(-3, -3, 3, 3);
            run = makeSprite(bounds, cache.dpr, [&](QPainter &pp) {
                for (int i = 0; i < lit; ++i)
                    Vfd::fillGlow(pp, rectPath(segmentRect(row, s, i)), bandFor(i).bright, 2.0);
            });
        }
        painter.drawPixmap(run.pos, run.pixmap);
        // When the marker stands right at the end of the run, it is about to cover this segment,
        // so the dim refill is left out.
        if (lit < kMeterSegments && holdAt != lit)
            refillDim(lit);
    }
    // A marker inside the lit run is not drawn. The test also rules out -1, since lit is at least
    // 0, and a full bar, where lit is 28 and the last index 27.
    if (holdAt >= lit) {
        Sprite &marker = cache.holds[rowIndex][holdAt];
        if (marker.pixmap.isNull()) {
            const QRectF seg = segmentRect(row, s, holdAt);
            marker = makeSprite(seg.adjusted(-3, -3, 3, 3), cache.dpr, [&](QPainter &pp) {
                Vfd::fillGlow(pp, rectPath(seg), bandFor(holdAt).bright.darker(130), 1.5);
            });
        }
        painter.drawPixmap(marker.pos, marker.pixmap);
        if (holdAt + 1 < kMeterSegments)
            refillDim(holdAt + 1);
    }
}

void VfdPanel::paintIndicators(QPainter &painter, const QRectF &r) const
{
    painter.save();
    const QFont font = Vfd::captionFont(9, true);
    painter.setFont(font);
    const QFontMetricsF fm(font);
    double x = r.x();

    // Draws one lamp at x and moves x past it, so the calls below set the order from left to
    // right. When TRIG is left out, the lamps after it move up.
    const auto lamp = [&](const QString &text, bool lit, const QColor &color) {
        const QRectF box(x, r.y(), fm.horizontalAdvance(text) + kLampPadding, r.height());
        QPainterPath path;
        path.addRoundedRect(box, 3, 3);
        if (lit) {
            QColor fill = color;
            fill.setAlpha(40);
            painter.fillPath(path, fill);
            painter.strokePath(path, QPen(color, 1));
            Vfd::drawGlowText(painter, box, Qt::AlignCenter, text, color);
        } else {
            painter.strokePath(path, QPen(kLampOffFrame, 1));
            painter.setPen(kLampOffText);
            painter.drawText(box, Qt::AlignCenter, text);
        }
        x = box.right() + kLampSpacing;
    };

    lamp(tr("REC"), m_recording && m_blinkPhase, Vfd::Red);
    lamp(tr("AUTO"), m_autoMode, Vfd::Amber);
    if (m_triggerEnabled)
        lamp(tr("TRIG"), m_triggerActive, Vfd::Amber);
    lamp(tr("CLIP"), clipLit(), Vfd::Red);
    lamp(m_codecText.isEmpty() ? tr("NO CODEC") : m_codecText.toUpper(), true, Vfd::Cyan);

    // x is now past the last lamp and its spacing. The source text gets what remains and is left
    // out when 40 or less is left, where just a few letters would fit.
    const double space = r.x() + r.width() - x;
    if (space > kMinTextSpace) {
        const QFont label = Vfd::labelFont(10);
        painter.setFont(label);
        const QString text =
            QFontMetricsF(label).elidedText(m_sourceText.toUpper(), Qt::ElideRight, space - 6);
        Vfd::drawGlowText(painter, QRectF(x, r.y(), space, r.height()),
                          Qt::AlignRight | Qt::AlignVCenter, text, Vfd::Cyan.darker(115));
    }
    painter.restore();
}

void VfdPanel::paintScheduleStrip(QPainter &painter, const QRectF &r) const
{
    painter.save();
    const QFont caption = Vfd::captionFont(8, true);
    painter.setFont(caption);
    const QString today = tr("TODAY");
    const double a = QFontMetricsF(caption).horizontalAdvance(today) + 8;
    // The lower 7 is kept for the hour labels, which leaves cells 13 high.
    const double cellHeight = r.height() - 7;
    painter.setPen(Vfd::CyanDim.lighter(190));
    painter.drawText(QRectF(r.x(), r.y(), a, cellHeight), Qt::AlignLeft | Qt::AlignVCenter, today);

    const QDateTime now = m_timing.wallClock();
    const int day = now.date().dayOfWeek() - 1;
    const int hour = now.time().hour();
    // 24 cells and 23 gaps share the width after the caption. With a region of 592 and a caption
    // share of 50, a cell is (592 - 50 - 36.8) / 24 = 21.05 wide.
    const double c = (r.width() - a - 23 * kMeterGap) / 24;
    const double pitch = c + kMeterGap;
    for (int i = 0; i < 24; ++i) {
        const QRectF cell(r.x() + a + i * pitch, r.y(), c, cellHeight);
        if (m_schedule.isMarked(day, i)) {
            Vfd::fillGlow(painter, rectPath(cell), i == hour ? Vfd::Cyan : Vfd::Cyan.darker(150),
                          1.6);
        } else {
            painter.setPen(Qt::NoPen);
            painter.setBrush(Vfd::CyanDim);
            painter.drawRect(cell);
        }
        // The current hour gets its frame whether or not it is marked.
        if (i == hour) {
            painter.setPen(QPen(Vfd::Amber, 1));
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(cell.adjusted(-1, -1, 1, 1));
        }
    }

    painter.setFont(Vfd::captionFont(7, false));
    painter.setPen(kHourLabel);
    // Runs to 24 so that the strip's end is labelled too, and the remainder turns that label into
    // 00. Each label is centred on the left edge of its hour's cell; the last one reaches about
    // 10.6 past the region, which the margin of 12 given to renderRegion() takes in.
    for (int h = 0; h <= 24; h += 6) {
        const double cx = r.x() + a + h * pitch;
        painter.drawText(QRectF(cx - 9, r.y() + r.height() - 6, 18, 8), Qt::AlignCenter,
                         QStringLiteral("%1").arg(h % 24, 2, 10, QLatin1Char('0')));
    }
    painter.restore();
}

QString VfdPanel::diskCaption() const
{
    // The text is upper-cased by the rules of the default locale. An empty text gives no caption
    // at all, not a bare DISK.
    return m_diskText.isEmpty() ? QString() : tr("DISK %1").arg(QLocale().toUpper(m_diskText));
}

void VfdPanel::paintFooter(QPainter &painter, const QRectF &r) const
{
    painter.save();
    const QFont font = Vfd::labelFont(10);
    painter.setFont(font);
    const QFontMetricsF fm(font);
    const QString disk = diskCaption();
    Vfd::drawGlowText(painter, r, Qt::AlignLeft | Qt::AlignVCenter, disk, Vfd::Amber.darker(125));

    if (!m_fileText.isEmpty()) {
        const double used = fm.horizontalAdvance(disk) + 14;
        // The file text gets what the disk caption leaves, less a gap of 14, so the two cannot
        // overlap.
        const QRectF rest(r.x() + used, r.y(), r.width() - used, r.height());
        if (rest.width() > kMinTextSpace) {
            // Elided on the left, so the end of a long path, with the file's name, stays readable.
            Vfd::drawGlowText(painter, rest, Qt::AlignRight | Qt::AlignVCenter,
                              fm.elidedText(m_fileText, Qt::ElideLeft, rest.width()),
                              Vfd::Cyan.darker(125));
        }
    }
    painter.restore();
}
