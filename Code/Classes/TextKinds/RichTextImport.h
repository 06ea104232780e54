#pragma once

#include <QColor>
#include <QSizeF>
#include <QString>

class ZTSprites;
class ZTTreeNode;

// A rich-text file dropped on the stage or the timeline becomes a 2D text named after the file, in a frame
// 0.8 times the stage's width and as tall as the stage, its runs without a colour of their own (or too close
// to the stage's background) in one that shows on it. A file that cannot be read makes nothing and an alert
// names it with the reason.
class RichTextImport
{
public:
    static ZTTreeNode* NewTextFromFile(ZTSprites& tree, const QString& path, const QSizeF& stageSize,
                                       const QColor& stageBackground);
};
