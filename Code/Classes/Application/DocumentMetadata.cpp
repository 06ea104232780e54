/*
 * Fills in the computed keys of a metadata dictionary from facts the caller has gathered, changing
 * it in place and leaving its other keys alone. Name collection is a separate depth-first walk
 * over nested dictionaries, whose result can serve as one of those facts.
 */
#include "Application/DocumentMetadata.h"

#include "Application/DocumentFormat.h"
#include "Application/ProgramVersion.h"

#include <QSet>

namespace {

// `seen` holds the names in `names`: a tree of thousands of sprites is not searched again for each.
void collectNames(const Dict& item, QStringList& names, QSet<QString>& seen)
{
    for (const Value& child : item.getArray("subItems")) {
        const QString name = child.dict().getString("name");
        if (!name.isEmpty() && !seen.contains(name)) {
            seen.insert(name);
            names.append(name);
        }
        // Runs outside the test above, so items below an unnamed or repeated item are still
        // collected.
        collectNames(child.dict(), names, seen);
    }
}

} // namespace

void DocumentMetadata::AddThisFileMetadataTo(Dict& metadata, const Facts& facts)
{
    metadata.set("version", ProgramVersion::string());
    metadata.set("fileVersion", DocumentFormat::kFileVersion);
    metadata.set("creator", kCreator);
    // The floating-point divisor keeps fractions: an endTime of 90 gives 1.5, not 1.
    metadata.set("durationSeconds", facts.endTime / 60.0);
    metadata.set("pixelWidth", facts.stageSize.width());
    metadata.set("pixelHeight", facts.stageSize.height());

    if (!facts.spriteNames.isEmpty())
        metadata.set("spritenames", facts.spriteNames);

    QStringList texts;
    for (const QString& text : facts.texts) {
        const QString cleaned = RemoveUnusefulSpaces(text);
        if (!cleaned.isEmpty())
            texts.append(cleaned);
    }
    if (!texts.isEmpty())
        metadata.set("alltextcontent", texts.join(' '));
}

QStringList DocumentMetadata::SpriteNames(const Dict& spritesDict)
{
    QStringList names;
    QSet<QString> seen;
    collectNames(spritesDict, names, seen);
    return names;
}

QString DocumentMetadata::RemoveUnusefulSpaces(const QString& text)
{
    QString result;
    result.reserve(text.size());
    for (QChar c : text) {
        if (c == '\r' || c == '\n' || c == '\t')
            c = ' ';
        // Tests the output, after the conversion above, so mixed whitespace collapses too:
        // "a\r\n\tb" becomes "a b". A single leading or trailing space stays.
        if (c == ' ' && result.endsWith(' '))
            continue;
        result.append(c);
    }
    return result;
}
