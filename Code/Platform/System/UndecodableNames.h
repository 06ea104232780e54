#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// Names that the program's file names cannot carry: bytes not valid in the system's encoding (UTF-8) decode
// to replacement characters, so the decoded name opens nothing, and the folder listings leave such entries
// out without a word. Code that copies a folder asks here first, so that it refuses rather than drop them.
class UndecodableNames
{
public:
    // The first entry of `folder` or of a folder below it (links not followed) whose name does not survive
    // decoding and encoding again, as "<folder>/<name>" with the name's bytes escaped (\xNN); empty when
    // there is none.
    static QString firstBelow(const QString& folder);
    // The names of `folder`'s own entries that do not survive decoding, as the folder holds them, at most
    // `most` of them.
    static QList<QByteArray> namesIn(const QString& folder, qsizetype most);
    // One entry's name as a message shows it: valid text as it is, every other byte as \xNN.
    static QString escaped(const QByteArray& name);

private:
    static QString firstIn(const QString& folder);
};
