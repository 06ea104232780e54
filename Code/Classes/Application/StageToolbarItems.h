#pragma once

#include <QString>
#include <QStringList>

#include <vector>

// The controls the stage toolbar is made of and the toolbar's item identifiers. A control's identifier is
// its title; its tag says how it is used: kSeparatorTag a separator, kFlexibleSpaceTag a flexible space, 0
// an item of the default set only, above 0 an item the user may also add. Identifiers follow the controls'
// left-to-right order.
class StageToolbarItems
{
public:
    static constexpr int kSeparatorTag = -1;
    static constexpr int kFlexibleSpaceTag = -2;

    static const QString kSeparatorIdentifier;
    static const QString kSpaceIdentifier;
    static const QString kFlexibleSpaceIdentifier;
    static const QString kCustomizeIdentifier;

    struct Control
    {
        QString identifier; // empty for a control without a title
        int tag;
        int x; // left edge in the layout the controls were drawn in
    };

    explicit StageToolbarItems(std::vector<Control> controls);

    // Controls of tag above 0, then the standard separator, space, flexible space and customize items.
    QStringList toolbarAllowedItemIdentifiers() const;
    QStringList toolbarDefaultItemIdentifiers() const;
    // The first control of tag 0 or more with the identifier, in the order given; nullptr when none.
    const Control* itemForItemIdentifier(const QString& identifier) const;
    // An identifier the user may place: an allowed one, or a tag-0 control of the default set.
    bool mayInsert(const QString& identifier) const;

private:
    std::vector<Control> sortedByX() const;

    std::vector<Control> mControls;
};
