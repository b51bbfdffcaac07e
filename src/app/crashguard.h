#pragma once

#include <QString>

// Restart after a crash. The handlers run on whichever thread faulted, so everything they
// need is prepared here, at start-up, and the handlers themselves only start the new copy
// and end the process.
namespace crashguard {

// Installs handlers for SIGSEGV, SIGABRT, SIGFPE and SIGILL (in that order) and a terminate
// handler for uncaught exceptions. When a crash happens and *restartFlag is true, `program`
// is started detached with the single argument "--restarted". The process then ends at once
// with sig + 128 (1 after an uncaught exception). Call once, from the GUI thread;
// restartFlag must stay valid until the process ends.
void install(const QString &program, const bool *restartFlag);

} // namespace crashguard
