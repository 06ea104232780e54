#pragma once

#include "Platform/PropertyList/Value.h"

#include <QByteArray>
#include <QString>

#include <cstdlib>
#include <optional>

// What every fuzz target needs before its first input: a Qt core application (resources, temporary
// folder), silent alerts, and a scratch file to hand the bytes to readers that take a path.
class FuzzEnvironment
{
public:
    // Sets everything up once; later calls do nothing.
    static void ensure();
    // Writes the input to a scratch file named `fileName` in a private folder and answers its path.
    static QString writeScratchFile(const QString& fileName, const uint8_t* data, size_t size);
    // The input read as a property list of any of its forms, or nothing when it is not one.
    static std::optional<Value> propertyList(const uint8_t* data, size_t size);
    // Stops the run where a reader broke a promise it makes about what it answers.
    static void require(bool condition)
    {
        if (!condition)
            std::abort();
    }
};
