#pragma once

#include "Platform/PropertyList/Value.h"

#include <QByteArray>
#include <QString>

#include <optional>

class ZTSprites;
class ZTTreeNode;

// The import of OBJ and 3DS model files as new timeline items: the open panels of the new-object menu and
// the commands that read a chosen file. The file is read once, here; a file that cannot be read, or that
// holds no model, is refused with an alert naming it and the reason, and nothing is inserted. The model's
// geometry goes into the item itself, so the document never needs the file again.
class ModelImportCommands
{
public:
    // Larger files are refused before they are read.
    static constexpr qint64 kMaxModelFileBytes = 512ll * 1024 * 1024;

    explicit ModelImportCommands(ZTSprites& tree);

    ZTTreeNode* AskImportOBJFile();
    ZTTreeNode* AskImport3DSFile();
    ZTTreeNode* ImportObjFile(const QString& path);
    ZTTreeNode* Import3DSFile(const QString& path);

private:
    // The file's bytes, or nothing after the alert.
    std::optional<QByteArray> readModelFile(const QString& path) const;
    void refuse(const QString& path, const QString& reason) const;
    // A model made of part of its file: the user hears how much was left out.
    void notifyPartial(const QString& path, const QString& leftOut) const;
    ZTTreeNode* insertModel(int kind, const QString& path, const Dict& modelKeys);

    ZTSprites& mTree;
};
