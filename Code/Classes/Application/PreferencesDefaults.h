#pragma once

#include "Platform/PropertyList/Value.h"

#include <QDateTime>
#include <QString>

#include <utility>
#include <vector>

// Every key of the preferences dictionary with the value it takes when the file lacks it, in the order
// in which missing keys are filled in. "updatesLastCheckDate" has none: it is written by the first check, so
// that the Preferences window shows no date until one was made (the schedule counts from the installation).
// The few defaults that depend on the user and the installation come from an Environment, so that tests can
// fix them.
class PreferencesDefaults
{
public:
    struct Environment
    {
        QString homePath;
        // Stands in for the modification date of the application bundle: the executable's.
        QDateTime applicationModified;
        QString userFullName;
        QString loginName;
    };
    using Entry = std::pair<QString, Value>;

    static Environment currentEnvironment();

    static std::vector<Entry> table(const Environment& environment);
    static std::vector<Entry> gridTable();
    // "authors" is the user's full name, else the login name, else ""; the other fields are empty.
    static Dict GetDefaultMetadata(const Environment& environment);

    static constexpr int kPreferencesVersion = 160000;
    static constexpr int kLastVersionRun = 166000;
};
