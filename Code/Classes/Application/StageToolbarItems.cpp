/*
 * Derives the toolbar's identifier lists from one set of controls by sorting a copy on x and
 * filtering by tag. For example, "Pen" (tag 5, x 40), "Arrow" (tag 0, x 10) and a separator (x 20)
 * give the default set Arrow, Separator, Pen, while the allowed list holds Pen followed by the
 * four standard items. Lookup by identifier goes through the unsorted controls instead.
 */
#include "Application/StageToolbarItems.h"

#include <algorithm>

const QString StageToolbarItems::kSeparatorIdentifier = "Separator";
const QString StageToolbarItems::kSpaceIdentifier = "Space";
const QString StageToolbarItems::kFlexibleSpaceIdentifier = "FlexibleSpace";
const QString StageToolbarItems::kCustomizeIdentifier = "CustomizeToolbar";

StageToolbarItems::StageToolbarItems(std::vector<Control> controls) : mControls(std::move(controls)) {}

std::vector<StageToolbarItems::Control> StageToolbarItems::sortedByX() const
{
    std::vector<Control> sorted = mControls;
    // A stable sort keeps controls with equal x in the order they were given, so the lists come
    // out the same each time.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const Control& a, const Control& b) { return a.x < b.x; });
    return sorted;
}

QStringList StageToolbarItems::toolbarAllowedItemIdentifiers() const
{
    QStringList identifiers;
    for (const Control& control : sortedByX()) {
        if (control.tag > 0 && !control.identifier.isEmpty())
            identifiers << control.identifier;
    }
    identifiers << kSeparatorIdentifier << kSpaceIdentifier << kFlexibleSpaceIdentifier
                << kCustomizeIdentifier;
    return identifiers;
}

QStringList StageToolbarItems::toolbarDefaultItemIdentifiers() const
{
    // Separators and flexible spaces are added once per control, so their identifiers can occur
    // several times here, unlike in the allowed list, where the standard items are appended once.
    QStringList identifiers;
    for (const Control& control : sortedByX()) {
        if (control.tag == kSeparatorTag)
            identifiers << kSeparatorIdentifier;
        else if (control.tag == kFlexibleSpaceTag)
            identifiers << kFlexibleSpaceIdentifier;
        else if (!control.identifier.isEmpty())
            identifiers << control.identifier;
    }
    return identifiers;
}

// The pointer leads into mControls, so it is valid only while this object lives. Standard
// identifiers such as the space are not looked up here; they yield nullptr unless a control
// carries the same title.
const StageToolbarItems::Control* StageToolbarItems::itemForItemIdentifier(const QString& identifier) const
{
    for (const Control& control : mControls) {
        if (control.tag >= 0 && !control.identifier.isEmpty() && control.identifier == identifier)
            return &control;
    }
    return nullptr;
}

bool StageToolbarItems::mayInsert(const QString& identifier) const
{
    return toolbarAllowedItemIdentifiers().contains(identifier) ||
           toolbarDefaultItemIdentifiers().contains(identifier);
}
