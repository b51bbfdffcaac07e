#pragma once

#include <QRectF>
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
// in; it animates the meter decay (50 ms) and the REC blink (600 ms) on its own timers.
// Fast-changing parts repaint only their own region; static artwork is cached per size.
// The timers run only while there is something to animate: the decay while a bar or hold
// marker is up, the blink while recording, neither while the owner has set it inactive.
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
        // False leaves the decay and blink timers stopped; the caller then drives
        // decayTick() and blinkTick(). Meter repaints are then requested at once, not paced.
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

    static constexpr int kDecayIntervalMs = 50;
    static constexpr int kBlinkIntervalMs = 600;
    // The meter is repainted at most once in this time (levels come 50 times a second, decay
    // steps 20 times, and each repaint costs far more than the values it shows).
    static constexpr int kMeterFrameMs = 40;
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

    // One step of the meter fall-back and of the REC blink (what the timers run).
    void decayTick();
    void blinkTick();

    // Inactive while nobody can see the panel (window hidden, minimised or covered by the
    // system): the timers stop and the meter drops to rest; levels still given are taken.
    // Active again, the whole panel is repainted. Active by default.
    void setActive(bool active);
    bool isActive() const { return m_active; }
    bool isDecaying() const { return m_decayTimer.isActive(); }
    bool isBlinking() const { return m_blinkTimer.isActive(); }
    // A meter change waits for its frame.
    bool isMeterRepaintPending() const { return m_meterFrame.isActive(); }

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
    void updateMeter();
    void repaintMeter();
    // Starts or stops the timers for the current state.
    void updateTimers();

    MeterState m_meterRequested;
    double m_peakLeft = kFloorDb;
    double m_peakRight = kFloorDb;
    double m_holdLeft = kFloorDb;
    double m_holdRight = kFloorDb;
    qint64 m_holdRaisedAt = 0;

    Timing m_timing;
    QTimer m_decayTimer;
    QTimer m_blinkTimer;
    QTimer m_meterFrame;
    qint64 m_meterPaintedAt = 0;
    bool m_meterPainted = false;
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
