/*
 * Builds the stage toolbar from a list of identifiers and keeps its paired buttons in step with
 * the application's state. setItemIdentifiers empties and refills the bar, first from the
 * constructor and later after the customize dialog; makeControl turns each identifier into a
 * widget. Clicks leave through the command router, the stage commands or the two layout callbacks.
 * The checked buttons follow gSelector, g4Views and gStageWindowOneWindow, which ShowSelector and
 * ShowLayout apply after each rebuild.
 */
#include "Application/StageToolbar.h"

#include "Application/CommandRouter.h"
#include "Application/MenuItemTag.h"
#include "Application/OVToolbarButton.h"
#include "Application/StageToolbarCustomizeDialog.h"
#include "Objects/FrameDrawingGlobals.h"
#include "Stage/StageCommands.h"
#include "Stage/StageViewGlobals.h"

#include <QAction>
#include <QButtonGroup>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QPainter>
#include <QToolButton>

#include <map>

namespace {

// Side of a toolbar picture in pixels, and also the width of a fixed space.
constexpr int kIconSide = 24;

using Control = StageToolbarItems::Control;

// These names select the pair in makeControl and are also the source text of its translated tool
// tip, so changing one affects both.
const QString kToolIdentifier = "Tool";
const QString kViewsIdentifier = "Views";
const QString kStageWindowIdentifier = "Stage Window";

// The controls as laid out from left to right.
std::vector<Control> stageToolbarControls()
{
    // The rows with tag 0 are the button pairs, told apart by identifier; the remaining controls
    // are told apart by tag. The last number counts the positions from 0 to 11.
    return {
        {kToolIdentifier, 0, 0},
        {QString(), StageToolbarItems::kSeparatorTag, 1},
        {"2D Objects", 4001, 2},
        {"3D Objects", MenuItemTag::kNew3DPalette, 3},
        {"Import", MenuItemTag::kImportSpriteFile, 4},
        {QString(), StageToolbarItems::kSeparatorTag, 5},
        {"Play", MenuItemTag::kPlayStop, 6},
        {"Full Screen", MenuItemTag::kFullScreen, 7},
        {QString(), StageToolbarItems::kFlexibleSpaceTag, 8},
        {kViewsIdentifier, 0, 9},
        {kStageWindowIdentifier, 0, 10},
        {"Inspector", MenuItemTag::kInspectorDrawer, 11},
    };
}

QString stageToolbarText(const QString& text)
{
    // Looked up at run time in the "StageToolbar" context; a text without a translation comes back
    // unchanged.
    return QCoreApplication::translate("StageToolbar", text.toUtf8().constData());
}

// Toolbar pictures drawn from a short glyph, light on a rounded dark key.
QIcon glyphIcon(const QString& glyph)
{
    QPixmap pixmap(kIconSide, kIconSide);
    // A new pixmap has undefined content, so the corners outside the rounded key must be cleared.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(70, 70, 70));
    painter.drawRoundedRect(QRectF(1, 1, kIconSide - 2, kIconSide - 2), 4, 4);
    painter.setPen(Qt::white);
    QFont font = painter.font();
    // Two characters such as "2D" need the 10 pixel size to fit the 22 pixel key; a single one
    // gets 14. size() counts UTF-16 units, so a symbol that takes a surrogate pair would also get
    // the small size.
    font.setPixelSize(glyph.size() > 1 ? 10 : 14);
    font.setBold(true);
    painter.setFont(font);
    painter.drawText(pixmap.rect(), Qt::AlignCenter, glyph);
    return QIcon(pixmap);
}

// The group is exclusive by default, so checking one button unchecks its partner, and `id` is what
// idClicked reports. The group does not own the button; pairWidget gives it a parent.
QToolButton* checkableButton(const QString& toolTip, const QString& glyph, QButtonGroup& group, int id)
{
    auto* button = new QToolButton;
    button->setToolTip(toolTip);
    button->setIcon(glyphIcon(glyph));
    button->setCheckable(true);
    button->setAutoRaise(true);
    group.addButton(button, id);
    return button;
}

QWidget* pairWidget(QToolButton* first, QToolButton* second)
{
    auto* pair = new QWidget;
    auto* layout = new QHBoxLayout(pair);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // Adding to the installed layout makes the pair the parent of both buttons, so they are
    // deleted with it.
    layout->addWidget(first);
    layout->addWidget(second);
    return pair;
}

} // namespace

