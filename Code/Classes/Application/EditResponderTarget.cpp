/*
 * Translates menu tags into edits of the focused widget and passes them to its responder, both for
 * asking whether an edit is possible and for doing it. The range test decides which tags may come
 * in, so a caller asks it before validating or performing.
 */
#include "Application/EditResponderTarget.h"

#include "Application/MenuItemTag.h"
#include "Platform/System/EditCommandResponder.h"

#include <QCoreApplication>

using namespace MenuItemTag;

namespace {

// Every tag but Cut, Copy and Paste becomes Delete, so a tag that respondsToCommand refuses must
// not get here.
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

} // namespace

bool EditResponderTarget::respondsToCommand(int tag) const
{
    // Needs the edit tags numbered in one run from kCut to kDelete.
    return tag >= kCut && tag <= kDelete;
}

MenuItemValidation EditResponderTarget::validateCommand(int tag) const
{
    MenuItemValidation item;
    item.enabled = mResponder.canPerformEdit(editOf(tag));
    item.title = plainTitleOf(tag);
    return item;
}

QString EditResponderTarget::plainTitleOf(int tag)
{
    switch (tag) {
    case kCut:
        return QCoreApplication::translate("MenuValidation", "Cut");
    case kCopy:
        return QCoreApplication::translate("MenuValidation", "Copy");
    case kPaste:
        return QCoreApplication::translate("MenuValidation", "Paste");
    case kDelete:
        return QCoreApplication::translate("MenuValidation", "Delete");
    default: // kSelectAll
        return QCoreApplication::translate("MenuValidation", "Select All");
    }
}

void EditResponderTarget::performCommand(int tag)
{
    mResponder.performEdit(editOf(tag));
}
