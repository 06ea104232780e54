#pragma once

#include <QString>

// The readers' and validators' way out: records why a property list was refused, where the caller asked for it,
// and answers false.
inline bool failPropertyList(QString* error, const QString& message)
{
    if (error)
        *error = message;
    return false;
}
