/*
 * The variable must be exactly "1"; the command line is read only once an application object
 * exists.
 */
#include "platform/developer_options.h"

#include <QCoreApplication>
#include <QStringList>

bool DeveloperOptions::phoneEditor()
{
    if (qEnvironmentVariable(phoneEditorVariable) == QLatin1String("1"))
        return true;
    return QCoreApplication::instance() && QCoreApplication::arguments().contains(QLatin1String(phoneEditorSwitch));
}
