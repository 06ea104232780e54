/*
 * Gathers the file names the clipboard refers to into one list and answers membership questions
 * from it. The first question with a non-empty name fills the list from up to three sources:
 * sprite data, texture data and copied file URLs. All three end in add(), which stores names in
 * the same normalized form that a question is converted to.
 */
#include "Application/PasteboardMediaNames.h"

#include "Animation/TexturePasteboard.h"
#include "Timeline/SpriteArchive.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMimeData>
#include <QUrl>

bool PasteboardMediaNames::names(const QString& fileName) const
{
    if (fileName.isEmpty())
        return false;
    if (!mNames)
        read();
    return mNames->contains(fileName.normalized(QString::NormalizationForm_C), Qt::CaseInsensitive);
}

void PasteboardMediaNames::read() const
{
    // The list is created, still empty, before the early returns below, so a read that finds
    // nothing also counts as done and names() can dereference the list.
    mNames.emplace();
    // A program without a GUI application has no pasteboard.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return;
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    if (!data)
        return;
    if (data->hasFormat(SpriteArchive::kPasteboardType))
        addSpriteData(data->data(SpriteArchive::kPasteboardType));
    if (data->hasFormat(TexturePasteboard::kType))
        addTextureData(data->data(TexturePasteboard::kType));
    for (const QUrl& url : data->urls()) {
        if (url.isLocalFile())
            add(url.toLocalFile());
    }
}

void PasteboardMediaNames::addSpriteData(const QByteArray& data) const
{
    const std::optional<Dict> archive = SpriteArchive::unarchive(data);
    if (!archive)
        return;
    for (const Value& path : archive->getArray("usedCastFiles")) {
        if (path.isString())
            add(path.toString());
    }
}

void PasteboardMediaNames::addTextureData(const QByteArray& data) const
{
    const std::optional<TexturePasteboard::Slot> slot = TexturePasteboard::decode(data);
    if (!slot)
        return;
    for (const char* key : {"mapPath", "movieHRPath"}) {
        if (const Value* path = slot->textureDict.find(key); path && path->isString())
            add(path->toString());
    }
}

void PasteboardMediaNames::add(const QString& path) const
{
    // Only the last path component counts: "/a/b/Clip.mov" is kept as "Clip.mov", while "/a/b/"
    // has an empty file name and is dropped.
    const QString name = QFileInfo(path).fileName();
    if (!name.isEmpty())
        mNames->append(name.normalized(QString::NormalizationForm_C));
}
