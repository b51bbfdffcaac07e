#pragma once

#include <QColor>
#include <QDateTime>
#include <QTimer>
#include <QWidget>

#include "archive/daytimeline.h"
#include "core/clock.h"

// One day of the archive on one line: 24 hours of recordings and gaps coloured by reason with a
// legend beneath, the short-term loudness as a curve, silences and overloads marked, and the
// current time when the day is today. Hovering tells the file and its loudness or the gap's
// reason; a click gives the moment under the pointer. Colours follow the palette (light or
// dark). GUI thread only; the timeline is a copy held here.
class DayTimelineWidget : public QWidget
{
    Q_OBJECT

public:
    explicit DayTimelineWidget(QWidget *parent = nullptr, Clock clock = systemClock());

    void setTimeline(const DayTimeline &timeline);
    const DayTimeline &timeline() const { return m_timeline; }

    // Where the segments are drawn, and the curve beneath them.
    QRect bandRect() const;
    QRect curveRect() const;
    // The x of a moment of the day, and the moment at an x (clamped to the day).
    int xOf(const QDateTime &time) const;
    QDateTime timeAt(int x) const;
    // What hovering at pos shows; empty outside the band and the curve.
    QString toolTipAt(const QPoint &pos) const;
    // The colour a segment is drawn in, for the current palette.
    QColor colourOf(CoverageSegment::Kind kind, GapReason reason) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void momentClicked(const QDateTime &time);

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    struct LegendEntry
    {
        QColor colour;
        QString text;
        int style; // 0 box, 1 curve, 2 silence mark, 3 overload mark
    };
    QList<LegendEntry> legend() const;
    bool dark() const;
    QString groupText(CoverageSegment::Kind kind, GapReason reason) const;
    int legendTop() const;

    DayTimeline m_timeline;
    Clock m_clock;
    QTimer m_minute; // moves the current-time mark while the day is today
};
