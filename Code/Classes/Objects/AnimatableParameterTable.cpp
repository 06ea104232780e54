/*
 * Turns the text of a parameter list into two parallel lists, keys and display names, in which the
 * position of a line is the parameter index, plus a hash from key to indexes.
 * MakeDefaulParameterList reads the resource and passes its text to loadFromText, which empties
 * all three and fills them again once the whole text has passed its checks, so a lookup meets a
 * full table or an empty one. The old-key functions use a fixed array instead and work without a
 * load.
 */
#include "Objects/AnimatableParameterTable.h"

#include "Platform/System/AlertService.h"
#include "Platform/System/Log.h"

#include <QCoreApplication>
#include <QFile>

#include <array>

QStringList gParameterKeys;
QStringList gParameterNames;

namespace {

// gParameterKeys by key, kept with it by loadFromText and clear. A null key names no parameter.
QHash<QString, QList<int>> gParameterIndexesByKey;

// The place in this array is the answer of OldPosIndexFromKey: kXPosValue is 0 and kFadeValue is
// 15. Moving an entry would give old values another meaning.
const std::array<const char*, AnimatableParameterTable::kOldParameterCount> kOldParameterKeys = {
    "kXPosValue",       "kYPosValue",       "kZPosValue",       "kXRotValue",       "kYRotValue",
    "kZRotValue",       "kXSizeValue",      "kYSizeValue",      "kZSizeValue",      "kXCenterValue",
    "kYCenterValue",    "kZCenterValue",    "kXAnchorValue",    "kYAnchorValue",    "kZAnchorValue",
    "kFadeValue",       "kVolumeValue",     "kParameter1Value", "kParameter2Value", "kParameter3Value",
    "kParameter4Value", "kParameter5Value", "kParameter6Value"};

constexpr int kMinimumFieldCount = 3;

QString wrongLineCountMessage(int lineCount)
{
    return QString::asprintf("MakeDefaulParameterList totNames = %d != %d", lineCount,
                             AnimatableParameterTable::kParameterCount);
}

// The name key itself when no translation exists, as an untranslated key shows as itself.
QString displayNameForKey(const QString& nameKey)
{
    return QCoreApplication::translate(AnimatableParameterTable::kTranslationContext,
                                       nameKey.toUtf8().constData());
}

// Without the table no curve can be named in a document. The program still runs, so that what the user has
// open is not lost, but it says plainly that the installation must be repaired.
void reportDamagedList(const QString& resourcePath, const QString& logLine)
{
    for (int i = 0; i < 3; ++i)
        AlertService::instance().beep();
    Log::write(logLine);
    AlertService::instance().runAlert(
        QCoreApplication::translate("AnimatableParameterTable", "The installation is damaged"),
        QCoreApplication::translate(
            "AnimatableParameterTable",
            "The parameter list %1 could not be read (%2). Animation curves cannot be "
            "saved in documents until the program is installed again.")
            .arg(resourcePath, logLine),
        {});
}

} // namespace

// A carriage return followed by a line feed counts as two line ends: "a\r\nb" gives "a", "" and
// "b". A line end after the last line likewise adds an empty line, which loadFromText counts.
QStringList AnimatableParameterTable::resourceLines(const QString& text)
{
    QString unified = text;
    unified.replace(QLatin1Char('\n'), QLatin1Char('\r'));
    return unified.split(QLatin1Char('\r'), Qt::KeepEmptyParts);
}

QString AnimatableParameterTable::loadFromText(const QString& text)
{
    // Emptied before the checks, so that each failing return below leaves no table from an earlier
    // load.
    clear();
    const QStringList lines = resourceLines(text);
    if (lines.size() != kParameterCount)
        return wrongLineCountMessage(lines.size());

    // Collected in local lists first: a line that fails halfway must not leave the globals partly
    // filled.
    QStringList keys;
    QStringList names;
    for (int i = 0; i < kParameterCount; ++i) {
        const QStringList fields = lines[i].split(QLatin1Char('\t'));
        // Without a key the parameter could never be named in a document, so the whole list is refused.
        if (fields.size() < kMinimumFieldCount)
            return QString::asprintf("MakeDefaulParameterList line %d has %d fields != %d", i,
                                     int(fields.size()), kMinimumFieldCount);
        // The first field is not read and fields after the third are ignored. The index comes from
        // the line's place alone.
        keys.append(fields[1]);
        names.append(displayNameForKey(fields[2]));
    }
    gParameterKeys = keys;
    gParameterNames = names;
    for (int i = 0; i < kParameterCount; ++i) {
        // Indexes are appended as i rises, so a repeated key gets its list in rising order.
        if (!keys[i].isNull())
            gParameterIndexesByKey[keys[i]].append(i);
    }
    return QString();
}

void AnimatableParameterTable::MakeDefaulParameterList(const QString& resourcePath)
{
    QFile resource(resourcePath);
    if (!resource.open(QIODevice::ReadOnly)) {
        // loadFromText is not reached on this path, so the old table has to be emptied here.
        clear();
        reportDamagedList(resourcePath, wrongLineCountMessage(0));
        return;
    }
    const QString failure = loadFromText(QString::fromUtf8(resource.readAll()));
    if (!failure.isEmpty())
        reportDamagedList(resourcePath, failure);
}

void AnimatableParameterTable::clear()
{
    gParameterKeys.clear();
    gParameterNames.clear();
    gParameterIndexesByKey.clear();
}

const QString& AnimatableParameterTable::TimeKeyFromIndex(int index)
{
    // The function returns a reference, so the null answer needs a string that outlives the call.
    static const QString none;
    if (index < 0 || index >= gParameterKeys.size())
        return none;
    return gParameterKeys[index];
}

int AnimatableParameterTable::TimeIndexFromKey(const QString& key)
{
    // Scans the list and gives the lowest index of a repeated key, where TimeIndexesOfKey gives
    // them all.
    return int(gParameterKeys.indexOf(key));
}

const QList<int>* AnimatableParameterTable::TimeIndexesOfKey(const QString& key)
{
    const auto found = gParameterIndexesByKey.constFind(key);
    // The pointer leads into the hash itself, so it must not be kept across a later loadFromText
    // or clear.
    return found == gParameterIndexesByKey.constEnd() ? nullptr : &found.value();
}

int AnimatableParameterTable::OldPosIndexFromKey(const QString& key)
{
    for (int position = 0; position < kOldParameterCount; ++position) {
        if (key == QLatin1String(kOldParameterKeys[position]))
            return position;
    }
    return -1;
}

QString AnimatableParameterTable::OldKeyFromPosIndex(int position)
{
    if (position < 0 || position >= kOldParameterCount)
        return QString();
    return QString::fromLatin1(kOldParameterKeys[position]);
}
