/*
 * Draws one day as a band of coloured segments above a loudness curve, with an hour axis and a
 * legend, and turns mouse positions back into times. setTimeline() stores the day and asks for a
 * repaint. Painting, tooltips and clicks then work from that copy, with xOf() mapping time to
 * pixels and timeAt() mapping back. groupOf() reduces a segment to the group that decides its
 * colour and legend text. The clock passed in tells whether the day is today, which controls the
 * minute timer and the line marking the present.
 */
#include "ui/daytimelinewidget.h"

#include <QHelpEvent>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolTip>

#include <cmath>

namespace {

// Pixel sizes stacked from the top: the band covers rows 4 to 29, the curve 34 to 81, and the
// legend starts at 100. The rectangle helpers below derive everything from these, so painting and
// hit testing move together when one changes.
constexpr int kMargin = 8;
constexpr int kBandTop = 4;
constexpr int kBandHeight = 26;
constexpr int kCurveGap = 4;
constexpr int kCurveHeight = 48;
constexpr int kAxisHeight = 16;
constexpr int kLegendRow = 18;
// The curve's scale: quiet at the bottom, loud at the top.
constexpr double kCurveLow = -50.0;
constexpr double kCurveHigh = -5.0;

// Gaps that say much the same to an operator share a colour.
enum class Group {
    Recorded,
    SilenceFilled,
    Schedule,
    Stopped,
    Idle,
    Error,
    NotRunning,
    Clock,
    None
};

// The kind decides first; the reason matters only for what is neither recorded nor filled with
// silence. The switch has no default, so a compiler can warn when a new reason is not handled. A
// reason without a group of its own ends as None.
Group groupOf(CoverageSegment::Kind kind, GapReason reason)
{
    if (kind == CoverageSegment::Kind::Recorded)
        return Group::Recorded;
    if (kind == CoverageSegment::Kind::SilenceFilled)
        return Group::SilenceFilled;
    switch (reason) {
    case GapReason::Schedule:
        return Group::Schedule;
    case GapReason::Trigger:
    case GapReason::Operator:
        return Group::Stopped;
    case GapReason::Shutdown:
    case GapReason::NotRecording:
        return Group::Idle;
    case GapReason::CaptureError:
    case GapReason::EncoderError:
        return Group::Error;
    case GapReason::NotRunning:
        return Group::NotRunning;
    case GapReason::ClockStep:
        return Group::Clock;
    case GapReason::None:
    case GapReason::NoRecord:
        break;
    }
    return Group::None;
}

// None gets the tone that paintEvent() also lays under the whole band, so a gap without a record
// looks the same as time that no segment covers.
QColor colourOfGroup(Group g, bool dark)
{
    // Calm, well apart in hue; the dark set a little deeper so it does not glare.
    switch (g) {
    case Group::Recorded:
        return dark ? QColor(72, 140, 98) : QColor(96, 170, 120);
    case Group::SilenceFilled:
        return dark ? QColor(176, 150, 70) : QColor(222, 192, 104);
    case Group::Schedule:
        return dark ? QColor(92, 116, 142) : QColor(160, 182, 206);
    case Group::Stopped:
        return dark ? QColor(124, 104, 150) : QColor(186, 170, 212);
    case Group::Idle:
        return dark ? QColor(84, 88, 94) : QColor(206, 210, 214);
    case Group::Error:
        return dark ? QColor(180, 84, 76) : QColor(214, 108, 96);
    case Group::NotRunning:
        return dark ? QColor(186, 124, 66) : QColor(232, 160, 96);
    case Group::Clock:
        return dark ? QColor(70, 146, 144) : QColor(112, 186, 182);
    case Group::None:
        break;
    }
    return dark ? QColor(50, 53, 57) : QColor(238, 240, 242);
}

QColor curveColour(bool dark)
{
    return dark ? QColor(150, 200, 235) : QColor(40, 90, 140);
}
QColor silenceColour(bool dark)
{
    return dark ? QColor(140, 150, 170) : QColor(110, 120, 140);
}
QColor overloadColour(bool dark)
{
    return dark ? QColor(255, 110, 100) : QColor(200, 40, 30);
}

QString timeText(const QDateTime &t)
{
    return QLocale().toString(t.time(), QStringLiteral("HH:mm:ss"));
}

} // namespace

