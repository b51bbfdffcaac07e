/*
 * Gives "windows" as the platform value of the update request.
 */
#include "updatechecker.h"

QString UpdateChecker::platformToken()
{
    return QStringLiteral("windows");
}
