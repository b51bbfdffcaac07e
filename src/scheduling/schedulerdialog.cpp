/*
 * Wraps the weekly grid in a dialog whose working copy of the plan lives in the grid alone. The
 * constructor loads the given schedule into it, the preset buttons overwrite it, and the result is
 * read back from it on request. Nothing is written to the caller's schedule.
 */
#include "scheduling/schedulerdialog.h"

#include <QDialogButtonBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "scheduling/schedulergrid.h"

namespace {
// Monday to Friday, with 18 included: 11 hours a day, so the last marked hour ends at 19:00.
Schedule officeHours()
{
    Schedule s;
    for (int day = 0; day < 5; ++day) {
        for (int hour = 8; hour <= 18; ++hour)
            s.setMarked(day, hour, true);
    }
    return s;
}
} // namespace

SchedulerDialog::SchedulerDialog(const Schedule &schedule, QWidget *parent) : QDialog(parent)
{
    setWindowTitle(tr("Scheduler"));
    resize(430, 570);

    auto *layout = new QVBoxLayout(this);

    auto *help = new QLabel(tr("<b>Hours to record</b> (hours marked green will be recorded)<br>"
                               "Drag with the left button to mark, the right button to clear, or "
                               "press the space bar to toggle the selection."),
                            this);
    help->setTextFormat(Qt::RichText);
    help->setWordWrap(true);
    layout->addWidget(help);

    auto *line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    layout->addWidget(line);

    m_grid = new SchedulerGrid(this);
    m_grid->setSchedule(schedule);
    // The stretch factor gives the grid the spare height when the dialog is enlarged.
    layout->addWidget(m_grid, 1);

    auto *presets = new QHBoxLayout;
    auto *always = new QPushButton(tr("Record &always"), this);
    auto *clearAll = new QPushButton(tr("Clear a&ll"), this);
    auto *office = new QPushButton(tr("&Office hours"), this);
    presets->addWidget(always);
    presets->addWidget(clearAll);
    presets->addWidget(office);
    presets->addStretch();
    layout->addLayout(presets);

    // A preset replaces all the marks, including hand-made ones, rather than adding to them.
    connect(always, &QPushButton::clicked, this, [this] {
        Schedule s;
        s.fill();
        m_grid->setSchedule(s);
    });
    connect(clearAll, &QPushButton::clicked, this, [this] { m_grid->setSchedule(Schedule()); });
    connect(office, &QPushButton::clicked, this, [this] { m_grid->setSchedule(officeHours()); });

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    // Both buttons merely close the dialog with a result code; the marks are not reverted on
    // Cancel.
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

// Gives the marks as they stand now, whichever way the dialog was closed.
Schedule SchedulerDialog::schedule() const
{
    return m_grid->schedule();
}
