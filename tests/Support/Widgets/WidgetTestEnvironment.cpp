/*
 * Creates the process's QApplication in SetUp() unless an application object already exists, after
 * the constructor has required the widget kind.
 */
#include "WidgetTestEnvironment.h"

#include "QtTestEnvironment.h"

#include <QApplication>

WidgetTestEnvironment::WidgetTestEnvironment()
{
    QtTestEnvironment::require(QtTestEnvironment::Kind::Widgets);
}

void WidgetTestEnvironment::SetUp()
{
    if (QCoreApplication::instance())
        return;
    QtTestEnvironment::prepareGuiApplication();
    new QApplication(mArgc, mArgv);
}
