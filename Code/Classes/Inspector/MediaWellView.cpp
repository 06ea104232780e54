/*
 * Gives a picture label the behaviour of a media target: focus, edit keys, a context menu, a file
 * chooser and file drops. Subclasses decide what is accepted and what happens to it through
 * acceptsData, dropData and the edit methods; the code here only routes events to them. A chosen
 * file is wrapped as drop data, so it passes through the same two methods as a dragged one, and
 * dropTaken follows only after success. Edits and the chooser are held back while an export runs.
 */
#include "Inspector/MediaWellView.h"

#include "Objects/AnimationGlobals.h"
#include "Platform/System/AlertService.h"
#include "Stage/StageDropServices.h"

#include <QDragEnterEvent>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QUrl>

#include <optional>

namespace {

// The platform's standard shortcuts are tried before the plain keys. The order matters where
// Shift+Delete is a binding for Cut: it gives Cut, not Delete. No value means that the key is not
// an edit.
std::optional<EditCommandResponder::Edit> editOfKey(const QKeyEvent& key)
{
    if (key.matches(QKeySequence::Cut))
        return EditCommandResponder::Edit::Cut;
    if (key.matches(QKeySequence::Copy))
        return EditCommandResponder::Edit::Copy;
    if (key.matches(QKeySequence::Paste))
        return EditCommandResponder::Edit::Paste;
    if (key.key() == Qt::Key_Delete || key.key() == Qt::Key_Backspace)
        return EditCommandResponder::Edit::Delete;
    return std::nullopt;
}

// The extensions of a list kept in the resources, one a line.
QStringList extensionsOfList(const QString& name)
{
    // The ":/" prefix reads from the resources built into the program. A list that cannot be
    // opened gives no extensions.
    QFile file(QStringLiteral(":/") + name);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList extensions;
    // Trimming drops the carriage return of a Windows line ending, and empty lines are skipped, so
    // "mov\r\n\n" gives just "mov".
    for (const QByteArray& line : file.readAll().split('\n')) {
        const QString extension = QString::fromUtf8(line).trimmed();
        if (!extension.isEmpty())
            extensions << extension;
    }
    return extensions;
}

// The folder of the file chosen last, where the next choice begins.
QString gChosenFolder;

} // namespace

MediaWellView::MediaWellView(QWidget* parent) : QLabel(parent)
{
    setAlignment(Qt::AlignCenter);
    setFrameShape(QFrame::StyledPanel);
    setFrameShadow(QFrame::Sunken);
    // The well takes the focus by a click and is left out of the Tab order.
    setFocusPolicy(Qt::ClickFocus);
    setAcceptDrops(true);
}

bool MediaWellView::isMediaFile(const QString& path)
{
    const int kind = StageDropServices::current().WhichFileKind(path);
    return kind == StageDropServices::kImageFile || kind == StageDropServices::kMovieFile;
}

QString MediaWellView::acceptableFile(const QMimeData* data)
{
    // The order of the tests guards front(), which needs a list that is not empty. Two files at
    // once are turned down as a whole; the first one is not picked out.
    if (!data || !data->hasUrls() || data->urls().size() != 1 || !data->urls().front().isLocalFile())
        return QString();
    const QString path = data->urls().front().toLocalFile();
    return QFileInfo(path).isFile() && isMediaFile(path) ? path : QString();
}

void MediaWellView::mousePressEvent(QMouseEvent* event)
{
    // During an export the focus stays where it is, but the press is still accepted below and does
    // not reach the parent.
    if (!gIsExporting)
        setFocus(Qt::MouseFocusReason);
    event->accept();
}

// ---- Edit keys ----

bool MediaWellView::event(QEvent* event)
{
    // The well's own edits come before the menu's shortcuts while it has the focus.
    if (event->type() == QEvent::ShortcutOverride && editOfKey(*static_cast<QKeyEvent*>(event))) {
        // Accepting the override does not run the edit. It makes Qt send the key as an ordinary
        // press, which then arrives in keyPressEvent.
        event->accept();
        return true;
    }
    return QLabel::event(event);
}

// Runs the edit that event() claimed from the shortcuts. An edit key is accepted even when the
// edit is impossible at the moment, so that it does not travel on to the parent; other keys go to
// the base class.
void MediaWellView::keyPressEvent(QKeyEvent* event)
{
    const std::optional<Edit> edit = editOfKey(*event);
    if (!edit) {
        QLabel::keyPressEvent(event);
        return;
    }
    if (!gIsExporting && canPerformEdit(*edit))
        performEdit(*edit);
    event->accept();
}

