#pragma once

#include <QTableWidget>

#include "scheduling/schedule.h"

class QKeyEvent;
class QMouseEvent;

// The week as 24 rows (hours) by 7 columns (days, Monday first). Left drag paints the opposite
// of the pressed cell's state, right drag clears, double-click toggles, header clicks toggle a
// whole day or hour, Space toggles the selection. GUI thread only.
class SchedulerGrid : public QTableWidget
{
    Q_OBJECT

public:
    explicit SchedulerGrid(QWidget *parent = nullptr);

    // Replaces the schedule and repaints; emits nothing.
    void setSchedule(const Schedule &schedule);
    Schedule schedule() const { return m_schedule; }

signals:
    // After every change made by the user; never for setSchedule.
    void scheduleChanged();

public slots:
    void onHorizontalHeaderClicked(int column);
    void onVerticalHeaderClicked(int row);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void applyAt(const QPoint &pos);
    void refreshCell(int row, int column);
    void refreshAll();

    Schedule m_schedule;
    bool m_dragging = false;
    bool m_paintValue = true;
};
