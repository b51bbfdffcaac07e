#pragma once

class QObject;
class TriggerSource;

// Builds the trigger source the settings ask for: the one place that knows every
// TriggerSource subclass. GUI thread (it reads the settings; the source lives there).
namespace triggerfactory {

// A new, not yet started source for the stored trigger/kind, or null for Off.
TriggerSource *create(QObject *parent);

} // namespace triggerfactory
