/*
 * Builds the inspector: a header for the selected sprite, a row of pane buttons and a stack with
 * one scroll area per pane. A plain click on a button only emits paneChosen, and the pane changes
 * when showPane is called; a Control click tears the pane off. The pages in mPanes move between
 * their scroll area and a window of their own: PutTabViewInAWindow takes a page out, dock puts it
 * back, and a non-null entry in mDetached tells that it is out. The event filter sees the stack's
 * drags and clicks and the closing of torn-off windows, and the frames of those windows go into
 * the preferences.
 */
#include "Inspector/InspectorWindow.h"

#include "Animation/SpriteKindIcons.h"
#include "Inspector/InspectorPaneIcons.h"
#include "Objects/AnimationGlobals.h"
#include "Objects/ObjectServices.h"
#include "Platform/Geometry/GeometryStrings.h"
#include "Platform/PropertyList/Value.h"
#include "Platform/Text/VisibleText.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMimeData>
#include <QScreen>
#include <QScrollArea>
#include <QStackedWidget>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

// In pane order. The titles are also part of frameKey, so a reworded title no longer finds the
// frame stored under the old one.
const char* const kPaneTitles[] = {"Stage",         "Geometry", "Surfaces",       "Parameters",  "Alignment",
                                   "Static Lights", "Script",   "Sprite Library", "File Browser"};

// The layout is what setPane adds a pane's content to, so a page must not be made without it.
QWidget* makeFilledPage()
{
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    return page;
}

} // namespace

InspectorWindow::InspectorWindow(QWidget* parent)
    : QWidget(parent, Qt::Tool), mTabView(new QStackedWidget(this))
{
    setObjectName("inspectorWindow");
    setWindowTitle(tr("Inspector"));
    // Without this the window would not be sure to paint the grey set below as its background.
    setAutoFillBackground(true);
    QPalette grey = palette();
    grey.setColor(QPalette::Window, QColor::fromRgbF(0.7, 0.7, 0.7));
    setPalette(grey);
    // Adding in order makes the stack's index the pane's number. PutTabViewInAWindow and dock rely
    // on that, and on each stack entry being a QScrollArea, which they cast to unchecked.
    for (int index = 0; index < kPaneCount; ++index) {
        mPanes[size_t(index)] = makeFilledPage();
        auto* scroll = new QScrollArea(mTabView);
        // Lets the page fill the scroll area instead of staying at its own size hint.
        scroll->setWidgetResizable(true);
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setWidget(mPanes[size_t(index)]);
        mTabView->addWidget(scroll);
    }
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(makeHeader());
    // Must follow the loop above: it draws the button icons, which ask the stack for its current
    // pane, and that is 0 only once a pane has been added.
    layout->addWidget(makeSelector());
    layout->addWidget(mTabView, 1);
    // Takes the room of the panes while they are hidden (during an export), so that the header and the pane
    // buttons stay at the top instead of being spread over the window's height.
    layout->addStretch(0);
    mTabView->setAcceptDrops(true);
    // Routes the stack's drag and mouse press events through eventFilter.
    mTabView->installEventFilter(this);
    resize(kDetachedWidth + 40, 720);
}

// Docking stores each torn-off window's frame as it goes, so mFramePreferences, if set, must still
// be usable here.
InspectorWindow::~InspectorWindow()
{
    for (int index = 0; index < kPaneCount; ++index)
        dock(index);
}

QString InspectorWindow::paneTitle(int index)
{
    // Clamped, so an index of -1 gives "Stage" instead of reading outside the table.
    return tr(kPaneTitles[std::clamp(index, 0, kPaneCount - 1)]);
}

QWidget* InspectorWindow::makeHeader()
{
    auto* header = new QWidget(this);
    // A dark strip, so that the light grey of a pane title and the sprite's name stand out from the panes.
    header->setObjectName("inspectorHeader");
    header->setAutoFillBackground(true);
    QPalette dark = header->palette();
    dark.setColor(QPalette::Window, QColor(0x4a, 0x4a, 0x4a));
    dark.setColor(QPalette::WindowText, QColor(0xe6, 0xe6, 0xe6));
    header->setPalette(dark);
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(5, 4, 5, 4);
    // The sprite's bar texture lies under its kind's icon and name, as on its bar in the timeline.
    mSpriteIcon = new QLabel(header);
    // Stretches the bar texture over whatever size the label has.
    mSpriteIcon->setScaledContents(true);
    // Keeps the strip's height when showTitle takes the texture away.
    mSpriteIcon->setMinimumHeight(22);
    // The layout sits on the label itself, which makes the icon and the name its children, painted
    // over its pixmap.
    auto* strip = new QHBoxLayout(mSpriteIcon);
    strip->setContentsMargins(4, 2, 4, 2);
    strip->setSpacing(4);
    mCastIcon = new QLabel(mSpriteIcon);
    mName = new QLabel(mSpriteIcon);
    mName->setObjectName("inspectorSpriteName");
    // A sprite's name is a document's: a name that looks like markup must not load what it names.
    mName->setTextFormat(Qt::PlainText);
    QFont bold = mName->font();
    bold.setBold(true);
    mName->setFont(bold);
    strip->addWidget(mCastIcon);
    strip->addWidget(mName, 1);
    row->addWidget(mSpriteIcon, 1);
    return header;
}

