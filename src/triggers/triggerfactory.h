#pragma once

class QObject;
class TriggerSource;
struct TriggerConfig;

// Builds the trigger source a configuration asks for: the one place that knows every
// TriggerSource subclass. GUI thread (the source lives there).
namespace triggerfactory {

// A new, not yet started source for config.kind with a copy of the config, or null for Off.
TriggerSource *create(const TriggerConfig &config, QObject *parent);

} // namespace triggerfactory
