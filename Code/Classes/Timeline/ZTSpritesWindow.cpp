/*
 * Builds the timeline window's widgets and routes what the user does in them to one controller,
 * mViews. The constructor makes the top row, the outline pane and the bars pane in that order, and
 * the callbacks it hands out look up mViews only when they run, so the widgets can exist before
 * the controller does. Keys pressed in the window go to the controller as well. An event filter on
 * the whole application watches for modifier keys and passes their changes to the bars.
 */
#include "Timeline/ZTSpritesWindow.h"

#include "Animation/TimelineZoom.h"
#include "Objects/AnimationGlobals.h"
#include "Platform/System/ModifierKeys.h"
#include "Stage/TransportBar.h"
#include "Timeline/OVSpritesSplitView.h"
#include "Timeline/OutlineRulerBand.h"
#include "Timeline/SpriteOutlineModel.h"
#include "Timeline/TimelineColors.h"
#include "Timeline/TimelineImages.h"
#include "Timeline/TimelineViews.h"
#include "Timeline/ZTSpriteOutlineView.h"
#include "Timeline/ZTSpritesRulerView.h"
#include "Timeline/ZTSpritesScrollView.h"
#include "Timeline/ZTSpritesView.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>

bool gOptionKeyDown = false;

namespace {

constexpr int kOutlineWidth = 220;

// Without margins or spacing, the ruler and the band of the same height above the outline both
// start at the top of their panes, so what lies below them starts level on both sides.
QVBoxLayout* stackedLayout(QWidget* pane)
{
    auto* layout = new QVBoxLayout(pane);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    return layout;
}

} // namespace

ZTSpritesWindow::ZTSpritesWindow(ZTSprites& tree, PlaybackClock& clock, QWidget* parent)
    : QWidget(parent), mModel(std::make_unique<SpriteOutlineModel>(tree))
{
    setWindowTitle(tr("Timeline"));
    // A plain QWidget paints its palette's Window colour only when this is on.
    setAutoFillBackground(true);
    QPalette colors = palette();
    colors.setColor(QPalette::Window, TimelineColors::white70());
    setPalette(colors);
    QVBoxLayout* layout = stackedLayout(this);
    layout->addWidget(makeTopRow(clock));
    // The outline pane comes first because it creates mRuler, which makeBarsPane() puts into its
    // layout and whose height the split is given.
    QWidget* outlinePane = makeOutlinePane();
    QWidget* barsPane = makeBarsPane();
    mSplit = new OVSpritesSplitView(outlinePane, barsPane, mRuler->height(), this);
    mSplit->setSizes({kOutlineWidth, 600});
    layout->addWidget(mSplit, 1);
    // mViews is still null here, so none of these callbacks may run before it is assigned below.
    mBars = new ZTSpritesView(tree, {[this](ZTTreeNode* node, bool shift) { mViews->selectRow(node, shift); },
                                     [this] { mViews->clearSelection(); },
                                     [this](QKeyEvent& event) { return mViews->timelineKey(event); },
                                     [this](ZTSprite& sprite) { mViews->openSprite(sprite); },
                                     [this](const QStringList& paths, QPointF point) {
                                         return mViews->importFiles(paths, point);
                                     }});
    mScroll->setWidget(mBars);
    mBars->setSnapLineArea(barsPane);
    // Made after the widgets because it receives this window, whose accessors would return null
    // for whatever had not been built yet.
    mViews = std::make_unique<TimelineViews>(tree, clock, *this);
    // Installed last: from now on a modifier key reaches mBars through eventFilter().
    qApp->installEventFilter(this);
}

// The controller goes first: nothing it installed may call into widgets being destroyed.
ZTSpritesWindow::~ZTSpritesWindow()
{
    // From here on no key event can lead to mBars while the widgets are being taken down.
    qApp->removeEventFilter(this);
    mViews.reset();
    // Deleted by hand because members, mModel among them, are destroyed before the QWidget base
    // deletes its children, and the outline view was built on *mModel.
    delete mSplit;
    mSplit = nullptr;
}

