#include "Platform/System/Log.h"

#include "Platform/System/LogCapture.h"
#include "Platform/Text/VisibleText.h"

#include <QDebug>

void Log::write(const QString& line)
{
    // Lines name files of strangers; an escape sequence in one must not reach the terminal as such.
    const QString shown = VisibleText::lines(line);
    qInfo().noquote() << shown;
    LogCapture::deliver(shown);
}
