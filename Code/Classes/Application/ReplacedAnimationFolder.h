#pragma once

#include <QString>

// An existing animation folder that a Save As replaces. It is set aside under a hidden name beside itself
// rather than deleted, so that a save that fails on its way gives it back whole; only once the new folder
// is written, and its name flushed to the disk, does it go. Nothing but an animation folder is ever
// replaced: a real folder that holds its own document file. A folder of other files, a file or a link of
// the same name is the user's, and stays.
//
// A program killed between setting the folder aside and deleting it leaves it hidden beside the new one,
// as ".<name>.orvanti-replaced" (or ".<name>_<n>.orvanti-replaced"), still holding its document file
// "<name>.ovx": the document file is the last thing deleted from it, so that a deletion cut short leaves a
// folder that is still known for ours. recoverLeftovers() finds such folders and settles them.
class ReplacedAnimationFolder
{
public:
    // The folders that a Save As into `folder` set aside and did not delete. When an animation folder has
    // the name again (the new one was written whole), they go; when nothing has it (the save was killed
    // before the new one was there), the last one set aside comes back to it. Anything else with the name,
    // such as a new folder cut short, is left with them, for nothing is deleted that may be the only copy.
    // Answers how many were removed or given back.
    static int recoverLeftovers(const QString& folder);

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
