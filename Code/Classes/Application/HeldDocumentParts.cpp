#include "Application/HeldDocumentParts.h"

#include "Application/DocumentMetadata.h"
#include "Objects/AnimationGlobals.h"
#include "Platform/PropertyList/Archive.h"

#include <QFileInfo>

#include <utility>

namespace {

bool namesFile(const Value& value, const QString& fileName);

bool dictNamesFile(const Dict& dict, const QString& fileName)
{
    for (const auto& [key, entry] : dict) {
        if (namesFile(entry, fileName))
            return true;
    }
    return false;
}

bool namesFile(const Value& value, const QString& fileName)
{
    switch (value.type()) {
    case Value::Type::String:
        return QFileInfo(value.toString())
                   .fileName()
                   .normalized(QString::NormalizationForm_C)
                   .compare(fileName, Qt::CaseInsensitive) == 0;
    case Value::Type::Array:
        for (const Value& entry : value.array()) {
            if (namesFile(entry, fileName))
                return true;
        }
        return false;
    case Value::Type::Dictionary:
        return dictNamesFile(value.dict(), fileName);
    default:
        return false;
    }
}

} // namespace

HeldDocumentParts::HeldDocumentParts() = default;

bool HeldDocumentParts::LoadSpritesDict(Dict spritesDict)
{
    mSpritesDict = std::move(spritesDict);
    return true;
}

QByteArray HeldDocumentParts::ArchiveSpritesDict(QString* error) const
{
    return Archive::archive(Value(mSpritesDict), error);
}

QStringList HeldDocumentParts::ItemNames() const
{
    return DocumentMetadata::SpriteNames(mSpritesDict);
}

void HeldDocumentParts::SetBackgroundWithDict(const Dict* backgroundDict)
{
    mBackground = backgroundDict ? *backgroundDict : Dict();
}

void HeldDocumentParts::StopPlaying()
{
    gIsPlaying = false;
}

bool HeldDocumentParts::IsMediaFileInUse(const QString& fileName) const
{
    if (fileName.isEmpty())
        return false;
    // A folder copied from another system may spell a name decomposed where the document composes it, or
    // the other way round: both name the one file the user sees.
    const QString composed = fileName.normalized(QString::NormalizationForm_C);
    return dictNamesFile(mSpritesDict, composed) || dictNamesFile(mBackground, composed);
}
