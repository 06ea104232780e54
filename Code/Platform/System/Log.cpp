#include "Platform/System/Log.h"

#include "Platform/System/LogCapture.h"

#include <QDebug>

void Log::write(const QString& line)
{
    qInfo().noquote() << line;
    LogCapture::deliver(line);
}
