#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// The media files that the general pasteboard names: the sprite data's media, the texture data's files and
// files copied as such. A paste copies them into the document it goes to, so whatever the document holds
// now, they are wanted as long as the pasteboard names them, and the document's housekeeping keeps them.
class PasteboardMediaNames
{
public:
    // By file name without regard to case or Unicode composition, as the document's own in-use test
    // compares them. The pasteboard is read at the first question only (it may belong to another program,
    // which takes a while to answer), and not again; nothing is named without a pasteboard or with data
    // that cannot be read.
    bool names(const QString& fileName) const;

private:
    void read() const;
    void addSpriteData(const QByteArray& data) const;
    void addTextureData(const QByteArray& data) const;
    void add(const QString& path) const;

    mutable std::optional<QStringList> mNames;
};