DayTimelineWidget::DayTimelineWidget(QWidget *parent, Clock clock)
    : QWidget(parent), m_clock(std::move(clock))
{
    setMouseTracking(true);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // The repaint moves the line that marks the present. The timer is set up here but started only
    // by setTimeline().
    m_minute.setInterval(60 * 1000);
    connect(&m_minute, &QTimer::timeout, this, qOverload<>(&QWidget::update));
}

void DayTimelineWidget::setTimeline(const DayTimeline &timeline)
{
    m_timeline = timeline;
    const QDateTime now = m_clock();
    // The end is exclusive, so midnight belongs to the next day. This is evaluated only when a
    // timeline is set: the timer goes on past the day's end, and paintEvent() then leaves the line
    // out by its own test.
    const bool today = timeline.isValid() && now >= timeline.dayStart() && now < timeline.dayEnd();
    if (today)
        m_minute.start();
    else
        m_minute.stop();
    updateGeometry();
    update();
}

bool DayTimelineWidget::dark() const
{
    // Lightness runs from 0 to 255, so this splits it in the middle. It is read from the palette
    // at each call, so a changed theme takes effect at the next paint.
    return palette().color(QPalette::Window).lightness() < 128;
}

QColor DayTimelineWidget::colourOf(CoverageSegment::Kind kind, GapReason reason) const
{
    return colourOfGroup(groupOf(kind, reason), dark());
}

// Reasons that share a group share a text: Trigger and Operator both give "Stopped". The tooltip
// names the exact reason of a gap through CoverageLedger::reasonText() instead.
QString DayTimelineWidget::groupText(CoverageSegment::Kind kind, GapReason reason) const
{
    switch (groupOf(kind, reason)) {
    case Group::Recorded:
        return tr("Recorded");
    case Group::SilenceFilled:
        return tr("Stream out (silence)");
    case Group::Schedule:
        return tr("Schedule");
    case Group::Stopped:
        return tr("Stopped");
    case Group::Idle:
        return tr("Not recording");
    case Group::Error:
        return tr("Error");
    case Group::NotRunning:
        return tr("Program not running");
    case Group::Clock:
        return tr("Clock set forward");
    case Group::None:
        break;
    }
    return tr("No record");
}

QRect DayTimelineWidget::bandRect() const
{
    // At least one pixel wide even when the widget is narrower than its margins, because timeAt()
    // divides by this width.
    return QRect(kMargin, kBandTop, qMax(1, width() - 2 * kMargin), kBandHeight);
}

QRect DayTimelineWidget::curveRect() const
{
    const QRect band = bandRect();
    // QRect::bottom() is the last row inside the rectangle, hence the + 1 to get to the first row
    // below it.
    return QRect(band.left(), band.bottom() + 1 + kCurveGap, band.width(), kCurveHeight);
}

int DayTimelineWidget::legendTop() const
{
    return curveRect().bottom() + 1 + kAxisHeight + 2;
}

// Scales by the distance between the day's two ends, not by a fixed 24 hours, so a day of 23 or 25
// hours also fills the band. In a band 720 pixels wide, 06:00 of a 24-hour day gives f = 0.25 and
// lands 180 pixels from the left edge. Times outside the day are clamped to its ends; the end
// itself gives the first pixel to the right of the band.
int DayTimelineWidget::xOf(const QDateTime &time) const
{
    if (!m_timeline.isValid())
        return bandRect().left();
    const QRect band = bandRect();
    const double dayMs = double(m_timeline.dayStart().msecsTo(m_timeline.dayEnd()));
    const double f = qBound(0.0, double(m_timeline.dayStart().msecsTo(time)) / dayMs, 1.0);
    return band.left() + int(std::floor(f * band.width()));
}

