#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

// The 76 time keys and display names, ordered by parameter index (the axis number everywhere).
// Both are empty until MakeDefaulParameterList has loaded the compiled-in resource.
extern QStringList gParameterKeys;
extern QStringList gParameterNames;

// The fixed pairing of parameter index, time key (names a curve in documents) and display name,
// plus the 23 keys by which old documents named their values.
class AnimatableParameterTable
{
public:
    static constexpr int kParameterCount = 76;
    static constexpr int kOldParameterCount = 23;
    static constexpr const char* kResourcePath = ":/ParametersList";
    // Context of the display names for translators (the localisation table "Parameters").
    static constexpr const char* kTranslationContext = "Parameters";

    // Loads the resource into gParameterKeys and gParameterNames. A missing or bad resource leaves both
    // empty after three beeps, a log line and an alert that the installation is damaged.
    static void MakeDefaulParameterList(const QString& resourcePath = QString::fromLatin1(kResourcePath));

    // Fills both globals from the text of a parameter list. Answers an empty string on success; otherwise
    // both globals are left empty and the answer is the log line describing the failure.
    static QString loadFromText(const QString& text);
    // The lines of a resource text: every line feed counts as a carriage return, empty lines are kept.
    static QStringList resourceLines(const QString& text);
    static void clear();

    // Null for an index outside the loaded table.
    static const QString& TimeKeyFromIndex(int index);
    // Exact, case-sensitive; -1 when no loaded key matches.
    static int TimeIndexFromKey(const QString& key);
    // Every index whose loaded key equals `key` (one, unless the list repeats it), rising; null when none
    // does. Hashed: each sprite read looks up every key its time dictionary holds.
    static const QList<int>* TimeIndexesOfKey(const QString& key);
    // The old position 0-22 of an old key, -1 for any other string.
    static int OldPosIndexFromKey(const QString& key);
    // Null for a position outside 0-22.
    static QString OldKeyFromPosIndex(int position);
};
