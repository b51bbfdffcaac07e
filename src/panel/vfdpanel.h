#pragma once

#include <QRectF>
#include <QRegion>
#include <QString>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>

#include "core/clock.h"
#include "scheduling/schedule.h"

class QPainter;

// The front panel: elapsed time in seven-segment digits, a two-channel peak meter with
// hold markers, lamps (REC, AUTO, TRIG, CLIP, codec), the source name, today's schedule
// strip and a footer with disk and file texts. It only shows what the main window pushes
// in; one tick of at most 25 Hz animates the meter fall-back, the REC blink and the CLIP lamp,
// and paints what changed since the last frame, each part in its own region (static artwork
// is cached per size). The tick runs only while something would change: a bar or hold marker
// falling, the lamp due to blink or go out, a part waiting to be painted; never while the
// owner has set the panel inactive. While levels keep coming, a level due for a frame takes
// it and the tick timer stays quiet. The tick timer is a child of the panel.
// GUI thread only.
class VfdPanel : public QWidget
{
    Q_OBJECT

public:
    // Time sources; tests replace them to move time without waiting.
    struct Timing
    {
        // Today's date and hour for the schedule strip; empty = the system clock.
        Clock wallClock;
        // A monotonic millisecond count for the hold and CLIP ages; empty = a steady clock.
        std::function<qint64()> monotonicMs;
        // False leaves the tick timer stopped; the caller then drives tick(), decayTick() and
        // blinkTick(). Repaints are then requested at once, not gathered into frames.
        bool runTimers = true;
    };

    struct Regions
    {
        QRectF timecode;
        QRectF meter;
        QRectF indicators;
        QRectF schedule;
        QRectF footer;
    };

    // The fall-back rates are given per this step.
    static constexpr int kDecayIntervalMs = 50;
    static constexpr int kBlinkIntervalMs = 600;
    // One frame at most in this time (each repaint and each wake-up costs far more than the
    // values it shows); a little shorter than the level spacing, so that every level that
    // comes a few milliseconds early still takes a frame of its own.
    static constexpr int kFrameMs = 40;
    // The spacing of the levels the panel wants, each with the highest peaks since the last:
    // 20 Hz. The meter steps in whole segments and falls back in 50 ms steps, so faster levels
    // would not look smoother, only wake the program and the X server more often.
    static constexpr int kLevelIntervalMs = 50;
    // The latest level stands until a newer one comes or it is this old: the levels come in
    // the sound server's rounds, often some tens of ms late, and bars that fell back between
    // two equal levels would be painted down and up again for a steady tone.
    static constexpr int kLevelFreshMs = 150;
    static constexpr qint64 kHoldMs = 1300;
    static constexpr double kFloorDb = -40.0;

    explicit VfdPanel(QWidget *parent = nullptr);
    explicit VfdPanel(Timing timing, QWidget *parent = nullptr);
    ~VfdPanel() override;

    // Meter scale: -40 dBFS and below -> 0, 0 dBFS and above -> 1; nine equal spans.
    static double dbToPosition(double db);
    // The five regions for a widget of this width (the vertical layout is fixed).
    static Regions regionsForWidth(int width);

    Regions regions() const { return m_regions; }
    qint64 elapsedMs() const { return m_elapsedMs; }
    double peakLeft() const { return m_peakLeft; }
    double peakRight() const { return m_peakRight; }
    double holdLeft() const { return m_holdLeft; }
    double holdRight() const { return m_holdRight; }
    bool blinkPhase() const { return m_blinkPhase; }
    // The footer's disk text as painted ("DISK 7D 18H"); empty while none is set.
    QString diskCaption() const;

    // One frame at the current time: the fall-back since the last frame, the blink and CLIP
    // lamps when due, and the repaint of what changed (what the tick timer runs, or a level
    // that comes when a frame is due). A level given since the last frame is shown in this
    // frame before it falls back.
    void tick();
    // One 50 ms step of the fall-back, and one change of the REC blink, at once.
    void decayTick();
    void blinkTick();

