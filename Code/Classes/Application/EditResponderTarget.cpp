#include "Application/EditResponderTarget.h"

#include "Application/MenuItemTag.h"
#include "Platform/System/EditCommandResponder.h"

#include <QCoreApplication>

using namespace MenuItemTag;

namespace {

EditCommandResponder::Edit editOf(int tag)
{
    switch (tag) {
    case kCut:
        return EditCommandResponder::Edit::Cut;
    case kCopy:
        return EditCommandResponder::Edit::Copy;
    case kPaste:
        return EditCommandResponder::Edit::Paste;
    default: // kDelete
        return EditCommandResponder::Edit::Delete;
    }
}

const char* titleOf(int tag)
{
    switch (tag) {
    case kCut:
        return "Cut";
    case kCopy:
        return "Copy";
    case kPaste:
        return "Paste";
    default: // kDelete
        return "Delete";
    }
}

} // namespace

bool EditResponderTarget::respondsToCommand(int tag) const
{
    return tag >= kCut && tag <= kDelete;
}

MenuItemValidation EditResponderTarget::validateCommand(int tag) const
{
    MenuItemValidation item;
    item.enabled = mResponder.canPerformEdit(editOf(tag));
    // The application titles these items after the surfaces or sprites they act on; here they act on the
    // focused widget.
    item.title = QCoreApplication::translate("MenuValidation", titleOf(tag));
    return item;
}

void EditResponderTarget::performCommand(int tag)
{
    mResponder.performEdit(editOf(tag));
}
