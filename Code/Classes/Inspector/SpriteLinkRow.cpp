/*
 * Lays out one link's caption, menu button, drop field and unlink button, and forwards their
 * actions to the shared SpriteLinkCommands. The row does not update itself after a command; its
 * display changes when showLink is called.
 */
#include "Inspector/SpriteLinkRow.h"

#include "Animation/ZTSprite.h"
#include "Inspector/SpriteLinkField.h"
#include "Platform/Text/VisibleText.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QMenu>
#include <QToolButton>

// The commands are kept by reference and must outlive the row. The field's callbacks go straight
// to acceptsDrop and Drop for this row's link, so the field needs no knowledge of links.
SpriteLinkRow::SpriteLinkRow(const SpriteLinkCommands& commands, SpriteLinkCommands::Link link,
                             const QString& caption, QWidget* parent)
    : QWidget(parent), mCommands(commands), mLink(link), mLinkButton(new QToolButton(this)),
      mField(new SpriteLinkField({[link] { return SpriteLinkCommands::acceptsDrop(link); },
                                  [this](ZTSprite* dragged) { return mCommands.Drop(mLink, dragged); }},
                                 this)),
      mUnlinkButton(new QToolButton(this))
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(3);
    auto* label = new QLabel(caption, this);
    label->setFixedWidth(64);
    layout->addWidget(label);
    mLinkButton->setText(QStringLiteral("..."));
    mLinkButton->setToolTip(tr("Link to a sprite"));
    mUnlinkButton->setText(QStringLiteral("✕"));
    mUnlinkButton->setToolTip(tr("Unlink"));
    mField->setToolTip(tr("Drop a sprite from the timeline here"));
    layout->addWidget(mLinkButton);
    layout->addWidget(mField, 1);
    layout->addWidget(mUnlinkButton);
    connect(mLinkButton, &QToolButton::clicked, this, &SpriteLinkRow::openMenu);
    connect(mUnlinkButton, &QToolButton::clicked, this, [this] { mCommands.Unlink(mLink); });
}

void SpriteLinkRow::openMenu()
{
    std::unique_ptr<QMenu> menu = mCommands.linkMenu(mLink, this);
    // There is no menu when the link does not apply. exec() blocks until the menu closes, after
    // which the unique_ptr destroys it; it opens at the button's lower left corner.
    if (menu)
        menu->exec(mLinkButton->mapToGlobal(QPoint(0, mLinkButton->height())));
}

// A null sprite clears the text and the icon, and keeps the unlink button disabled even when the
// row is enabled.
void SpriteLinkRow::showLink(const ZTSprite* linked, bool enabled)
{
    mField->setText(linked ? QStringLiteral("     ") + VisibleText::name(linked->name()) : QString());
    // The button wears the linked sprite's kind; without a link it reads as a menu.
    mLinkButton->setIcon(SpriteLinkCommands::kindIcon(linked));
    mLinkButton->setEnabled(enabled);
    mField->setEnabled(enabled);
    mUnlinkButton->setEnabled(enabled && linked != nullptr);
}