StageToolbar::StageToolbar(CommandRouter& router, OVTransparentCurtain& curtain, StageCommands& stage,
                           QWidget* parent)
    : QToolBar(stageToolbarText("Stage Toolbar"), parent), mRouter(router), mCurtain(curtain), mStage(stage),
      mItems(stageToolbarControls())
{
    setObjectName("StageToolbar");
    setToolButtonStyle(Qt::ToolButtonIconOnly);
    setIconSize(QSize(kIconSide, kIconSide));
    setMovable(false);
    // The layout callbacks are still empty here, so the window pair starts disabled until
    // setLayoutCommands supplies one.
    setItemIdentifiers(mItems.toolbarDefaultItemIdentifiers());
}

void StageToolbar::setItemIdentifiers(const QStringList& identifiers)
{
    clear();
    // The old buttons have left the bar. A pair missing from the new list keeps its null pointers,
    // which ShowLayout and ShowSelector test for.
    mArrow = mPen = mViews1 = mViews4 = mStageUnique = mStageGrouped = nullptr;
    mCurrent.clear();
    for (const QString& identifier : identifiers) {
        if (!mItems.mayInsert(identifier))
            continue;
        // Only accepted identifiers are recorded, so mCurrent gives the customize dialog the list
        // without the refused ones.
        mCurrent << identifier;
        if (identifier == StageToolbarItems::kSeparatorIdentifier) {
            addSeparator();
        } else if (identifier == StageToolbarItems::kSpaceIdentifier ||
                   identifier == StageToolbarItems::kFlexibleSpaceIdentifier) {
            addSpacer(identifier == StageToolbarItems::kFlexibleSpaceIdentifier);
        } else if (identifier == StageToolbarItems::kCustomizeIdentifier) {
            addAction(glyphIcon("…"), stageToolbarText("Customize Toolbar"), this, &StageToolbar::customize);
        } else if (const Control* control = mItems.itemForItemIdentifier(identifier)) {
            QWidget* widget = makeControl(*control);
            // Set after makeControl because a routed button has already taken its tip from its
            // action. On a pair this tip belongs to the container, while each button keeps its
            // own.
            widget->setToolTip(stageToolbarText(control->identifier));
            addWidget(widget);
        }
    }
    // Freshly made buttons are unchecked, so the state is read back from the globals.
    ShowSelector(gSelector);
    ShowLayout(g4Views, gStageWindowOneWindow);
}

void StageToolbar::addSpacer(bool flexible)
{
    auto* spacer = new QWidget;
    // An expanding spacer takes up the free width and pushes the later items to the right.
    if (flexible)
        spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    else
        spacer->setFixedWidth(kIconSide);
    addWidget(spacer);
}

QWidget* StageToolbar::makeControl(const Control& control)
{
    if (control.identifier == kToolIdentifier)
        return makeToolPair();
    if (control.identifier == kViewsIdentifier)
        return makeViewsPair();
    if (control.identifier == kStageWindowIdentifier)
        return makeStageWindowPair();
    // Reached only after the pairs are ruled out, since they share tag 0. The three tags tested
    // next must match the glyph table in makePaletteButton.
    const int tag = control.tag;
    if (tag == 4001 || tag == MenuItemTag::kNew3DPalette || tag == MenuItemTag::kImportSpriteFile)
        return makePaletteButton(stageToolbarText(control.identifier), tag);
    return makeRoutedButton(stageToolbarText(control.identifier), tag);
}

QWidget* StageToolbar::makeToolPair()
{
    auto* group = new QButtonGroup(this);
    mArrow = checkableButton(stageToolbarText("Arrow"), "↖", *group, StageCommands::kArrowTool);
    mPen = checkableButton(stageToolbarText("Pen"), "✎", *group, StageCommands::kPenTool);
    // The button ids are the tool constants themselves, so the id goes straight to the stage.
    // idClicked comes from user clicks only, so the setChecked in ShowSelector does not call back
    // here.
    connect(group, &QButtonGroup::idClicked, this, [this](int tool) { mStage.ChooseMouseSelector(tool); });
    return pairWidget(mArrow, mPen);
}

