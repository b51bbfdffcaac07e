#pragma once

#include <QString>

// Application-wide appearance: follow the platform, light or dark.
// GUI thread only.
namespace Theme {

enum Mode { System = 0, Light = 1, Dark = 2 };

Mode fromInt(int value);
QString describe(Mode mode);

// Applies the appearance to the whole application. Uses the platform colour scheme where the
// toolkit can set it, otherwise switches style and palette by hand.
void apply(Mode mode);

namespace detail {
// The by-hand path of apply(); also used directly by tests on toolkits that can set the scheme.
void applyByHand(Mode mode);
} // namespace detail

} // namespace Theme
