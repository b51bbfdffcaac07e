#include "app/logcategories.h"

// Info and above stay on; debug waits for a rule that asks for it.
Q_LOGGING_CATEGORY(lcCapture, "corvelle.capture", QtInfoMsg)
Q_LOGGING_CATEGORY(lcRecording, "corvelle.recording", QtInfoMsg)
Q_LOGGING_CATEGORY(lcArchive, "corvelle.archive", QtInfoMsg)
Q_LOGGING_CATEGORY(lcStream, "corvelle.stream", QtInfoMsg)
Q_LOGGING_CATEGORY(lcNet, "corvelle.net", QtInfoMsg)
Q_LOGGING_CATEGORY(lcTriggers, "corvelle.triggers", QtInfoMsg)
