// The scheduler grid and dialog driven by real mouse and key events (offscreen).
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLocale>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <memory>

#include "scheduling/schedule.h"
#include "scheduling/schedulerdialog.h"
#include "scheduling/schedulergrid.h"

namespace {

using Cell = QPair<int, int>; // row (hour), column (day)

// Cells are row first, that is hour then day, while setMarked() takes the day first; the swap
// happens here. {10, 2} becomes Wednesday 10:00.
Schedule fromCells(const QList<Cell> &cells)
{
    Schedule s;
    for (const Cell &c : cells)
        s.setMarked(c.second, c.first, true);
    return s;
}

// Hour 18 is included, so each of the five days runs from 08:00 to 19:00, eleven hours.
Schedule officeHours()
{
    Schedule s;
    for (int day = 0; day < 5; ++day) {
        for (int hour = 8; hour <= 18; ++hour)
            s.setMarked(day, hour, true);
    }
    return s;
}

Schedule full()
{
    Schedule s;
    s.fill();
    return s;
}

// Compares the whole text, including the & that marks the shortcut key. Returns null if no button
// matches.
QPushButton *buttonWithText(QWidget *parent, const QString &text)
{
    for (QPushButton *b : parent->findChildren<QPushButton *>()) {
        if (b->text() == text)
            return b;
    }
    return nullptr;
}

} // namespace

// Each test gets a new, visible grid and sends it events as a user would. It then compares the
// schedule, the number of scheduleChanged signals and in places the cell colours, since any of the
// three could go wrong alone.
class SchedulerGridTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void construction();
    void setScheduleEmitsNothing();
    void leftDrag_data();
    void leftDrag();
    void rightDrag();
    void moveAfterReleasePaintsNothing();
    void doubleClick_data();
    void doubleClick();
    void columnHeader_data();
    void columnHeader();
    void rowHeader_data();
    void rowHeader();
    void spaceOnSelection_data();
    void spaceOnSelection();
    void spaceWithoutSelection();

    void presets_data();
    void presets();
    void okReturnsEditedSchedule();
    void cancelLeavesSchedule();

private:
    QPoint cellCenter(int row, int column) const;
    void dragOver(Qt::MouseButton button, const QList<Cell> &path);

    std::unique_ptr<SchedulerGrid> m_grid;
};

void SchedulerGridTest::init()
{
    m_grid = std::make_unique<SchedulerGrid>();
    // Tall enough for all 24 rows: at 18 pixels each they take 432, so the cells the tests aim at
    // need no scrolling.
    m_grid->resize(430, 500);
    m_grid->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_grid.get()));
}

void SchedulerGridTest::cleanup()
{
    m_grid.reset();
}

// The point is in viewport coordinates, so events that use it must go to viewport() and not to the
// grid itself.
QPoint SchedulerGridTest::cellCenter(int row, int column) const
{
    return m_grid->visualItemRect(m_grid->item(row, column)).center();
}

// Presses on the first cell, moves over the rest and releases on the last. A path of one cell is a
// plain click; an empty path isn't allowed, because first() and last() need an element.
void SchedulerGridTest::dragOver(Qt::MouseButton button, const QList<Cell> &path)
{
    QWidget *vp = m_grid->viewport();
    QTest::mousePress(vp, button, {}, cellCenter(path.first().first, path.first().second));
    for (const Cell &c : path.mid(1))
        QTest::mouseMove(vp, cellCenter(c.first, c.second));
    QTest::mouseRelease(vp, button, {}, cellCenter(path.last().first, path.last().second));
}

