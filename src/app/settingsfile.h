#pragma once

class QSettings;

// Access rights of the settings store. The store holds the scrambled SMTP password, which is
// no protection by itself, so only its owner may read it.
namespace settingsfile {

// Before the first write: make sure a new store is created owner-only.
void prepareOwnerOnly(const QSettings &store);
// After a write: owner-only, whatever the store's earlier rights were.
void restrictToOwner(const QSettings &store);

} // namespace settingsfile
