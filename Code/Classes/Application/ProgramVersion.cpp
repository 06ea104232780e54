/*
 * Keeps the program's version string as a literal.
 */
#include "Application/ProgramVersion.h"

QString ProgramVersion::string()
{
    return QStringLiteral("1.6.6");
}
