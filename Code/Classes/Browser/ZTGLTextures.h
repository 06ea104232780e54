#pragma once

#include "Browser/CastMembers.h"

#include <QWidget>

class ZTCastTableView;

// The cast window: a palette of media textures shown as a grid of thumbnails, reordered by dragging. It
// holds its own cast, filled by `InitCastArray`, `SetCastArray` and `addFiles`. A component kept whole for
// whoever embeds it: the program itself makes none and offers no command that would show one.
class ZTGLTextures : public QWidget
{
    Q_OBJECT

public:
    explicit ZTGLTextures(QWidget* parent = nullptr);
    ~ZTGLTextures() override;

    CastMembers& members() { return mMembers; }
    const CastMembers& members() const { return mMembers; }
    ZTCastTableView& grid() const { return *mGrid; }

    void InitCastArray();
    void SetCastArray(const ValueArray& records);
    // Files become members at the index, their textures made in the program's shared OpenGL context.
    int addFiles(const QStringList& paths, int index);

private:
    CastMembers mMembers;
    ZTCastTableView* mGrid;
};

// The cast window alive, if any; null when there is none.
extern ZTGLTextures* gTexturesObj;
