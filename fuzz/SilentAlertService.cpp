/*
 * Answers an alert at once with 0, whatever its buttons.
 */
#include "SilentAlertService.h"

int SilentAlertService::runAlert(const QString&, const QString&, const QStringList&)
{
    return 0;
}