void SchedulerGridTest::construction()
{
    QCOMPARE(m_grid->rowCount(), 24);
    QCOMPARE(m_grid->columnCount(), 7);
    QCOMPARE(m_grid->verticalHeaderItem(0)->text(), QStringLiteral("00:00 - 01:00"));
    QCOMPARE(m_grid->verticalHeaderItem(9)->text(), QStringLiteral("09:00 - 10:00"));
    // The last hour's end wraps to 00:00 instead of showing 24:00.
    QCOMPARE(m_grid->verticalHeaderItem(23)->text(), QStringLiteral("23:00 - 00:00"));
    // QLocale counts days from 1 for Monday, columns from 0, hence day + 1.
    for (int day = 0; day < 7; ++day)
        QCOMPARE(m_grid->horizontalHeaderItem(day)->text(),
                 QLocale().dayName(day + 1, QLocale::ShortFormat));
    QCOMPARE(m_grid->rowHeight(5), 18);
    QCOMPARE(m_grid->selectionMode(), QAbstractItemView::ExtendedSelection);
    // Without the editable flag a double-click or key press can't open a text editor in a cell.
    QCOMPARE(m_grid->item(3, 4)->flags(), Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    QCOMPARE(m_grid->item(3, 4)->background().color(), QColor(255, 255, 255));
    QVERIFY(m_grid->schedule().isEmpty());
}

void SchedulerGridTest::setScheduleEmitsNothing()
{
    QSignalSpy changed(m_grid.get(), &SchedulerGrid::scheduleChanged);
    m_grid->setSchedule(fromCells({{10, 2}}));
    // Loading a schedule is silent; the signal is left for changes made by the user.
    QVERIFY(changed.isEmpty());
    QCOMPARE(m_grid->item(10, 2)->background().color(), QColor(170, 245, 170));
    // Looks at row 2, where a grid that mixed up hour and day might have painted; 10 % 7 = 3 keeps
    // the column within the week.
    QCOMPARE(m_grid->item(2, 10 % 7)->background().color(), QColor(255, 255, 255));
    m_grid->setSchedule(Schedule());
    QCOMPARE(m_grid->item(10, 2)->background().color(), QColor(255, 255, 255));
}

void SchedulerGridTest::leftDrag_data()
{
    QTest::addColumn<QList<Cell>>("marked");
    QTest::addColumn<bool>("value");
    // Counts the cells whose value flips, not those the stroke crosses. With 03:00 and 05:00
    // marked, a marking stroke from 02:00 to 05:00 changes only 02:00 and 04:00.
    QTest::addColumn<int>("changes");
    // The stroke runs down Tuesday from 02:00 to 05:00; its value is the opposite of 02:00's.
    QTest::newRow("from unmarked marks") << QList<Cell>{{3, 1}, {5, 1}, {7, 1}} << true << 2;
    QTest::newRow("from marked clears") << QList<Cell>{{2, 1}, {4, 1}, {7, 1}} << false << 2;
}

void SchedulerGridTest::leftDrag()
{
    QFETCH(QList<Cell>, marked);
    QFETCH(bool, value);
    QFETCH(int, changes);
    m_grid->setSchedule(fromCells(marked));
    QSignalSpy changed(m_grid.get(), &SchedulerGrid::scheduleChanged);
    dragOver(Qt::LeftButton, {{2, 1}, {3, 1}, {4, 1}, {5, 1}});

    // Only hours 2 to 5 take the stroke's value; the mark at 07:00 lies beyond the stroke and has
    // to survive it.
    Schedule expected = fromCells(marked);
    for (int hour = 2; hour <= 5; ++hour)
        expected.setMarked(1, hour, value);
    QCOMPARE(m_grid->schedule().toString(), expected.toString());
    QCOMPARE(changed.count(), changes);
    QCOMPARE(m_grid->item(4, 1)->background().color(),
             value ? QColor(170, 245, 170) : QColor(255, 255, 255));
    // The press selects its cell; the stroke does not drag the selection along.
    const QList<QTableWidgetItem *> selected = m_grid->selectedItems();
    QCOMPARE(selected.size(), 1);
    QCOMPARE(selected.first(), m_grid->item(2, 1));
}

void SchedulerGridTest::rightDrag()
{
    // Every other cell of the path is marked, so five cells are crossed but only three signals are
    // due. {7, 0} lies off the path and must stay.
    const QList<Cell> marked{{6, 0}, {6, 2}, {6, 4}};
    m_grid->setSchedule(fromCells(marked + QList<Cell>{{7, 0}}));
    QSignalSpy changed(m_grid.get(), &SchedulerGrid::scheduleChanged);
    dragOver(Qt::RightButton, {{6, 0}, {6, 1}, {6, 2}, {6, 3}, {6, 4}});
    QCOMPARE(m_grid->schedule().toString(), fromCells({{7, 0}}).toString());
    QCOMPARE(changed.count(), 3);
    // Unlike a left press, a right press leaves the selection alone.
    QVERIFY(m_grid->selectedItems().isEmpty());

    // Starting on an unmarked cell still clears.
    dragOver(Qt::RightButton, {{8, 0}, {7, 0}});
    // The press on the unmarked {8, 0} changes nothing and the move clears {7, 0}: one more
    // signal, four in all.
    QVERIFY(m_grid->schedule().isEmpty());
    QCOMPARE(changed.count(), 4);
}

void SchedulerGridTest::moveAfterReleasePaintsNothing()
{
    QWidget *vp = m_grid->viewport();
    // A complete stroke on one cell; its release has to end the painting.
    dragOver(Qt::LeftButton, {{0, 0}});
    QVERIFY(m_grid->schedule().isMarked(0, 0));
    // Another button held over other cells, without a press on the grid.
    QTest::mousePress(vp, Qt::LeftButton, {}, QPoint(-5, -5));
    // The press landed outside the cells and began no stroke, so these moves must not go on with
    // the earlier one.
    QTest::mouseMove(vp, cellCenter(1, 0));
    QTest::mouseMove(vp, cellCenter(2, 0));
    QTest::mouseRelease(vp, Qt::LeftButton, {}, cellCenter(2, 0));
    QCOMPARE(m_grid->schedule().toString(), fromCells({{0, 0}}).toString());
}

void SchedulerGridTest::doubleClick_data()
{
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::addColumn<bool>("before");
    QTest::addColumn<bool>("after");
    QTest::addColumn<int>("changes");
    // The press before the double-click has already written its stroke value.
    QTest::newRow("left on unmarked") << Qt::LeftButton << false << false << 2;
    // The press clears the cell and the double-click flips it back to marked, so two changes leave
    // it as it was.
    QTest::newRow("left on marked") << Qt::LeftButton << true << true << 2;
    // A right press on an unmarked cell has nothing to clear, so the only change is the
    // double-click's flip to marked.
    QTest::newRow("right on unmarked") << Qt::RightButton << false << true << 1;
    // The right press clears, then the double-click marks again: two changes.
    QTest::newRow("right on marked") << Qt::RightButton << true << true << 2;
}

void SchedulerGridTest::doubleClick()
{
    QFETCH(Qt::MouseButton, button);
    QFETCH(bool, before);
    QFETCH(bool, after);
    QFETCH(int, changes);
    m_grid->setSchedule(before ? fromCells({{12, 5}}) : Schedule());
    QSignalSpy changed(m_grid.get(), &SchedulerGrid::scheduleChanged);
    QWidget *vp = m_grid->viewport();
    const QPoint p = cellCenter(12, 5);
    // The sequence a widget sees for a real double-click.
    QTest::mousePress(vp, button, {}, p);
    QTest::mouseRelease(vp, button, {}, p);
    QTest::mouseDClick(vp, button, {}, p);
    QTest::mouseRelease(vp, button, {}, p);
    QCOMPARE(m_grid->schedule().isMarked(5, 12), after);
    QCOMPARE(changed.count(), changes);
    // Compares the whole week, so that a mark written to a neighbouring cell would show as well.
    QCOMPARE(m_grid->schedule().toString(), (after ? fromCells({{12, 5}}) : Schedule()).toString());
}

void SchedulerGridTest::columnHeader_data()
{
    QTest::addColumn<Schedule>("initial");
    QTest::addColumn<bool>("mondayAfter");
    Schedule monday;
    monday.setDay(0, true);
    Schedule mondayButOne = monday;
    mondayButOne.setMarked(0, 17, false);
    // A header click clears the day only if all its 24 hours are marked; with even one missing it
    // fills the day.
    QTest::newRow("empty marks") << Schedule() << true;
    QTest::newRow("full day clears") << monday << false;
    QTest::newRow("one hour short marks") << mondayButOne << true;
}

void SchedulerGridTest::columnHeader()
{
    QFETCH(Schedule, initial);
    QFETCH(bool, mondayAfter);
    initial.setMarked(1, 0, true); // Tuesday is left alone
    m_grid->setSchedule(initial);
    QSignalSpy changed(m_grid.get(), &SchedulerGrid::scheduleChanged);
    QHeaderView *header = m_grid->horizontalHeader();
    // The middle of Monday's section, in the header viewport's coordinates, well away from the
    // edges, where a press could mean resizing.
    const int x = header->sectionViewportPosition(0) + header->sectionSize(0) / 2;
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(x, header->height() / 2));
    // One signal for the whole column, though up to 24 cells change, whereas a drag sends one per
    // changed cell.
    QCOMPARE(changed.count(), 1);
    Schedule expected;
    expected.setDay(0, mondayAfter);
    expected.setMarked(1, 0, true);
    QCOMPARE(m_grid->schedule().toString(), expected.toString());
    // The last row stands for the column: its colour shows that the repaint reached the bottom.
    QCOMPARE(m_grid->item(23, 0)->background().color(),
             mondayAfter ? QColor(170, 245, 170) : QColor(255, 255, 255));
}

