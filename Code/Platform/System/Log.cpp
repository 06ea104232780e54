#include "Log.h"

#include "LogCapture.h"

#include <QDebug>

void Log::write(const QString& line)
{
    qInfo().noquote() << line;
    LogCapture::deliver(line);
}