QDateTime DayTimelineWidget::timeAt(int x) const
{
    if (!m_timeline.isValid())
        return QDateTime();
    const QRect band = bandRect();
    const double f = qBound(0.0, double(x - band.left()) / band.width(), 1.0);
    // The result is capped one second before the day's end, since f = 1.0 would otherwise give a
    // moment that belongs to the next day. In a 720-pixel band over 24 hours one pixel stands for
    // 120 seconds.
    const qint64 dayMs = m_timeline.dayStart().msecsTo(m_timeline.dayEnd());
    // To the second: finer than a pixel, and what the operator reads back.
    const qint64 ms = qMin(dayMs - 1000, qint64(std::llround(f * dayMs / 1000.0)) * 1000);
    return m_timeline.dayStart().addMSecs(ms);
}

// An empty string means no tip. The sensitive area runs from the top of the band to the foot of
// the curve, including the space between them.
QString DayTimelineWidget::toolTipAt(const QPoint &pos) const
{
    if (!m_timeline.isValid() || pos.y() < bandRect().top() || pos.y() > curveRect().bottom() ||
        pos.x() < bandRect().left() || pos.x() > bandRect().right())
        return QString();
    const QDateTime t = timeAt(pos.x());
    const DayTimelineSegment *s = m_timeline.segmentAt(t);
    if (!s)
        return QString();
    QStringList lines;
    // A segment that reaches the day's end is shown as ending at 24:00, because midnight's own
    // time of day would read as the start of the day.
    lines << tr("%1 (%2 to %3)")
                 .arg(timeText(t), timeText(s->from),
                      s->to >= m_timeline.dayEnd() ? QStringLiteral("24:00") : timeText(s->to));
    if (s->kind == CoverageSegment::Kind::Gap) {
        lines << CoverageLedger::reasonText(s->reason);
        if (!s->text.isEmpty())
            lines << s->text;
    } else {
        lines << s->file;
        if (s->kind == CoverageSegment::Kind::SilenceFilled)
            lines << groupText(s->kind, s->reason) +
                         (s->text.isEmpty() ? QString() : QStringLiteral(": ") + s->text);
        // Integrated loudness can be minus infinity, for instance for digital silence; the line is
        // then left out.
        if (s->hasLoudness && std::isfinite(s->integratedLufs))
            lines << tr("Integrated loudness: %1 LUFS")
                         .arg(QLocale().toString(s->integratedLufs, 'f', 1));
    }
    for (const DayEpisode &e : m_timeline.episodes()) {
        // An episode is often narrower than a pixel: a few pixels either side count.
        const int x0 = xOf(e.from) - 2;
        // An episode that lies within pixel 300 thus answers from 298 to 302.
        const int x1 = xOf(e.to) + 2;
        if (pos.x() < x0 || pos.x() > x1)
            continue;
        // There is no break after a match, so a silence and an overload close together both get
        // their line.
        lines << (e.kind == DayEpisode::Kind::Silence ? tr("Silence %1 to %2")
                                                      : tr("Overload %1 to %2"))
                     .arg(timeText(e.from), timeText(e.to));
    }
    return lines.join(QLatin1Char('\n'));
}

// Recorded is listed even when the day has none. The other groups follow in the order in which the
// day first shows them, each once, and the three marks of the curve close the list.
QList<DayTimelineWidget::LegendEntry> DayTimelineWidget::legend() const
{
    const bool d = dark();
    QList<LegendEntry> entries;
    QList<Group> seen;
    const auto add = [&](CoverageSegment::Kind kind, GapReason reason) {
        const Group g = groupOf(kind, reason);
        if (seen.contains(g))
            return;
        seen.append(g);
        entries.append({colourOfGroup(g, d), groupText(kind, reason), 0});
    };
    add(CoverageSegment::Kind::Recorded, GapReason::None);
    for (const DayTimelineSegment &s : m_timeline.segments())
        add(s.kind, s.reason);
    // The last value is the style that paintEvent() switches on: 0 is a filled box, 1 a line, 2 a
    // bar at the foot and 3 a tick. A new style needs a case there, or it is drawn as a tick.
    entries.append({curveColour(d), tr("Loudness"), 1});
    entries.append({silenceColour(d), tr("Silence"), 2});
    entries.append({overloadColour(d), tr("Overload"), 3});
    return entries;
}