QWidget* ZTSpritesWindow::makeTopRow(PlaybackClock& clock)
{
    auto* row = new QWidget(this);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 6, 0);
    mTransport = new TransportBar(clock, row);
    layout->addWidget(mTransport, 1);
    const std::pair<const char*, int> zooms[] = {{"\u2212", TimelineZoom::kTagZoomIn},
                                                 {"1:1", TimelineZoom::kTagOneToOne},
                                                 {"+", TimelineZoom::kTagZoomOut}};
    for (const auto& [title, tag] : zooms) {
        auto* button = new QToolButton(row);
        // The minus is U+2212, outside ASCII, so the titles are decoded as UTF-8.
        button->setText(QString::fromUtf8(title));
        button->setAutoRaise(true);
        // The tag is captured by value, so each button keeps its own after the loop ends.
        connect(button, &QToolButton::clicked, this,
                [this, tag = tag] { mViews->ChooseZoomSpriteViewOne(tag); });
        layout->addWidget(button);
    }
    mZoomLabel = new QLabel(row);
    mZoomLabel->setMinimumWidth(80);
    layout->addWidget(mZoomLabel);
    return row;
}

QWidget* ZTSpritesWindow::makeOutlinePane()
{
    auto* pane = new QWidget;
    QVBoxLayout* layout = stackedLayout(pane);
    // Made here, without a parent, because the band above the outline needs its height;
    // makeBarsPane() adopts it into its own layout later.
    mRuler = new ZTSpritesRulerView(Qt::Horizontal);
    mRuler->setBackground(TimelineImages::rulerPattern());
    layout->addWidget(new OutlineRulerBand(mRuler->height()));
    // Like mViews, mScroll is null until later and is read only when a callback runs. The last
    // callback passes wheel events on to the bars' viewport, so turning the wheel over the outline
    // scrolls the bars.
    mOutline = new ZTSpriteOutlineView(
        *mModel,
        {[this](ZTTreeNode* node) { mViews->switchOnOff(node); },
         [this](ZTTreeNode* node) { mViews->toggleLock(node); }, [this] { mViews->clearSelection(); },
         [this](QKeyEvent& event) { return mViews->timelineKey(event); },
         [this](const std::vector<ZTTreeNode*>& rows, ZTTreeNode* parent, int index) {
             return mViews->moveRows(rows, parent, index);
         },
         [this](const QStringList& paths, ZTTreeNode* parent, int index) {
             return mViews->dropFiles(paths, parent, index);
         },
         [this](const QByteArray& surfaces, ZTTreeNode* parent, int index) {
             return mViews->dropSurfaces(surfaces, parent, index);
         },
         [this](QWheelEvent& event) { QApplication::sendEvent(mScroll->viewport(), &event); }});
    layout->addWidget(mOutline, 1);
    return pane;
}

QWidget* ZTSpritesWindow::makeBarsPane()
{
    auto* pane = new QWidget;
    QVBoxLayout* layout = stackedLayout(pane);
    layout->addWidget(mRuler);
    mScroll = new ZTSpritesScrollView([this] { mViews->clearSelection(); });
    layout->addWidget(mScroll, 1);
    return pane;
}

// A true result means the controller used the key; any other key goes to QWidget, which lets it
// travel on to the parent.
void ZTSpritesWindow::keyPressEvent(QKeyEvent* event)
{
    if (!mViews->timelineKey(*event))
        QWidget::keyPressEvent(event);
}

// Changes that arrive during an export are dropped, not kept for later.
void ZTSpritesWindow::TheFlagsChanged(Qt::KeyboardModifiers modifiers)
{
    if (gIsExporting)
        return;
    mBars->modifiersChanged(modifiers);
}

// Only observes: the result is the base class's in both returns, so the keys still reach the
// widgets they were meant for.
bool ZTSpritesWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease)
        return QWidget::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    // The key itself must be a modifier; a letter typed with Shift held has its own key code and
    // is passed over.
    const bool modifierKey = key->key() == Qt::Key_Alt || key->key() == Qt::Key_Control ||
                             key->key() == Qt::Key_Shift || key->key() == Qt::Key_Meta;
    // An event offered to several widgets in turn is taken each time, which changes nothing more.
    if (modifierKey && !key->isAutoRepeat() && watched->isWidgetType() &&
        !qobject_cast<QLineEdit*>(QApplication::focusWidget()))
        TheFlagsChanged(ModifierKeys::afterKeyEvent(*key));
    return QWidget::eventFilter(watched, event);
}
