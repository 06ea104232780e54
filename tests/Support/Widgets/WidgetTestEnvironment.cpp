#include "WidgetTestEnvironment.h"

#include "QtTestEnvironment.h"

#include <QApplication>

void WidgetTestEnvironment::SetUp()
{
    if (QCoreApplication::instance())
        return;
    QtTestEnvironment::prepareGuiApplication();
    new QApplication(mArgc, mArgv);
}