// The caller owns the menu. The enabled states are those of the moment it is built, so the edit
// tests its conditions again when it runs.
std::unique_ptr<QMenu> MediaWellView::makeEditMenu()
{
    struct Item
    {
        Edit edit;
        QString title;
        QKeySequence keys;
    };
    const Item items[] = {{Edit::Cut, tr("Cut"), QKeySequence::Cut},
                          {Edit::Copy, tr("Copy"), QKeySequence::Copy},
                          {Edit::Paste, tr("Paste"), QKeySequence::Paste},
                          {Edit::Delete, tr("Delete"), QKeySequence(Qt::Key_Delete)}};
    // Without a parent: the well may go while its menu is open.
    auto menu = std::make_unique<QMenu>();
    for (const Item& item : items) {
        QAction* action = menu->addAction(item.title);
        action->setShortcut(item.keys);
        action->setEnabled(!gIsExporting && canPerformEdit(item.edit));
        // Copied out of the loop's item, because the array is gone by the time the action is
        // triggered.
        const Edit edit = item.edit;
        // The edit runs once the menu has closed, and not at all when the well has gone by then: it may
        // rebuild the rows the well belongs to.
        connect(action, &QAction::triggered, this, [this, edit] {
            QMetaObject::invokeMethod(
                this,
                [this, edit] {
                    if (!gIsExporting && canPerformEdit(edit))
                        performEdit(edit);
                },
                Qt::QueuedConnection);
        });
    }
    menu->addSeparator();
    QAction* choose = menu->addAction(tr("Choose File…"));
    choose->setEnabled(!gIsExporting && isEnabled());
    connect(choose, &QAction::triggered, this, [this] {
        // Queued like the edits above, so the panel opens after the menu has closed, and not if
        // the well is gone. chooseFile makes its own tests again.
        QMetaObject::invokeMethod(
            this, [this] { chooseFile(); }, Qt::QueuedConnection);
    });
    return menu;
}

void MediaWellView::chooseFile()
{
    if (gIsExporting || !isEnabled())
        return;
    const QString path =
        AlertService::instance().runOpenPanel(tr("Choose an Image or a Movie"),
                                              extensionsOfList(QStringLiteral("ImageExtensions")) +
                                                  extensionsOfList(QStringLiteral("MovieExtensions")),
                                              gChosenFolder);
    if (path.isEmpty())
        return;
    // Remembered before the file is tested, so even a refused file sets the folder for the next
    // choice. The variable is shared by all wells.
    gChosenFolder = QFileInfo(path).absolutePath();
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(path)});
    // dropData runs only for data that was accepted; a refusal by either one leads to the alert.
    if (acceptsData(&data) && dropData(&data)) {
        dropTaken();
        return;
    }
    AlertService::instance().runAlert(tr("Cannot use the chosen file:"),
                                      tr("%1 is not an image or a movie file.").arg(path), {tr("OK")});
}

void MediaWellView::contextMenuEvent(QContextMenuEvent* event)
{
    // Accepted before the export test, so that the parent does not show a menu of its own in place
    // of this one.
    event->accept();
    if (gIsExporting)
        return;
    setFocus(Qt::PopupFocusReason);
    // The menu belongs to this call, not to the well. Since the well may go while exec() runs, no
    // member may be used after it.
    const std::unique_ptr<QMenu> menu = makeEditMenu();
    menu->exec(event->globalPos());
}

// ---- Drops ----

void MediaWellView::setHighlight(bool on)
{
    // Avoids a repaint when the state stays the same.
    if (mHighlight == on)
        return;
    mHighlight = on;
    update();
}

void MediaWellView::dragEnterEvent(QDragEnterEvent* event)
{
    if (!acceptsData(event->mimeData())) {
        event->ignore();
        return;
    }
    setHighlight(true);
    // The action is set to copy explicitly, whatever the source proposes, so that a source
    // offering a move does not treat its file as moved.
    event->setDropAction(Qt::CopyAction);
    event->accept();
}

// The data was tested when the drag entered, and Qt sends moves only after an accepted entry, so
// it is not tested again for each step.
void MediaWellView::dragMoveEvent(QDragMoveEvent* event)
{
    event->setDropAction(Qt::CopyAction);
    event->accept();
}

void MediaWellView::dragLeaveEvent(QDragLeaveEvent* event)
{
    setHighlight(false);
    QLabel::dragLeaveEvent(event);
}

void MediaWellView::dropEvent(QDropEvent* event)
{
    // Qt sends no leave event after a drop, so the frame has to be removed here, also when the
    // drop is then refused.
    setHighlight(false);
    if (!dropData(event->mimeData())) {
        event->ignore();
        return;
    }
    event->setDropAction(Qt::CopyAction);
    event->accept();
    dropTaken();
}

// The base class paints the picture first and the frame goes on top. While a drag hovers, the
// orange frame takes the place of the one from paintFrame.
void MediaWellView::paintEvent(QPaintEvent* event)
{
    QLabel::paintEvent(event);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (!mHighlight) {
        paintFrame(painter);
        return;
    }
    painter.setPen(QPen(QColor(255, 140, 0), 3));
    // The pen is 3 wide and centred on the line, so an inset of 2 keeps it within the well: it
    // covers 0.5 to 3.5 from each edge.
    painter.drawRect(QRectF(rect()).adjusted(2, 2, -2, -2));
}