QWidget* InspectorWindow::makeSelector()
{
    auto* selector = new QWidget(this);
    auto* row = new QHBoxLayout(selector);
    row->setContentsMargins(2, 0, 2, 2);
    row->setSpacing(1);
    mButtonGroup = new QButtonGroup(this);
    // Checking one button unchecks the others, so showPane need only check the new one.
    mButtonGroup->setExclusive(true);
    for (int index = 0; index < kPaneCount; ++index) {
        auto* button = new QToolButton(selector);
        button->setObjectName(QString("paneButton%1").arg(index));
        button->setIconSize(QSize(InspectorPaneIcons::kWidth, InspectorPaneIcons::kHeight));
        button->setToolTip(paneTitle(index));
        button->setCheckable(true);
        button->setFixedSize(26, 24);
        mButtonGroup->addButton(button, index);
        mButtons[size_t(index)] = button;
        row->addWidget(button);
        // The index is captured by value because the connection outlives the loop.
        connect(button, &QToolButton::clicked, this, [this, index] {
            if (QGuiApplication::keyboardModifiers().testFlag(Qt::ControlModifier))
                PutTabViewInAWindow(index);
            else
                Q_EMIT paneChosen(index);
        });
    }
    row->addStretch(1);
    // Gives the buttons their first icons; it needs mButtons filled, so it comes after the loop.
    showPaneIcons();
    return selector;
}

// Redraws the whole row, because a change of pane alters two keys: the old one turns light and the
// new one dark. The pictures are made for the window's pixel ratio at the time of the call.
void InspectorWindow::showPaneIcons()
{
    const int shown = shownPane();
    const qreal ratio = devicePixelRatioF();
    for (int index = 0; index < kPaneCount; ++index) {
        const bool on = index == shown;
        // Index 3 is the parameters pane, whose picture depends on the sprite's kind.
        mButtons[size_t(index)]->setIcon(
            QIcon(index == 3 ? InspectorPaneIcons::parametersIcon(mParametersKind, on, ratio)
                             : InspectorPaneIcons::paneIcon(index, on, ratio)));
    }
}

void InspectorWindow::showParametersKind(int kind)
{
    // Kept so that later redraws, such as those of showPane, still show this kind.
    mParametersKind = kind;
    showPaneIcons();
}

void InspectorWindow::setPane(int index, QWidget* content)
{
    // The content goes into the page and not the scroll area, so it travels with the page when the
    // pane is torn off. The index is not checked and must be that of a pane.
    mPanes[size_t(index)]->layout()->addWidget(content);
}

void InspectorWindow::showPane(int index)
{
    index = std::clamp(index, 0, kPaneCount - 1);
    mTabView->setCurrentIndex(index);
    // setChecked does not emit clicked, so paneChosen is not sent again from here.
    mButtons[size_t(index)]->setChecked(true);
    // Comes after setCurrentIndex because the icons are drawn from the stack's current index.
    showPaneIcons();
}

int InspectorWindow::shownPane() const
{
    // This can be a torn-off pane, since its emptied scroll area stays in the stack.
    return mTabView->currentIndex();
}

void InspectorWindow::showTitle(const QString& title)
{
    // Removes what an earlier showSprite left in the strip.
    mSpriteIcon->clear();
    mCastIcon->clear();
    // A hidden label takes no room in the layout, so the title moves to the left edge.
    mCastIcon->hide();
    mName->setText(VisibleText::name(title));
    QPalette palette = mName->palette();
    palette.setColor(QPalette::WindowText, QColor(0xd0, 0xd0, 0xd0));
    mName->setPalette(palette);
}

