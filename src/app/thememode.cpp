/*
 * Turns a stored number into a theme mode and a mode into its translated name; an unknown number
 * such as 7 counts as System.
 */
#include "app/thememode.h"

#include <QCoreApplication>

namespace Theme {

Mode fromInt(int value)
{
    switch (value) {
    case Light:
        return Light;
    case Dark:
        return Dark;
    default:
        return System;
    }
}

QString describe(Mode mode)
{
    switch (mode) {
    case Light:
        return QCoreApplication::translate("QObject", "Light");
    case Dark:
        return QCoreApplication::translate("QObject", "Dark");
    default:
        return QCoreApplication::translate("QObject", "Follow system");
    }
}

} // namespace Theme
