/*
 * Offers alignment commands from two menu buttons, one for positions and one for anchors. The menu
 * entries and the public Choose methods both end in run, with a tag that encodes axis and
 * operation. There the global selection is turned into the list of sprites to align, and the
 * change is made between the opening and the commit of an undo bracket. The callback given to the
 * constructor shows the new values before the commit.
 */
#include "Inspector/AlignmentPane.h"

#include "Animation/OVUndo.h"
#include "Animation/OVUndoBracket.h"
#include "Animation/SpriteAlignment.h"
#include "Animation/SpriteSelection.h"
#include "Objects/AnimationGlobals.h"
#include "Platform/Undo/UndoManager.h"

#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

AlignmentPane::AlignmentPane(std::function<void()> showValues, QWidget* parent)
    : QWidget(parent), mShowValues(std::move(showValues))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    mPositions = makeButton(tr("Align Positions"), false);
    mAnchors = makeButton(tr("Align Anchors"), true);
    layout->addWidget(mPositions);
    layout->addWidget(mAnchors);
    layout->addStretch(1);
}

QPushButton* AlignmentPane::makeButton(const QString& title, bool anchors)
{
    auto* button = new QPushButton(title, this);
    auto* menu = new QMenu(button);
    const QString axes[] = {QStringLiteral("X"), QStringLiteral("Y"), QStringLiteral("Z")};
    const QString positions[] = {tr("Minimum Sides"), tr("Centers"), tr("Maximum Sides"),
                                 tr("Distribute Centers")};
    const QString anchorTitles[] = {tr("Minimum Side (0 %)"), tr("Center (50 %)"),
                                    tr("Maximum Side (100 %)")};
    for (int axis = 0; axis < 3; ++axis) {
        if (axis > 0)
            menu->addSeparator();
        for (int operation = 0; operation < (anchors ? 3 : 4); ++operation) {
            // The stride is 4 for anchors too, though they have three operations, so a tag means
            // the same axis in both menus. The centre on Y is 1 * 4 + 1 = 5 in each; the anchor
            // menu never sends 3, 7 or 11.
            const int tag = axis * 4 + operation;
            const QString text =
                (anchors ? anchorTitles[operation] : positions[operation]) + " " + axes[axis];
            connect(menu->addAction(text), &QAction::triggered, this,
                    [this, tag, anchors] { run(tag, anchors); });
        }
    }
    button->setMenu(menu);
    return button;
}

void AlignmentPane::setCommandsEnabled(bool enabled)
{
    mPositions->setEnabled(enabled);
    mAnchors->setEnabled(enabled);
}

void AlignmentPane::ChooseAlignPositions(int tag)
{
    run(tag, false);
}

void AlignmentPane::ChooseAlignAnchors(int tag)
{
    run(tag, true);
}

void AlignmentPane::run(int tag, bool anchors)
{
    if (!gSpritesSelectedSprite)
        return;
    const std::vector<ZTSprite*> sprites = SpriteAlignment::spritesToAlign(gMultiSelectedSprites);
    // Leaving before the bracket is opened means that a selection with nothing to align starts no
    // undo step.
    if (sprites.empty())
        return;
    // A bracket on a parameter tag snapshots the sprites' curves.
    OVUndoBracket bracket(gUndoObj, sprites, 0);
    if (anchors)
        SpriteAlignment::AlignAnchors(sprites, tag);
    else
        SpriteAlignment::AlignPositions(sprites, tag);
    // The callback may be empty, and calling an empty std::function would throw.
    if (mShowValues)
        mShowValues();
    bracket.commit(anchors ? tr("Align Anchors") : tr("Align Positions"));
    if (gUndoManager)
        gUndoManager->closeEventGroup();
}