void InspectorWindow::showSprite(const QString& name, int kind)
{
    mSpriteIcon->setPixmap(QPixmap(":/Timeline/" + SpriteKindIcons::BarTextureForSpriteKind(kind) + ".png"));
    mCastIcon->setPixmap(QPixmap(":/Timeline/" + SpriteKindIcons::IconForSpriteKind(kind) + ".png"));
    // Undoes the hiding done by showTitle.
    mCastIcon->show();
    mName->setText(VisibleText::name(name));
    QPalette palette = mName->palette();
    palette.setColor(QPalette::WindowText, SpriteKindIcons::NameColorForSpriteKind(kind));
    mName->setPalette(palette);
}

void InspectorWindow::setPanesEnabled(bool enabled)
{
    // The docked panes vanish altogether, while the torn-off windows below stay visible and only
    // stop taking input.
    mTabView->setVisible(enabled);
    for (QWidget* window : mDetached) {
        if (window)
            window->setEnabled(enabled);
    }
}

bool InspectorWindow::panesEnabled() const
{
    // Asks whether the stack was hidden on purpose, not whether it is on screen, so the answer is
    // still true while the inspector itself is closed.
    return !mTabView->isHidden();
}

// ---- Torn-off panes ----

QWidget* InspectorWindow::makeDetachedWindow(int index)
{
    // Being a child, the window is destroyed with the inspector; the Tool flag still makes it a
    // window of its own.
    auto* window = new QWidget(this, Qt::Tool);
    window->setObjectName(frameKey(index));
    window->setWindowTitle(paneTitle(index));
    window->setAutoFillBackground(true);
    window->setPalette(palette());
    // Equal minimum and maximum fix the width, so the user can change only the height.
    window->setMinimumWidth(kDetachedWidth);
    window->setMaximumWidth(kDetachedWidth);
    auto* layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    // Lets eventFilter turn the closing of this window into docking.
    window->installEventFilter(this);
    return window;
}

void InspectorWindow::PutTabViewInAWindow(int index)
{
    if (index < 0 || index >= kPaneCount)
        return;
    // Already torn off: the window is only brought to the front, as the scroll area has no page
    // left to take.
    if (QWidget* window = mDetached[size_t(index)]) {
        window->raise();
        window->activateWindow();
        return;
    }
    QWidget* window = makeDetachedWindow(index);
    // takeWidget gives the page up without deleting it, and the empty scroll area keeps its place,
    // so the indexes of the other panes do not shift.
    QWidget* content = static_cast<QScrollArea*>(mTabView->widget(index))->takeWidget();
    window->layout()->addWidget(content);
    // Qt hides a widget that changes its parent, so the page has to be shown again.
    content->show();
    // Placed before it is shown, so that the window does not appear elsewhere and then jump.
    placeDetachedWindow(index, *window, *content);
    mDetached[size_t(index)] = window;
    window->show();
}

QString InspectorWindow::frameKey(int index)
{
    // Serves both as the preferences key and as the window's object name; untranslated, pane 1
    // gives "Inspector_DetachedWindow_Geometry".
    return QString("Inspector_DetachedWindow_%1").arg(paneTitle(index));
}

// The frame a torn-off pane was left at, as the preferences keep it: used only while its title strip lies on
// a screen (one may have gone since), and no taller than that screen.
std::optional<QRect> InspectorWindow::storedFrame(int index) const
{
    const QString stored = mFramePreferences ? mFramePreferences->getString(frameKey(index)) : QString();
    if (stored.isEmpty())
        return std::nullopt;
    const QRectF frame = GeometryStrings::rectFromString(stored);
    constexpr double kFarthest = 1e6;
    // Checked before the conversions to int below, which infinite or huge numbers would overflow.
    // The stored width is left out because it is never used.
    for (const double number : {frame.x(), frame.y(), frame.height()}) {
        if (!std::isfinite(number) || std::abs(number) > kFarthest)
            return std::nullopt;
    }
    if (frame.height() < 1)
        return std::nullopt;
    // The strip is as wide as the window and 24 high, from the stored top left corner.
    const QRect titleStrip(frame.topLeft().toPoint(), QSize(kDetachedWidth, 24));
    for (const QScreen* screen : QGuiApplication::screens()) {
        const QRect area = screen->availableGeometry();
        // The first screen the strip touches is taken, however small the overlap. The position
        // stays as stored and only the height is cut: 1400 on a screen with 1040 available becomes
        // 1040.
        if (area.intersects(titleStrip))
            return QRect(titleStrip.topLeft(),
                         QSize(kDetachedWidth, std::min(int(frame.height()), area.height())));
    }
    return std::nullopt;
}

