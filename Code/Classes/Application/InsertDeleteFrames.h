#pragma once

#include "Animation/FramesEditRequest.h"

#include <QString>

#include <optional>

class FramesEdit;
class ZTSprites;

// The insert/delete-frames dialog without its widgets: the mode and title chosen by the opening command,
// the count the field shows (100 at first, then the last one typed), the two check boxes, and OK, which
// refuses a count that is not positive, a deletion past the end frame or an insertion past what a sprite can
// hold with an alert and keeps the dialog open, or else hands the request to the frame edit.
class InsertDeleteFrames
{
public:
    static constexpr int kInsertFramesTag = 7009;
    static constexpr int kDeleteFramesTag = 7010;
    static constexpr int kFirstCount = 100;

    // False for a tag that is neither insert nor delete: the dialog does not open.
    bool Open(int tag);
    bool isInsert() const { return mModeTag == kInsertFramesTag; }
    // "Insert Frames" or "Delete Frames"; the label shows it followed by ":".
    QString title() const;
    QString labelText() const { return title() + ':'; }

    QString countText() const { return mCountText; }
    void setCountText(const QString& text) { mCountText = text; }
    bool selectedSpritesOnly = false;
    bool changeDuration = false;

    // OK: true when the edit ran and the dialog closes; false after an alert (the dialog stays open).
    bool Apply(ZTSprites& sprites, FramesEdit& edit);
    // The sprites the edit concerns, as OK would hand them over.
    FramesEditRequest request(const ZTSprites& sprites) const;

private:
    bool refuse(const QString& message);

    int mModeTag = 0;
    QString mCountText;
};