QSize DayTimelineWidget::sizeHint() const
{
    // Leaves room for two legend rows: 100 + 2 * 18 + 2 = 138 pixels. The minimum has the same
    // height, in keeping with the fixed vertical policy.
    return QSize(720, legendTop() + 2 * kLegendRow + 2);
}

QSize DayTimelineWidget::minimumSizeHint() const
{
    return QSize(240, legendTop() + 2 * kLegendRow + 2);
}

bool DayTimelineWidget::event(QEvent *event)
{
    // The text depends on the position, so it is built when Qt asks for it rather than set once
    // with setToolTip().
    if (event->type() == QEvent::ToolTip) {
        auto *help = static_cast<QHelpEvent *>(event);
        const QString text = toolTipAt(help->pos());
        if (text.isEmpty()) {
            // Removes a tip that is still showing from an earlier position.
            QToolTip::hideText();
            event->ignore();
        } else {
            QToolTip::showText(help->globalPos(), text, this);
        }
        return true;
    }
    return QWidget::event(event);
}

void DayTimelineWidget::mousePressEvent(QMouseEvent *event)
{
    // Other buttons, and clicks without a valid day, go to the base class, which ignores them so
    // that the parent can have them.
    if (event->button() != Qt::LeftButton || !m_timeline.isValid()) {
        QWidget::mousePressEvent(event);
        return;
    }
    const QPoint p = event->position().toPoint();
    if (p.y() > curveRect().bottom() || p.x() < bandRect().left() || p.x() > bandRect().right())
        return;
    emit momentClicked(timeAt(p.x()));
}

