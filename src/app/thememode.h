#pragma once

#include <QString>

// The appearance setting's values, apart from the code that applies them to the widgets
// (app/theme.h), so that the settings need no widget library. Plain functions, any thread.
namespace Theme {

enum Mode { System = 0, Light = 1, Dark = 2 };

Mode fromInt(int value);
QString describe(Mode mode);

} // namespace Theme
