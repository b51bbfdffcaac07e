#pragma once

#include "scheduling/schedule.h"

// The weekly plan and whether it is followed (automatic mode). A plain value.
struct ScheduleConfig
{
    bool autoMode = true;
    // Every hour on, as a fresh installation has it.
    Schedule schedule = [] {
        Schedule all;
        all.fill();
        return all;
    }();
};