void SchedulerGridTest::rowHeader_data()
{
    QTest::addColumn<Schedule>("initial");
    QTest::addColumn<bool>("hourAfter");
    Schedule everyDay;
    everyDay.setHour(8, true);
    Schedule sixDays = everyDay;
    sixDays.setMarked(6, 8, false);
    QTest::newRow("empty marks") << Schedule() << true;
    // The same rule as for a day, over seven cells: a click clears the hour only if every day has
    // it, and otherwise marks it everywhere.
    QTest::newRow("all seven clears") << everyDay << false;
    QTest::newRow("six of seven marks") << sixDays << true;
}

void SchedulerGridTest::rowHeader()
{
    QFETCH(Schedule, initial);
    QFETCH(bool, hourAfter);
    initial.setMarked(3, 9, true); // the next hour is left alone
    m_grid->setSchedule(initial);
    QSignalSpy changed(m_grid.get(), &SchedulerGrid::scheduleChanged);
    QHeaderView *header = m_grid->verticalHeader();
    // Makes sure that section 8, which is clicked below, is the hour that setHour(8) means.
    QCOMPARE(m_grid->verticalHeaderItem(8)->text(), QStringLiteral("08:00 - 09:00"));
    const int y = header->sectionViewportPosition(8) + header->sectionSize(8) / 2;
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(header->width() / 2, y));
    QCOMPARE(changed.count(), 1);
    Schedule expected;
    expected.setHour(8, hourAfter);
    expected.setMarked(3, 9, true);
    QCOMPARE(m_grid->schedule().toString(), expected.toString());
}

