#pragma once

#include "Inspector/SpriteLinkCommands.h"

#include <QWidget>

class QToolButton;
class SpriteLinkField;

// The controls of one link in a pane: the link button (a menu of the sprite tree), the name field (which
// takes dropped sprites) and the unlink button.
class SpriteLinkRow : public QWidget
{
    Q_OBJECT

public:
    SpriteLinkRow(const SpriteLinkCommands& commands, SpriteLinkCommands::Link link, const QString& caption,
                  QWidget* parent = nullptr);

    SpriteLinkCommands::Link link() const { return mLink; }
    QToolButton* linkButton() const { return mLinkButton; }
    SpriteLinkField* field() const { return mField; }
    QToolButton* unlinkButton() const { return mUnlinkButton; }

    // Shows the linked sprite (five spaces and its name, its kind's icon on the link button), or nothing; the
    // unlink button is enabled exactly when there is a link. `enabled` is whether the link can be edited now.
    void showLink(const ZTSprite* linked, bool enabled);

private:
    void openMenu();

    const SpriteLinkCommands& mCommands;
    SpriteLinkCommands::Link mLink;
    QToolButton* mLinkButton;
    SpriteLinkField* mField;
    QToolButton* mUnlinkButton;
};
