#include "Export/ExportFileNames.h"

QString ExportFileNames::ExportPictureComposeFileName(const QString& base, long counter, int digits,
                                                      const QString& extension)
{
    QString number = QString::number(counter);
    if (number.size() < digits)
        number.prepend(QString(digits - number.size(), QLatin1Char('0')));
    return QStringLiteral("%1_%2%3").arg(base, number, extension);
}

int ExportFileNames::DigitsOfCounter(int popUpTag, int lastFrame)
{
    if (popUpTag == kDigitsOfLastFrame)
        return static_cast<int>(QString::number(lastFrame).size());
    return popUpTag;
}
