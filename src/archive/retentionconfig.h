#pragma once

// How long recordings are kept. A plain value.
struct RetentionConfig
{
    bool enabled = true;
    // Recordings older than this many days are deleted; 0 or less keeps everything.
    int days = 365;
};
