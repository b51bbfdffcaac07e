#pragma once

#include "app/thememode.h"

// Application-wide appearance: follow the platform, light or dark. Part of the widget library.
// GUI thread only.
namespace Theme {

// Applies the appearance to the whole application. Uses the platform colour scheme where the
// toolkit can set it, otherwise switches style and palette by hand.
void apply(Mode mode);

namespace detail {
// The by-hand path of apply(); also used directly by tests on toolkits that can set the scheme.
void applyByHand(Mode mode);
} // namespace detail

} // namespace Theme
