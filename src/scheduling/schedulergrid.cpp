/*
 * Shows the week as a table with hours as rows and days as columns, and edits its own schedule
 * copy by mouse, header clicks and space bar. Each edit changes the schedule first, then recolours
 * the affected cells from it and emits a change signal. Cell colours are output only and are never
 * read back. A drag is state shared by the mouse handlers: the press picks the value to paint,
 * moves apply it, and the release ends it.
 */
#include "scheduling/schedulergrid.h"

#include <QBrush>
#include <QColor>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLocale>
#include <QMouseEvent>

namespace {
const QColor kMarked(170, 245, 170);
const QColor kUnmarked(255, 255, 255);
constexpr int kRowHeight = 18;

// The position is relative to the viewport, which is what indexAt() expects.
QPoint eventPos(const QMouseEvent *event)
{
    return event->position().toPoint();
}
} // namespace

SchedulerGrid::SchedulerGrid(QWidget *parent)
    : QTableWidget(Schedule::kHours, Schedule::kDays, parent)
{
    const QLocale locale;
    QStringList days;
    // QLocale counts days from Monday = 1, so column 0 is Monday, matching day 0 of the schedule.
    for (int day = 1; day <= Schedule::kDays; ++day)
        days << locale.dayName(day, QLocale::ShortFormat);
    setHorizontalHeaderLabels(days);

    QStringList hours;
    for (int hour = 0; hour < Schedule::kHours; ++hour) {
        // The modulo makes the last row read "23:00 - 00:00".
        hours << QStringLiteral("%1:00 - %2:00")
                     .arg(hour, 2, 10, QLatin1Char('0'))
                     .arg((hour + 1) % Schedule::kHours, 2, 10, QLatin1Char('0'));
    }
    setVerticalHeaderLabels(hours);

    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setShowGrid(true);

    QHeaderView *columns = horizontalHeader();
    columns->setSectionResizeMode(QHeaderView::Stretch);
    columns->setSectionsClickable(true);
    QHeaderView *rows = verticalHeader();
    rows->setSectionsClickable(true);
    rows->setMinimumSectionSize(kRowHeight);
    rows->setDefaultSectionSize(kRowHeight);
    rows->setSectionResizeMode(QHeaderView::Fixed);
    connect(columns, &QHeaderView::sectionClicked, this, &SchedulerGrid::onHorizontalHeaderClicked);
    connect(rows, &QHeaderView::sectionClicked, this, &SchedulerGrid::onVerticalHeaderClicked);

    // The items must exist before the first refresh, because refreshCell() skips a cell that has
    // none.
    for (int row = 0; row < Schedule::kHours; ++row) {
        for (int column = 0; column < Schedule::kDays; ++column) {
            auto *item = new QTableWidgetItem;
            item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
            setItem(row, column, item);
        }
    }
    refreshAll();
}

// Loading a schedule emits no scheduleChanged(); that signal is kept for edits made by the user.
void SchedulerGrid::setSchedule(const Schedule &schedule)
{
    m_schedule = schedule;
    refreshAll();
}

void SchedulerGrid::onHorizontalHeaderClicked(int column)
{
    if (column < 0 || column >= Schedule::kDays)
        return;
    // One unmarked hour is enough to mark the whole day: with 23 of 24 marked the click fills the
    // last one, and the next click clears all 24.
    bool all = true;
    for (int hour = 0; hour < Schedule::kHours && all; ++hour)
        all = m_schedule.isMarked(column, hour);
    m_schedule.setDay(column, !all);
    refreshAll();
    emit scheduleChanged();
}

void SchedulerGrid::onVerticalHeaderClicked(int row)
{
    if (row < 0 || row >= Schedule::kHours)
        return;
    // The same rule across the seven days of one hour.
    bool all = true;
    for (int day = 0; day < Schedule::kDays && all; ++day)
        all = m_schedule.isMarked(day, row);
    m_schedule.setHour(row, !all);
    refreshAll();
    emit scheduleChanged();
}

void SchedulerGrid::mousePressEvent(QMouseEvent *event)
{
    const QModelIndex index = indexAt(eventPos(event));
    if (index.isValid() && event->button() == Qt::LeftButton) {
        m_dragging = true;
        // The first cell's inverse becomes the value for the whole stroke, so dragging from an
        // unmarked cell marks every cell it touches instead of flipping each. It must be set
        // before applyAt(), which paints with it.
        m_paintValue = !m_schedule.isMarked(index.column(), index.row());
        applyAt(eventPos(event));
        QTableWidget::mousePressEvent(event); // selects the cell
        return;
    }
    // The right button clears whatever the first cell holds. The base class is not called, so the
    // selection used by the space bar stays as it was.
    if (index.isValid() && event->button() == Qt::RightButton) {
        m_dragging = true;
        m_paintValue = false;
        applyAt(eventPos(event));
        event->accept();
        return;
    }
    QTableWidget::mousePressEvent(event);
}

void SchedulerGrid::mouseMoveEvent(QMouseEvent *event)
{
    if (m_dragging) {
        // The stroke paints; the selection does not follow it.
        applyAt(eventPos(event));
        event->accept();
        return;
    }
    QTableWidget::mouseMoveEvent(event);
}

void SchedulerGrid::mouseReleaseEvent(QMouseEvent *event)
{
    m_dragging = false;
    QTableWidget::mouseReleaseEvent(event);
}

// Qt delivers the second press of a quick pair here, not to mousePressEvent(). Without this
// toggle, two fast left clicks would change the cell just once.
void SchedulerGrid::mouseDoubleClickEvent(QMouseEvent *event)
{
    const QModelIndex index = indexAt(eventPos(event));
    if (!index.isValid()) {
        QTableWidget::mouseDoubleClickEvent(event);
        return;
    }
    m_schedule.toggle(index.column(), index.row());
    refreshCell(index.row(), index.column());
    emit scheduleChanged();
    event->accept();
}

void SchedulerGrid::keyPressEvent(QKeyEvent *event)
{
    if (event->key() != Qt::Key_Space) {
        QTableWidget::keyPressEvent(event);
        return;
    }
    event->accept();
    const QModelIndexList selected = selectedIndexes();
    if (selected.isEmpty())
        return;
    // The first selected index decides for all, so a mixed selection ends up uniform rather than
    // inverted cell by cell.
    const QModelIndex &first = selected.first();
    const bool value = !m_schedule.isMarked(first.column(), first.row());
    for (const QModelIndex &index : selected) {
        m_schedule.setMarked(index.column(), index.row(), value);
        refreshCell(index.row(), index.column());
    }
    emit scheduleChanged();
}

void SchedulerGrid::applyAt(const QPoint &pos)
{
    const QModelIndex index = indexAt(pos);
    // A stroke may leave the cells; it goes on when the pointer returns.
    if (!index.isValid())
        return;
    const int row = index.row();
    const int column = index.column();
    // Many move events fall within one cell; this keeps them from repainting it and emitting the
    // signal again.
    if (m_schedule.isMarked(column, row) == m_paintValue)
        return;
    m_schedule.setMarked(column, row, m_paintValue);
    refreshCell(row, column);
    emit scheduleChanged();
}

void SchedulerGrid::refreshCell(int row, int column)
{
    if (QTableWidgetItem *cell = item(row, column))
        cell->setBackground(QBrush(m_schedule.isMarked(column, row) ? kMarked : kUnmarked));
}

void SchedulerGrid::refreshAll()
{
    for (int row = 0; row < Schedule::kHours; ++row) {
        for (int column = 0; column < Schedule::kDays; ++column)
            refreshCell(row, column);
    }
}
