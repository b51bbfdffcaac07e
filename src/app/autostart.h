#pragma once

#include <QString>

// Start at logon, in the platform's per-user start-up list. GUI thread only.
namespace autostart {

// Registers `program` (no arguments) when enabled, removes the registration otherwise.
// Other programs' entries are never touched. Returns false when the change could not be made.
bool apply(bool enabled, const QString &program);

// Where the registration lives (for messages and tests).
QString location();

} // namespace autostart
