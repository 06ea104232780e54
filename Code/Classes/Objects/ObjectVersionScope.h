#pragma once

// The version of the data being read: 160000 for data of this version, a document's "fileVersion" or a
// pasted sprite archive's "spriteVersion" while that data is read. Sprites, scene objects, static lights
// and the background convert older dictionaries by comparing with it.
extern int gCurrentObjectVersion;

// Sets gCurrentObjectVersion for one read and restores the previous value when the read ends, however it
// ends. A version left behind by a read would make a later paste, duplicate or undo convert current data
// as if it were old.
class ObjectVersionScope
{
public:
    static constexpr int kCurrentObjectVersion = 160000;

    explicit ObjectVersionScope(int version);
    ~ObjectVersionScope();

    ObjectVersionScope(const ObjectVersionScope&) = delete;
    ObjectVersionScope& operator=(const ObjectVersionScope&) = delete;

private:
    int mPreviousVersion;
};
