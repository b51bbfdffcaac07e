#pragma once

#include <QDialog>

#include "scheduling/schedule.h"

class SchedulerGrid;

// Modal editor of the weekly schedule: help text, the grid, presets, OK/Cancel. The caller
// stores schedule() only when the dialog was accepted. GUI thread only.
class SchedulerDialog : public QDialog
{
    Q_OBJECT

public:
    explicit SchedulerDialog(const Schedule &schedule, QWidget *parent = nullptr);

    Schedule schedule() const;

private:
    SchedulerGrid *m_grid = nullptr;
};
