#pragma once

#include "Browser/SpriteLibraryFolder.h"

#include <QSize>
#include <QStringList>
#include <QWidget>

class OVSpriteLibraryTableView;
class QLabel;
class QMimeData;
class SpriteLibraryServices;

// The sprite library pane: the packages of the library folder listed by name with their kind, the preview
// of the selected one below. Sprites come in dragged from the timeline, sprite files and packages dropped
// from the file manager; they go out dragged as packages onto the stage, the timeline or a folder.
// Renaming edits the name in place; deleting asks first. There is no undo in the library.
class OVSpriteLibrary : public QWidget
{
    Q_OBJECT

public:
    OVSpriteLibrary(SpriteLibraryServices& services, const QString& folder, QWidget* parent = nullptr);

    // False when the folder could be neither found nor created (the log says which).
    bool isOpen() const { return mOpen; }
    const SpriteLibraryFolder& folder() const { return mFolder; }
    OVSpriteLibraryTableView& list() const { return *mList; }
    const QLabel& previewView() const { return *mPreviewView; }
    // Above the list: how many packages are not listed because their names are not valid UTF-8; hidden for
    // none.
    const QLabel& undecodableLine() const { return *mUndecodable; }

    void SortAndReloadData();
    void SelectNextRow(int step);
    void DeleteSelectedItems();
    void tableViewSelectionDidChange();

    // Drops: the program's own sprite from the timeline, or sprite files and packages.
    bool acceptsDrop(const QMimeData& data) const;
    bool acceptDrop(const QMimeData& data);
    // The packages of the rows, for a drag out.
    QStringList packagePaths(const QList<int>& rows) const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void reload();
    void showUndecodablePackages();
    void showPreview(const QImage& preview);
    void renameRow(int row, const QString& name);
    void endDrop(const QString& lastAdded);
    QString addFile(const QString& path);

    SpriteLibraryServices& mServices;
    SpriteLibraryFolder mFolder;
    QLabel* mUndecodable;
    OVSpriteLibraryTableView* mList;
    QLabel* mPreviewView;
    QSize mPreviewSize;
    bool mOpen = false;
    bool mReloading = false;
};
