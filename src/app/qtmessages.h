#pragma once

// Qt's own messages and the developer's debug output (the corvelle.* categories), written to
// stderr as lines of the event log's format ("<time> debug: corvelle.triggers: text"), so a
// journal or a terminal reads one kind of line. They stay out of the log file: that one is the
// operator's.
// Thread: install() once from main() before any thread exists; the handler may then be called
// from any thread (each line goes out in one write).
namespace qtmessages {

void install();

} // namespace qtmessages
