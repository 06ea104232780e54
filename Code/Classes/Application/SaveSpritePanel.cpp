/*
 * Asks where to save a sprite and whether its textures are kept as path references, in one Qt file
 * dialog with a check box added at the bottom. run() passes the chosen path through
 * withSpriteExtension(), so the answer ends in the sprite-file extension whatever was typed.
 */
#include "Application/SaveSpritePanel.h"

#include "Platform/System/NameOnlyFileIconProvider.h"
#include "Timeline/SpriteArchive.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>

namespace {

QString saveSpritePanelText(const char* text)
{
    return QCoreApplication::translate("SaveSpritePanel", text);
}

} // namespace

std::optional<SpriteSaveChoice> SaveSpritePanel::run(const QString& suggestedName, QWidget* parent)
{
    QFileDialog panel(parent, saveSpritePanelText("Save Sprite"));
    panel.setObjectName("saveSpritePanel");
    // The check box lives inside the panel, which the platform's own dialogs do not allow.
    panel.setOption(QFileDialog::DontUseNativeDialog);
    panel.setIconProvider(NameOnlyFileIconProvider::shared());
    panel.setAcceptMode(QFileDialog::AcceptSave);
    panel.setFileMode(QFileDialog::AnyFile);
    panel.setNameFilter(saveSpritePanelText("Sprite files (*.%1)").arg(SpriteArchive::kExtension));
    panel.setDefaultSuffix(SpriteArchive::kExtension);
    // The extension is appended without a check, so the suggested name has to come without it.
    panel.selectFile(suggestedName + "." + SpriteArchive::kExtension);

    auto* references = new QCheckBox(saveSpritePanelText("Save Textures as path references"), &panel);
    references->setObjectName("saveTexturesAsPathReferences");
    references->setToolTip(saveSpritePanelText("Save only the absolute pathname of the textures. Recommended in case "
                              "the sprite contains large movies, and for local reuse."));
    references->setMinimumSize(230, 32);
    // Takes a new last row and spans all columns, so that the long label does not widen a single
    // column of the dialog.
    if (auto* grid = qobject_cast<QGridLayout*>(panel.layout()))
        grid->addWidget(references, grid->rowCount(), 0, 1, grid->columnCount());

    if (panel.exec() != QDialog::Accepted || panel.selectedFiles().isEmpty())
        return std::nullopt;
    // The default suffix helps only a name that has none: "walk.v2" already has the suffix "v2"
    // and gets the sprite extension here.
    return SpriteSaveChoice{withSpriteExtension(panel.selectedFiles().constFirst()), references->isChecked()};
}

QString SaveSpritePanel::withSpriteExtension(const QString& path)
{
    // Letter case is ignored, so an extension typed in capitals is not doubled. A different suffix
    // is kept and the extension added after it.
    if (QFileInfo(path).suffix().compare(SpriteArchive::kExtension, Qt::CaseInsensitive) == 0)
        return path;
    return path + "." + SpriteArchive::kExtension;
}