    // Inactive while nobody can see the panel (window hidden, minimised or covered by the
    // system): the tick stops and the meter drops to rest; levels still given are taken.
    // Active again, the whole panel is repainted. Active by default.
    void setActive(bool active);
    bool isActive() const { return m_active; }
    bool isTicking() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

public slots:
    void setElapsedMs(qint64 ms);
    void setLevels(double left, double right);
    void setRecording(bool recording);
    void setAutoMode(bool on);
    void setSourceText(const QString &text);
    void setCodecText(const QString &text);
    void setDiskText(const QString &text);
    void setFileText(const QString &text);
    void setSchedule(const Schedule &schedule);
    void flashOverload();
    void setTriggerState(bool enabled, bool active);
    void resetLevels();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    struct Cache;

    void ensureLayout();
    qint64 nowMs() const;
    bool clipLit() const;

    void paintBackground(QPainter &painter, const QRectF &r) const;
    void paintTimecode(QPainter &painter, const QRectF &r) const;
    void paintMeter(QPainter &painter, const QRectF &r) const;
    void paintMeterRow(QPainter &painter, const QRectF &row, double level, double hold) const;
    void paintIndicators(QPainter &painter, const QRectF &r) const;
    void paintScheduleStrip(QPainter &painter, const QRectF &r) const;
    void paintFooter(QPainter &painter, const QRectF &r) const;
    // Parts of the cached artwork.
    void paintStaticLayer(QPainter &painter) const;
    void paintScaleLabels(QPainter &painter, const QRectF &r) const;

    int m_layoutWidth = -1;
    int m_layoutHeight = -1;
    Regions m_regions;

    qint64 m_elapsedMs = 0;
    // What the meter shows: lit segments and hold marker per row (-1: none).
    struct MeterState
    {
        int litLeft = 0;
        int holdLeft = -1;
        int litRight = 0;
        int holdRight = -1;
        bool operator==(const MeterState &o) const
        {
            return litLeft == o.litLeft && holdLeft == o.holdLeft && litRight == o.litRight &&
                   holdRight == o.holdRight;
        }
    };
    MeterState meterState() const;
    // Requests the meter's repaint if what it shows has changed.
    void updateMeter();
    // Lowers the bars by this many fall-back steps (not below the levels given since the last
    // frame) and the hold markers once their time is up.
    // keepFresh: bars stay up to the latest level while it is fresh (kLevelFreshMs).
    void fallBack(double steps, qint64 now, bool keepFresh);
    // At once without the tick timer, else with the next frame.
    void invalidate(const QRect &rect);
    // Starts the tick for the next moment something would change, or stops it.
    void scheduleTick();
    QRect meterRect() const;
    QRect timecodeRect() const;
    QRect indicatorsRect() const;

    MeterState m_meterShown;
    double m_peakLeft = kFloorDb;
    double m_peakRight = kFloorDb;
    double m_holdLeft = kFloorDb;
    double m_holdRight = kFloorDb;
    qint64 m_holdRaisedAt = 0;
    // The highest levels given since the last frame.
    double m_recentLeft = kFloorDb;
    double m_recentRight = kFloorDb;
    // The latest levels given.
    double m_lastLeft = kFloorDb;
    double m_lastRight = kFloorDb;

    Timing m_timing;
    QTimer *m_tick = nullptr; // child
    qint64 m_tickDue = 0;
    qint64 m_lastFrameAt = 0;
    qint64 m_levelAt = 0;
    qint64 m_nextBlinkAt = 0;
    // Parts changed since the last frame.
    QRegion m_dirty;
    bool m_clipShown = false;
    bool m_blinkPhase = true;
    bool m_active = true;

    bool m_recording = false;
    bool m_autoMode = true;
    bool m_triggerEnabled = false;
    bool m_triggerActive = false;
    qint64 m_overloadAt = 0;
    bool m_overloadFlagged = false;

    QString m_sourceText;
    QString m_codecText;
    QString m_diskText;
    QString m_fileText;
    Schedule m_schedule;

    // Pictures painted once and blitted afterwards: the background with captions and dim
    // meter segments, glowing meter runs and digits, and the slower regions by content.
    // Dropped when the size, the device pixel ratio or the language changes.
    std::unique_ptr<Cache> m_cache;
};