// Below the pane's button the first time; where the user left it afterwards. Only the height is the user's:
// the width is the panes' own.
void InspectorWindow::placeDetachedWindow(int index, QWidget& window, const QWidget& content) const
{
    if (const std::optional<QRect> frame = storedFrame(index)) {
        window.resize(kDetachedWidth, frame->height());
        window.move(frame->topLeft());
        return;
    }
    // At least 200 high, which also covers a page without a valid size hint, whose height is -1.
    window.resize(kDetachedWidth, std::max(content.sizeHint().height(), 200));
    // The button's lower left corner in screen coordinates, where the window's top left goes.
    window.move(mButtons[size_t(index)]->mapToGlobal(QPoint(0, mButtons[size_t(index)]->height())));
}

void InspectorWindow::saveFrame(int index, Dict& preferences) const
{
    // A docked pane writes nothing, so the frame stored for it earlier stays. The position and
    // size taken here are the measures that move and resize take back in placeDetachedWindow.
    if (const QWidget* window = mDetached[size_t(index)])
        preferences.set(frameKey(index),
                        GeometryStrings::stringFromRect(QRectF(window->pos(), QSizeF(window->size()))));
}

void InspectorWindow::saveDetachedFrames(Dict& preferences) const
{
    for (int index = 0; index < kPaneCount; ++index)
        saveFrame(index, preferences);
}

void InspectorWindow::dock(int index)
{
    QWidget* window = mDetached[size_t(index)];
    if (!window)
        return;
    // Must come before the entry is cleared, because saveFrame finds the window through mDetached.
    if (mFramePreferences)
        saveFrame(index, *mFramePreferences);
    // From here on the pane counts as docked, and a second call returns at once.
    mDetached[size_t(index)] = nullptr;
    window->hide();
    auto* scroll = static_cast<QScrollArea*>(mTabView->widget(index));
    // Moves the page out of the window, which would otherwise take it along when it is deleted.
    scroll->setWidget(mPanes[size_t(index)]);
    window->removeEventFilter(this);
    // Deferred because dock also runs from eventFilter, while the window's Close event is still
    // being delivered.
    window->deleteLater();
}

// Answers true only when it has asked for the surfaces pane; the pane is changed by whoever
// receives paneChosen.
bool InspectorWindow::dragFilesEntered(const QList<QUrl>& urls)
{
    // Needs exactly one local file, and neither an export nor a modal dialog in the way.
    if (gIsExporting || QApplication::activeModalWidget() || urls.size() != 1 || !urls.front().isLocalFile())
        return false;
    const int kind = ObjectServices::current().WhichFileKind(urls.front().toLocalFile());
    if (kind != ObjectServices::kImageFile && kind != ObjectServices::kMovieFile)
        return false;
    const int shown = shownPane();
    // These numbers must match the order of kPaneTitles.
    constexpr int kStagePane = 0;
    constexpr int kSurfacesPane = 2;
    constexpr int kBrowserPane = 8;
    // A drag over one of these three panes leaves the pane as it is.
    if (shown == kStagePane || shown == kSurfacesPane || shown == kBrowserPane)
        return false;
    Q_EMIT paneChosen(kSurfacesPane);
    return true;
}

// A click on the pane background commits a half-typed number, as leaving its field does; it never
// switches panes.
void InspectorWindow::endEditing()
{
    // isAncestorOf holds only within one window, so a field being edited in a torn-off pane keeps
    // its focus.
    if (QWidget* focus = QApplication::focusWidget(); focus && isAncestorOf(focus))
        focus->clearFocus();
    mTabView->update();
}

bool InspectorWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == mTabView && event->type() == QEvent::DragEnter) {
        auto* drag = static_cast<QDragEnterEvent*>(event);
        if (drag->mimeData()->hasUrls())
            dragFilesEntered(drag->mimeData()->urls());
        // The pane area takes no drop itself: the file goes to a well of the pane.
        drag->ignore();
        // Stops the event here, so the stack never handles the drag itself.
        return true;
    }
    if (watched == mTabView && event->type() == QEvent::MouseButtonPress) {
        endEditing();
        // The press goes on to the stack as usual.
        return false;
    }
    if (event->type() == QEvent::Close) {
        for (int index = 0; index < kPaneCount; ++index) {
            if (mDetached[size_t(index)] == watched) {
                dock(index);
                // The event is used up: dock has already hidden the window and arranged its
                // deletion, so its own closing must not run as well.
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}
