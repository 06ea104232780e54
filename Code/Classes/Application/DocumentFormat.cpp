#include "Application/DocumentFormat.h"

#include <QFileInfo>

QString DocumentFormat::documentFileOfFolder(const QString& folder)
{
    return folder + "/" + QFileInfo(folder).fileName() + "." + kExtension;
}