QWidget* StageToolbar::makeViewsPair()
{
    auto* group = new QButtonGroup(this);
    mViews1 = checkableButton(stageToolbarText("1 View"), "1", *group, 0);
    mViews4 = checkableButton(stageToolbarText("4 Views"), "4", *group, 1);
    connect(group, &QButtonGroup::idClicked, this, [this](int fourViews) {
        // Choosing the layout in force changes nothing.
        if (bool(fourViews) == g4Views)
            return;
        // The routed command carries no wanted state, so it relies on the test above. With g4Views
        // true, clicking "4 Views" gives 1 and returns; clicking "1 View" gives 0 and goes on to
        // change the layout.
        if (mChoose4Views)
            mChoose4Views(fourViews);
        else
            mRouter.performCommand(MenuItemTag::kOneOrFourViews);
        // The click has already moved the check mark; reading g4Views again puts it back if the
        // command changed nothing.
        ShowLayout(g4Views, gStageWindowOneWindow);
    });
    return pairWidget(mViews1, mViews4);
}

QWidget* StageToolbar::makeStageWindowPair()
{
    auto* group = new QButtonGroup(this);
    mStageUnique = checkableButton(stageToolbarText("Separate Windows"), "▢", *group, 0);
    mStageGrouped = checkableButton(stageToolbarText("One Window"), "▣", *group, 1);
    connect(group, &QButtonGroup::idClicked, this, [this](int oneWindow) {
        // Unlike the views pair there is no routed fallback: without a callback nothing is chosen,
        // and ShowLayout restores the check mark.
        if (bool(oneWindow) != gStageWindowOneWindow && mChooseOneWindow)
            mChooseOneWindow(oneWindow);
        ShowLayout(g4Views, gStageWindowOneWindow);
    });
    return pairWidget(mStageUnique, mStageGrouped);
}

QWidget* StageToolbar::makeRoutedButton(const QString& title, int tag)
{
    static const std::map<int, QString> glyphs = {
        {MenuItemTag::kPlayStop, "▶"}, {MenuItemTag::kFullScreen, "⛶"}, {MenuItemTag::kInspectorDrawer, "i"}};
    // A tag without a glyph here shows the first letter of its title.
    auto* action = new QAction(glyphIcon(glyphs.count(tag) ? glyphs.at(tag) : title.left(1)), title, this);
    mRouter.routeAction(action, tag);
    auto* button = new QToolButton;
    // The button mirrors its action, so enabling, checking or triggering goes through the action
    // the router knows.
    button->setDefaultAction(action);
    button->setAutoRaise(true);
    return button;
}

QWidget* StageToolbar::makePaletteButton(const QString& title, int tag)
{
    static const std::map<int, QString> glyphs = {
        {4001, "2D"}, {MenuItemTag::kNew3DPalette, "3D"}, {MenuItemTag::kImportSpriteFile, "⤓"}};
    auto* button = new OVToolbarButton(tag, mCurtain);
    // at() throws for a tag missing from the table, so a new palette tag in makeControl needs a
    // glyph here as well.
    button->setIcon(glyphIcon(glyphs.at(tag)));
    button->setAccessibleName(title);
    button->setAutoRaise(true);
    return button;
}

void StageToolbar::setLayoutCommands(std::function<void(bool)> choose4Views,
                                     std::function<void(bool)> chooseOneWindow)
{
    mChoose4Views = std::move(choose4Views);
    mChooseOneWindow = std::move(chooseOneWindow);
    // Only the window pair depends on its callback; the views pair can fall back on the router and
    // stays enabled. The null test covers a toolbar customized without the pair.
    if (mStageUnique && mStageGrouped) {
        mStageUnique->setEnabled(bool(mChooseOneWindow));
        mStageGrouped->setEnabled(bool(mChooseOneWindow));
    }
}

void StageToolbar::ShowLayout(bool fourViews, bool oneWindow)
{
    if (mViews1 && mViews4)
        (fourViews ? mViews4 : mViews1)->setChecked(true);
    if (mStageUnique && mStageGrouped) {
        (oneWindow ? mStageGrouped : mStageUnique)->setChecked(true);
        // Repeated here because a rebuild creates enabled buttons, while setLayoutCommands may
        // have run long before or not yet.
        mStageUnique->setEnabled(bool(mChooseOneWindow));
        mStageGrouped->setEnabled(bool(mChooseOneWindow));
    }
}

void StageToolbar::ShowSelector(int tool)
{
    // Any tool other than the pen shows as the arrow.
    if (mArrow && mPen)
        (tool == StageCommands::kPenTool ? mPen : mArrow)->setChecked(true);
}

void StageToolbar::customize()
{
    StageToolbarCustomizeDialog dialog(mItems, mCurrent, this);
    // Cancelling leaves the bar untouched. An accepted list passes through mayInsert again during
    // the rebuild.
    if (dialog.exec() == QDialog::Accepted)
        setItemIdentifiers(dialog.chosenIdentifiers());
}
