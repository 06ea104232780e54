/*
 * Shows the path of the selected sprite and its selected node, and turns clicks into
 * PathPaneCommands. Selection flows in through showSelection, which sets the controls of the whole
 * path and then calls showNodeOf for the node; showNodeOf can also be called alone when only the
 * node has changed. Edits of the numbers go to the ValueControlOwner, not through this code. The
 * closed, profile and import commands are followed by pathChanged, while the handle lock is only
 * reported by lockClicked.
 */
#include "Inspector/PathPane.h"

#include "Animation/SpriteSelection.h"
#include "Animation/ZTSprite.h"
#include "Inspector/OVSlider.h"
#include "Inspector/OVStepper.h"
#include "Inspector/PathPaneCommands.h"
#include "Objects/AnimationGlobals.h"
#include "Objects/CastKind.h"
#include "Objects/InspectorTag.h"
#include "PathsAndText/ZTGLPath.h"
#include "Platform/System/ModifierKeys.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace Tag = InspectorTag;

namespace {

QLabel* makePathCaption(const QString& text, QWidget* parent)
{
    auto* caption = new QLabel(text, parent);
    QFont bold = caption->font();
    bold.setBold(true);
    caption->setFont(bold);
    return caption;
}

// Asked at the moment of the click, because the clicked signal does not carry the modifier keys.
bool optionHeld()
{
    return QGuiApplication::keyboardModifiers().testFlag(ModifierKeys::kOption);
}

} // namespace

// The buttons are made before they are connected, since the connections find them by object name.
// showSelection comes last because it touches every control made above.
PathPane::PathPane(ValueControlOwner& owner, QWidget* parent) : QWidget(parent), mNodeLabel(new QLabel(this))
{
    setObjectName("pathPane");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 4, 6, 4);
    layout->setSpacing(3);
    layout->addWidget(makePathCaption(tr("Path"), this));

    // Rows stay narrow: the inspector is a slim column.
    mClosed = new QCheckBox(tr("Closed"), this);
    layout->addWidget(mClosed);
    auto* profile = new QHBoxLayout;
    mProfile = new QComboBox(this);
    mProfile->addItem(tr("None"), int(ZTGLPath::kProfileNone));
    mProfile->addItem(tr("Strip"), int(ZTGLPath::kProfileStrip));
    mProfile->addItem(tr("Pipe"), int(ZTGLPath::kProfilePipe));
    profile->addWidget(new QLabel(tr("Profile"), this));
    profile->addWidget(mProfile);
    profile->addStretch(1);
    layout->addLayout(profile);
    auto* import = new QHBoxLayout;
    addButton(import, "importSVG", tr("Import SVG Path\u2026"),
              tr("Replace the paths by the outlines of an SVG file"));
    import->addStretch(1);
    layout->addLayout(import);

    layout->addWidget(makePathCaption(tr("Node"), this));
    auto* stepping = new QHBoxLayout;
    addButton(stepping, "previousNode", "\u25C0", tr("Select the previous node"))->setFixedWidth(28);
    stepping->addWidget(mNodeLabel, 1);
    addButton(stepping, "nextNode", "\u25B6", tr("Select the next node"))->setFixedWidth(28);
    layout->addLayout(stepping);
    mNodeLabel->setAlignment(Qt::AlignCenter);
    addNodeControls(owner);
    auto* handles = new QHBoxLayout;
    addButton(handles, "zeroOutHandle", tr("Out onto Node"),
              tr("Put the outgoing handle onto the node (with Alt, both handles)"));
    addButton(handles, "zeroInHandle", tr("In onto Node"),
              tr("Put the incoming handle onto the node (with Alt, both handles)"));
    handles->addStretch(1);
    layout->addLayout(handles);

    // clicked, unlike toggled, stays silent when showSelection calls setChecked, so showing
    // another path does not edit it.
    connect(mClosed, &QCheckBox::clicked, this, [this](bool on) {
        PathPaneCommands::ChooseClose3DPath(on);
        Q_EMIT pathChanged();
    });
    // activated is sent only for a choice by the user, not for setCurrentIndex in showSelection.
    // The command gets the profile constant kept as item data, so the order of the items is free
    // to change.
    connect(mProfile, &QComboBox::activated, this, [this] {
        PathPaneCommands::ChoosePathProfile(mProfile->currentData().toInt());
        Q_EMIT pathChanged();
    });
    connect(button("importSVG"), &QPushButton::clicked, this, [this] {
        PathPaneCommands::ChooseImportSVGPath();
        Q_EMIT pathChanged();
    });
    // The argument is the direction, -1 back and 1 forward. These commands and the handle commands
    // below do not emit pathChanged.
    connect(button("previousNode"), &QPushButton::clicked, this,
            [] { PathPaneCommands::ChooseSelectNextPrevNode(-1); });
    connect(button("nextNode"), &QPushButton::clicked, this,
            [] { PathPaneCommands::ChooseSelectNextPrevNode(1); });
    // The first argument names the handle the button stands for, 1 for outgoing and 2 for
    // incoming; the second extends the command to both.
    connect(button("zeroOutHandle"), &QPushButton::clicked, this,
            [] { PathPaneCommands::ChooseZeroOutControlPointPath(1, optionHeld()); });
    connect(button("zeroInHandle"), &QPushButton::clicked, this,
            [] { PathPaneCommands::ChooseZeroOutControlPointPath(2, optionHeld()); });
    showSelection();
}

