#pragma once

#include <QCoreApplication>
#include <QString>

class ZTSprites;
class ZTTreeNode;

// The creation commands of sounds and scripts: NewSong: from a file brought into the document, the
// "Import Audio File" panel (tag 4032) and the script presets (tags 4020 .. 4024). Each inserts the new item
// where the selection says, with the tree's undo, and answers the node or nullptr.
class SoundAndScriptCommands
{
    Q_DECLARE_TR_FUNCTIONS(SoundAndScriptCommands)

public:
    static constexpr int kTagImportSound = 4032;

    explicit SoundAndScriptCommands(ZTSprites& tree) : mTree(tree) {}

    // The path is stored unchanged. A sound that cannot be decoded is still added (it plays once its file
    // can be read) after an alert naming the file.
    ZTTreeNode* NewSong(const QString& path);
    ZTTreeNode* AskImportAudioFile();
    ZTTreeNode* NewScript(int tag);

    static bool isScriptPresetTag(int tag);

private:
    ZTSprites& mTree;
};
