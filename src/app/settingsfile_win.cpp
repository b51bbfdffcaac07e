#include "app/settingsfile.h"

#include <QSettings>

namespace settingsfile {

// The registry key lives in the user's own hive, readable by that user only.
void prepareOwnerOnly(const QSettings &) {}
void restrictToOwner(const QSettings &) {}

} // namespace settingsfile