// The object name is the key by which button() finds it again, so it must match the names used in
// the constructor and in showNodeOf.
QPushButton* PathPane::addButton(QLayout* row, const QString& name, const QString& title, const QString& tip)
{
    auto* button = new QPushButton(title, this);
    button->setObjectName(name);
    button->setToolTip(tip);
    // In a dialog Qt makes push buttons auto-default, and Enter typed in a field could then press
    // one of them.
    button->setAutoDefault(false);
    row->addWidget(button);
    mButtons.push_back(button);
    return button;
}

// Makes one control per node tag, from kPathNodeFirst to kPathNodeLast. The titles are looked up
// by distance from the first tag, so their order must follow the tags: first + 3 gets Out Handle X
// and first + 11 gets Twist. A longer tag range needs more titles.
void PathPane::addNodeControls(ValueControlOwner& owner)
{
    const QString titles[] = {tr("Point X"),      tr("Point Y"),      tr("Point Z"),     tr("Out Handle X"),
                              tr("Out Handle Y"), tr("Out Handle Z"), tr("In Handle X"), tr("In Handle Y"),
                              tr("In Handle Z"),  tr("Out Length"),   tr("In Length"),   tr("Twist")};
    for (int tag = Tag::kPathNodeFirst; tag <= Tag::kPathNodeLast; ++tag) {
        OVSlider::Config config;
        config.tag = tag;
        config.title = titles[tag - Tag::kPathNodeFirst];
        config.owner = &owner;
        auto* slider = new OVSlider(config, this);
        mControls.push_back(slider);
        layout()->addWidget(slider->row());
        if (tag != Tag::kPathNodeInX)
            continue;
        // Just one row carries the lock, although it concerns both handles as a whole.
        mLock = new QToolButton(slider->row());
        mLock->setObjectName(QString("lock%1").arg(tag));
        mLock->setProperty("tag", tag);
        mLock->setToolTip(tr("Keep the two handles opposite each other"));
        mLock->setFixedSize(18, 18);
        mLock->setCheckable(true);
        connect(mLock, &QToolButton::clicked, this, [this, tag] { Q_EMIT lockClicked(tag); });
        // Relies on the slider's row being laid out by a QHBoxLayout, as the cast is unchecked.
        // The lock goes directly behind the arrow: with the arrow at index 2 it is inserted at 3.
        auto* row = static_cast<QHBoxLayout*>(slider->row()->layout());
        row->insertWidget(row->indexOf(slider->arrow()) + 1, mLock);
    }
}

