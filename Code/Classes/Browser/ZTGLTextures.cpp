#include "Browser/ZTGLTextures.h"

#include "Browser/ZTCastTableView.h"

#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QVBoxLayout>

#include <functional>

ZTGLTextures* gTexturesObj = nullptr;

namespace {

// Textures live in the context every view shares; when none is current the shared one is made current on
// a surface of its own for the work.
void inSharedContext(const std::function<void()>& work)
{
    if (QOpenGLContext::currentContext()) {
        work();
        return;
    }
    QOpenGLContext* shared = QOpenGLContext::globalShareContext();
    QOffscreenSurface surface;
    surface.setFormat(shared ? shared->format() : QSurfaceFormat::defaultFormat());
    surface.create();
    const bool current = shared && shared->makeCurrent(&surface);
    work();
    if (current)
        shared->doneCurrent();
}

} // namespace

ZTGLTextures::ZTGLTextures(QWidget* parent)
    : QWidget(parent, Qt::Tool), mGrid(new ZTCastTableView(mMembers, this))
{
    setObjectName("castWindow");
    setWindowTitle(tr("Cast"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(mGrid);
    resize(ZTCastTableView::kCellSize * 6 + 20, ZTCastTableView::kCellSize * 5);
    gTexturesObj = this;
}

ZTGLTextures::~ZTGLTextures()
{
    if (gTexturesObj == this)
        gTexturesObj = nullptr;
    // The members' texture names are deleted in the context that holds them, not leaked.
    inSharedContext([&] { mMembers.SetCastArray({}); });
}

void ZTGLTextures::InitCastArray()
{
    inSharedContext([&] { mMembers.InitCastArray(); });
    mGrid->reloadData();
}

void ZTGLTextures::SetCastArray(const ValueArray& records)
{
    inSharedContext([&] { mMembers.SetCastArray(records); });
    mGrid->reloadData();
}

int ZTGLTextures::addFiles(const QStringList& paths, int index)
{
    int added = 0;
    inSharedContext([&] { added = mMembers.addFiles(paths, index); });
    mGrid->reloadData();
    return added;
}
