/*
 * Turns a rich-text file into a timeline item in one pass: the file is read into a document, its
 * colours are adapted to the stage, and the result goes as RTF into a new item added through the
 * tree.
 */
#include "TextKinds/RichTextImport.h"

#include "Animation/TimelineHooks.h"
#include "Animation/ZTSprites.h"
#include "Objects/AnimationGlobals.h"
#include "Platform/System/AlertService.h"
#include "Platform/Text/RichTextFile.h"
#include "Platform/Text/RtfWriter.h"
#include "TextKinds/TextColourOnStage.h"
#include "TextKinds/TextItemDicts.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTextDocument>

ZTTreeNode* RichTextImport::NewTextFromFile(ZTSprites& tree, const QString& path, const QSizeF& stageSize,
                                            const QColor& stageBackground)
{
    QString error;
    const std::unique_ptr<QTextDocument> text = RichTextFile::read(path, &error);
    if (!text) {
        AlertService::instance().runAlert(
            QCoreApplication::translate("ZTGLManager", "Cannot import “%1”:").arg(QFileInfo(path).fileName()),
            error, {QCoreApplication::translate("ZTGLManager", "OK")});
        return nullptr;
    }
    // This must come before the RTF is written: the item gets those bytes, not the document.
    TextColourOnStage::makeVisibleOn(*text, stageBackground);
    // A stage of 1920 by 1080 gives a frame of 1536 by 1080.
    const QRectF frame(0, 0, 0.8 * stageSize.width(), stageSize.height());
    return tree.AddNewDataToSelection(
        TextItemDicts::newTextItem(RtfWriter().write(*text), QFileInfo(path).completeBaseName(), frame,
                                   gPlayBackTime, TimelineHooks::current().defaultSpriteDuration()));
}
