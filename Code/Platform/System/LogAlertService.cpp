/*
 * Logs an alert's title and text as one line, then answers button 0 without waiting.
 */
#include "Platform/System/LogAlertService.h"

#include "Platform/System/Log.h"

int LogAlertService::runAlert(const QString& title, const QString& text, const QStringList&)
{
    Log::write(title + QLatin1Char(' ') + text);
    return 0;
}
