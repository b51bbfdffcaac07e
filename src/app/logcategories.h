#pragma once

#include <QLoggingCategory>

// The developer's debug output, one category per subsystem. Debug lines are off by default;
// QT_LOGGING_RULES turns them on, for example "corvelle.capture.debug=true" or
// "corvelle.*.debug=true". What the operator must see goes to the event log instead.
// Thread: the categories are process-wide and may be used from any thread.
Q_DECLARE_LOGGING_CATEGORY(lcCapture)
Q_DECLARE_LOGGING_CATEGORY(lcRecording)
Q_DECLARE_LOGGING_CATEGORY(lcArchive)
Q_DECLARE_LOGGING_CATEGORY(lcStream)
Q_DECLARE_LOGGING_CATEGORY(lcNet)
Q_DECLARE_LOGGING_CATEGORY(lcTriggers)