// Space gives all selected cells one value, the opposite of the first one's; cells aren't flipped
// one by one. With {1, 1} and {20, 6} marked, all three end up unmarked, including {5, 3}, which
// already was.
void SchedulerGridTest::spaceOnSelection_data()
{
    QTest::addColumn<QList<Cell>>("marked");
    QTest::addColumn<bool>("value");
    // Selected in this order: (1,1), (5,3), (20,6).
    QTest::newRow("first marked clears") << QList<Cell>{{1, 1}, {20, 6}} << false;
    // Here {1, 1} is unmarked, so all three become marked, and the two that already were stay so.
    QTest::newRow("first unmarked marks") << QList<Cell>{{5, 3}, {20, 6}} << true;
}

void SchedulerGridTest::spaceOnSelection()
{
    QFETCH(QList<Cell>, marked);
    QFETCH(bool, value);
    // {0, 0} is marked but not selected, so it has to keep its mark whatever Space does.
    m_grid->setSchedule(fromCells(marked + QList<Cell>{{0, 0}}));
    const QList<Cell> selection{{1, 1}, {5, 3}, {20, 6}};
    // Selected through the model, since mouse clicks would also paint the cells and spoil the
    // starting state.
    for (const Cell &c : selection)
        m_grid->selectionModel()->select(m_grid->model()->index(c.first, c.second),
                                         QItemSelectionModel::Select);
    QSignalSpy changed(m_grid.get(), &SchedulerGrid::scheduleChanged);
    m_grid->setFocus();
    QTest::keyClick(m_grid.get(), Qt::Key_Space);
    // The three cells count as a single edit.
    QCOMPARE(changed.count(), 1);
    Schedule expected = fromCells({{0, 0}});
    for (const Cell &c : selection)
        expected.setMarked(c.second, c.first, value);
    QCOMPARE(m_grid->schedule().toString(), expected.toString());
    QCOMPARE(m_grid->item(5, 3)->background().color(),
             value ? QColor(170, 245, 170) : QColor(255, 255, 255));
}