// Paints from back to front, so the order matters: segments, episodes, curve, hour grid, present
// time, legend. Without a valid timeline the empty band, the axis and the legend are still drawn.
void DayTimelineWidget::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const bool d = dark();
    const QPalette pal = palette();
    const QRect band = bandRect();
    const QRect curve = curveRect();
    p.fillRect(rect(), pal.color(QPalette::Window));
    p.fillRect(band, colourOfGroup(Group::None, d));
    p.fillRect(curve, pal.color(QPalette::Base));

    if (m_timeline.isValid()) {
        // Segments, each at least a pixel wide so that a short gap is still seen.
        for (const DayTimelineSegment &s : m_timeline.segments()) {
            const int x0 = xOf(s.from);
            const int x1 = s.to >= m_timeline.dayEnd() ? band.right() + 1 : xOf(s.to);
            p.fillRect(QRect(x0, band.top(), qMax(1, x1 - x0), band.height()),
                       colourOf(s.kind, s.reason));
        }

        // Silences along the foot of the curve, overloads as ticks from its top.
        for (const DayEpisode &e : m_timeline.episodes()) {
            const int x0 = xOf(e.from);
            // At least 3 pixels, so that an episode of a few seconds remains visible.
            const int w = qMax(3, xOf(e.to) - x0);
            if (e.kind == DayEpisode::Kind::Silence)
                p.fillRect(QRect(x0, curve.bottom() - 5, w, 6), silenceColour(d));
            else
                p.fillRect(QRect(x0, curve.top(), w, 10), overloadColour(d));
        }

        // The curve: a break wherever marks are further apart than a minute (a gap).
        p.setRenderHint(QPainter::Antialiasing, true);
        QPainterPath path;
        QDateTime last;
        for (const DayLoudnessPoint &pt : m_timeline.loudness()) {
            // Maps the scale to 0 to 1 and clamps what lies outside. -27.5 LUFS gives 22.5 / 45 =
            // 0.5, which is 23 of the 46 usable pixels above the foot.
            const double f = qBound(0.0, (pt.lufs - kCurveLow) / (kCurveHigh - kCurveLow), 1.0);
            const QPointF at(xOf(pt.time), curve.bottom() - f * (curve.height() - 2));
            if (!last.isValid() || last.msecsTo(pt.time) > 60 * 1000)
                path.moveTo(at);
            else
                path.lineTo(at);
            last = pt.time;
        }
        p.setPen(QPen(curveColour(d), 1.4));
        p.setBrush(Qt::NoBrush);
        p.drawPath(path);
        // Switched off again so that the straight lines and boxes below stay crisp.
        p.setRenderHint(QPainter::Antialiasing, false);
    }

    // Hours: a tick each, a label every hour where they have room, else every third or sixth.
    QColor grid = pal.color(QPalette::WindowText);
    grid.setAlpha(70);
    QColor label = pal.color(QPalette::WindowText);
    QFont small = font();
    small.setPointSizeF(small.pointSizeF() * 0.85);
    p.setFont(small);
    const QFontMetrics fm(small);
    const int room = fm.horizontalAdvance(QStringLiteral("00:00")) + 16;
    const int hourWidth = band.width() / 24;
    // Suppose a label needs 50 pixels. A band of 1224 gives 51 per hour and a label each hour; 704
    // gives 29, and 3 * 29 = 87 is enough for every third; 224 gives 9, so every sixth is
    // labelled.
    const int labelEvery = hourWidth >= room ? 1 : hourWidth * 3 >= room ? 3 : 6;
    // Runs to 24 to draw a line at the closing edge as well, which gets no label.
    for (int h = 0; h <= 24; ++h) {
        const int x = band.left() + int(std::floor(h / 24.0 * band.width()));
        p.setPen(grid);
        p.drawLine(x, curve.top(), x, curve.bottom() + 3);
        if (h % labelEvery == 0 && h < 24) {
            p.setPen(label);
            const QString text = QStringLiteral("%1:00").arg(h, 2, 10, QLatin1Char('0'));
            // The first label starts at its tick, so that it is not cut at the edge.
            const QRect box = h == 0 ? QRect(x, curve.bottom() + 2, 40, kAxisHeight)
                                     : QRect(x - 20, curve.bottom() + 2, 40, kAxisHeight);
            p.drawText(box, (h == 0 ? Qt::AlignLeft : Qt::AlignHCenter) | Qt::AlignVCenter, text);
        }
    }
    p.setPen(grid);
    p.setBrush(Qt::NoBrush);
    // With a one-pixel pen drawRect() reaches one pixel beyond the rectangle's width and height,
    // so both frames are shrunk by one to stay inside.
    p.drawRect(band.adjusted(0, 0, -1, -1));
    p.drawRect(curve.adjusted(0, 0, -1, -1));

    // Now.
    const QDateTime now = m_clock();
    if (m_timeline.isValid() && now >= m_timeline.dayStart() && now < m_timeline.dayEnd()) {
        const int x = xOf(now);
        p.setPen(QPen(pal.color(QPalette::Highlight), 2));
        p.drawLine(x, band.top() - 3, x, curve.bottom());
    }

    // The legend, wrapped.
    int x = band.left();
    int y = legendTop();
    for (const LegendEntry &e : legend()) {
        // A swatch of 16, a space of 4, the text, and 14 before the next entry.
        const int w = 16 + 4 + fm.horizontalAdvance(e.text) + 14;
        // Wraps only when the row already holds an entry, so one wider than the band does not
        // leave an empty row above it.
        if (x + w > band.right() && x > band.left()) {
            x = band.left();
            y += kLegendRow;
        }
        const QRect swatch(x, y + 3, 16, 10);
        switch (e.style) {
        case 0:
            p.fillRect(swatch, e.colour);
            p.setPen(grid);
            p.drawRect(swatch.adjusted(0, 0, -1, -1));
            break;
        case 1:
            p.setPen(QPen(e.colour, 2));
            p.drawLine(swatch.left(), swatch.center().y() + 2, swatch.right(),
                       swatch.center().y() - 2);
            break;
        case 2:
            p.fillRect(QRect(swatch.left(), swatch.bottom() - 4, 16, 5), e.colour);
            break;
        default:
            p.fillRect(QRect(swatch.left() + 6, swatch.top(), 4, 10), e.colour);
            break;
        }
        // Set again for each entry, because styles 0 and 1 change the pen for their swatch.
        p.setPen(label);
        p.drawText(QRect(x + 20, y, w - 20, 16), Qt::AlignLeft | Qt::AlignVCenter, e.text);
        x += w;
    }
}
