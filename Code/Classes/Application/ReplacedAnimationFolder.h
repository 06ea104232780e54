#pragma once

#include <QString>

// An existing animation folder that a Save As replaces. It is set aside under a hidden name beside itself
// rather than deleted, so that a save that fails on its way gives it back whole; only once the new folder
// is written does it go. Nothing but an animation folder is ever replaced: a real folder that holds its own
// document file. A folder of other files, a file or a link of the same name is the user's, and stays.
class ReplacedAnimationFolder
{
public:
    explicit ReplacedAnimationFolder(const QString& folder);
    // A folder still set aside goes back to its name.
    ~ReplacedAnimationFolder();
    ReplacedAnimationFolder(const ReplacedAnimationFolder&) = delete;
    ReplacedAnimationFolder& operator=(const ReplacedAnimationFolder&) = delete;

    // Whether anything has the folder's name (a dangling link included).
    bool exists() const;
    // Why the existing item may not be replaced; empty when it is an animation folder.
    QString refusal() const;
    // Moves the animation folder out of the way; false, with the reason, when it cannot be moved.
    bool setAside(QString* reason);
    // The new folder is in place: the old one is deleted.
    void discard();

private:
    QString mFolder;
    QString mAside;
};