OVSlider* PathPane::control(int tag) const
{
    for (OVSlider* slider : mControls)
        if (slider->tag() == tag)
            return slider;
    return nullptr;
}

// Null for an unknown name, and the callers here use the result unchecked, so a renamed button
// must be renamed at each lookup too.
QPushButton* PathPane::button(const QString& objectName) const
{
    for (QPushButton* button : mButtons)
        if (button->objectName() == objectName)
            return button;
    return nullptr;
}

// Null unless the selected sprite is of the path kind and its object really is a ZTGLPath.
const ZTGLPath* PathPane::shownPath()
{
    ZTSprite* sprite = gSpritesSelectedSprite;
    if (!sprite || sprite->mSpriteKind() != kCastKindPath)
        return nullptr;
    return dynamic_cast<const ZTGLPath*>(sprite->gCastOfSprite());
}

// The pane is visible for any path, but its controls are live only for one that editablePathOf
// accepts. Such a path must also be the one from shownPath, because path is dereferenced on the
// strength of editable.
void PathPane::showSelection()
{
    const ZTGLPath* path = shownPath();
    setVisible(path != nullptr);
    const bool editable = PathPaneCommands::editablePathOf(gSpritesSelectedSprite) != nullptr;
    mClosed->setEnabled(editable);
    mClosed->setChecked(editable && path->mPathClosed());
    mProfile->setEnabled(editable);
    // findData answers -1 for a profile not in the list; max turns that into 0, the None item,
    // instead of leaving the box blank.
    mProfile->setCurrentIndex(path ? std::max(0, mProfile->findData(path->GetPathProfile())) : 0);
    button("importSVG")->setEnabled(editable);
    showNodeOf(path);
}

// A call for a path other than the shown one is ignored, so changes to another path do not disturb
// the pane. Null is accepted when no path is shown, and then disables the controls and clears the
// label.
void PathPane::showNodeOf(const ZTGLPath* path)
{
    if (path != shownPath())
        return;
    const bool editable = PathPaneCommands::editablePathOf(gSpritesSelectedSprite) != nullptr;
    const PathNodeSet* nodes = path ? &path->nodes() : nullptr;
    const bool selected = nodes && nodes->selectedNode();
    for (OVSlider* slider : mControls) {
        // The order of the tests matters: nodes may be null, and is only asked about a tag once
        // selected has shown that there is a node.
        const bool enabled = editable && selected && nodes->nodeTagEnabled(slider->tag());
        // A control in the middle of an edit keeps its own number, so a refresh caused by that
        // edit does not overwrite it.
        slider->setControlEnabled(enabled);
        if (enabled && !slider->isEditing())
            slider->setFloatValue(*nodes->nodeTagValue(slider->tag()));
    }
    for (const char* name : {"zeroOutHandle", "zeroInHandle"})
        button(name)->setEnabled(editable && selected);
    // Must follow the loop, which enables both handle buttons alike; this line narrows the
    // incoming one to nodes for which hasBrother holds.
    button("zeroInHandle")->setEnabled(editable && selected && nodes->hasBrother());
    // Stepping needs a path with content but no selected node, so the arrows also work when
    // nothing is selected yet.
    for (const char* name : {"previousNode", "nextNode"})
        button(name)->setEnabled(editable && nodes && !nodes->paths().empty());
    if (!selected) {
        mNodeLabel->clear();
        return;
    }
    // The count covers only the path that holds the selected node, and the index starts at 0:
    // index 2 in a path of five nodes reads "Selected node 3 of 5".
    const int count = nodes->paths()[size_t(nodes->selectedPathIndex())].nodeCount();
    mNodeLabel->setText(tr("Selected node %1 of %2").arg(nodes->selectedNodeIndex() + 1).arg(count));
}