void SchedulerGridTest::spaceWithoutSelection()
{
    m_grid->setSchedule(fromCells({{4, 4}}));
    // Makes the marked cell current without selecting it. Space must go by the selection, so the
    // current cell has to stay marked.
    m_grid->setCurrentCell(4, 4, QItemSelectionModel::NoUpdate);
    m_grid->clearSelection();
    QSignalSpy changed(m_grid.get(), &SchedulerGrid::scheduleChanged);
    QTest::keyClick(m_grid.get(), Qt::Key_Space);
    QVERIFY(changed.isEmpty());
    QCOMPARE(m_grid->schedule().toString(), fromCells({{4, 4}}).toString());
}

void SchedulerGridTest::presets_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<Schedule>("expected");
    // The texts include the & of the shortcut, because buttonWithText() compares them unchanged.
    QTest::newRow("always") << QStringLiteral("Record &always") << full();
    QTest::newRow("clear") << QStringLiteral("Clear a&ll") << Schedule();
    QTest::newRow("office") << QStringLiteral("&Office hours") << officeHours();
}

void SchedulerGridTest::presets()
{
    QFETCH(QString, button);
    QFETCH(Schedule, expected);
    // Sunday 02:00 and Monday 22:00 are both outside office hours, so a preset that added to the
    // plan instead of replacing it would leave them behind.
    SchedulerDialog dialog(fromCells({{2, 6}, {22, 0}}));
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    auto *grid = dialog.findChild<SchedulerGrid *>();
    QVERIFY(grid);
    QSignalSpy changed(grid, &SchedulerGrid::scheduleChanged);
    QPushButton *b = buttonWithText(&dialog, button);
    QVERIFY(b);
    QTest::mouseClick(b, Qt::LeftButton);
    QCOMPARE(dialog.schedule().toString(), expected.toString());
    // A preset reaches the grid without the signal, as setSchedule() does.
    QVERIFY(changed.isEmpty());
    // Monday 22:00 was marked at the start, so its colour shows whether the grid was repainted:
    // only "Record &always" may leave it green.
    QCOMPARE(grid->item(22, 0)->background().color(),
             expected.isMarked(0, 22) ? QColor(170, 245, 170) : QColor(255, 255, 255));
}

void SchedulerGridTest::okReturnsEditedSchedule()
{
    const Schedule initial = fromCells({{9, 2}});
    SchedulerDialog dialog(initial);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Scheduler"));
    QCOMPARE(dialog.size(), QSize(430, 570));
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QCOMPARE(dialog.schedule(), initial);
    auto *grid = dialog.findChild<SchedulerGrid *>();
    QVERIFY(grid);
    // One click of each button: the right one clears Wednesday 09:00, the only mark, and the left
    // one marks Sunday 00:00.
    QTest::mouseClick(grid->viewport(), Qt::RightButton, {},
                      grid->visualItemRect(grid->item(9, 2)).center());
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                      grid->visualItemRect(grid->item(0, 6)).center());
    auto *box = dialog.findChild<QDialogButtonBox *>();
    QVERIFY(box);
    QTest::mouseClick(box->button(QDialogButtonBox::Ok), Qt::LeftButton);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    // The edited plan can still be read after OK has closed the dialog, as a caller would do.
    QCOMPARE(dialog.schedule().toString(), fromCells({{0, 6}}).toString());
}

void SchedulerGridTest::cancelLeavesSchedule()
{
    // The caller's schedule, as the window would keep it in its settings.
    Schedule stored = fromCells({{9, 2}});
    const Schedule before = stored;
    SchedulerDialog dialog(stored);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QTest::mouseClick(buttonWithText(&dialog, QStringLiteral("&Office hours")), Qt::LeftButton);
    // The dialog does hold the edit at this point, so the comparison at the end isn't passed
    // merely because nothing was changed.
    QCOMPARE(dialog.schedule().toString(), officeHours().toString());
    auto *box = dialog.findChild<QDialogButtonBox *>();
    QTest::mouseClick(box->button(QDialogButtonBox::Cancel), Qt::LeftButton);
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    // The caller's side of the agreement: the dialog's schedule is taken over only when the result
    // is Accepted. After Cancel the dialog isn't asked.
    if (dialog.result() == QDialog::Accepted)
        stored = dialog.schedule();
    // Also shows that editing in the dialog never reached the object it was constructed from.
    QCOMPARE(stored, before);
}

// Widgets need a QApplication, which this macro creates; the guiless variant would not do here.
QTEST_MAIN(SchedulerGridTest)
#include "tst_schedulergrid.moc"
