#pragma once

#include <QStringList>

#include <functional>

// File › Import…: a file of any kind a drop on the stage takes, chosen in a panel. Where the file can be
// split into layers, the user is asked whether to make one picture or one rectangle per layer, which a drop
// asks with a modifier key.
class FileImportCommand
{
public:
    // Imports the files; the split of a layered picture is the user's answer. True when something was made.
    using Import = std::function<bool(const QStringList& paths, bool splitLayers)>;

    // Answers of the split question, in its button order.
    enum SplitAnswer
    {
        kOnePicture = 0,
        kSplitIntoLayers = 1,
        kCancel = 2,
    };

    // Panel, question, import; false when cancelled or nothing was made.
    static bool Run(const Import& import);
};
