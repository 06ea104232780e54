#pragma once

#include <plist/plist.h>

#include <memory>

// Owns a libplist node tree and frees it with the library's own call.
struct PlistDeleter
{
    void operator()(plist_t node) const { plist_free(node); }
};
using PlistHandle = std::unique_ptr<void, PlistDeleter>;
