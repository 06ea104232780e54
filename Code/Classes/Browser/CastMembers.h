#pragma once

#include "Platform/PropertyList/Value.h"

#include <QImage>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

class ZTGLTexture;

// The members of the cast window in display order: media textures (images, movies) with an identifier
// unique in the cast, or placeholders. Members are reordered by moving a group of them before another.
class CastMembers
{
public:
    struct Record
    {
        int castID = 0;
        QString filePath;
        // The file kind of ObjectServices::WhichFileKind; 0 for a placeholder.
        int castKind = 0;
        // Kept by placeholders only.
        std::optional<int> usedTimes;
        std::shared_ptr<ZTGLTexture> castObj;
    };

    static constexpr int kPlaceholders = 256;

    // 256 placeholders numbered 0 to 255; the next identifier is 256.
    void InitCastArray();
    // Rebuilt from records of {"castID", "filePath", "castKind"}, keeping those whose kind is the file's
    // kind and whose texture can be made, and whose identifier is neither negative, the largest an int holds,
    // nor taken by a record before; the next identifier follows the largest kept.
    void SetCastArray(const ValueArray& records);
    // {"castID", "filePath", "castKind"} of every member.
    ValueArray GetCastArray() const;
    // A texture of the file made and inserted at the index (clamped); false for a kind that is no image or
    // movie, or a texture that cannot be made. Needs a current OpenGL context.
    bool AddCastWithFilePath(const QString& path, int kind, int castID, int index);
    // Files dropped in: each becomes a member with its kind and the next identifier, while identifiers last.
    // Answers how many.
    int addFiles(const QStringList& paths, int index);

    ZTGLTexture* GetCastWithID(int castID) const;
    const Record* GetCastDictOfID(int castID) const;
    const Record* GetCastDictAtIndex(int index) const;
    ZTGLTexture* GetCastObjAtIndex(int index) const;
    QImage GetCastThumbnailAtIndex(int index) const;
    // -1 outside the members.
    int GetCastKindAtIndex(int index) const;
    int count() const { return static_cast<int>(mMembers.size()); }
    int maxId() const { return mMaxId; }

    // Moves the members at `indexes` (each once, in the listed order) before the member at `destination`
    // (at most the count). Answers where the first moved member ends up.
    int move(const std::vector<int>& indexes, int destination);

    // Columns of 74 points in a width (at least one), and the rows the cast fills in them.
    static int columnsForWidth(int width);
    static int rowsFor(int members, int columns);

private:
    std::vector<Record> mMembers;
    int mMaxId = 0;
};
