#pragma once

#include "Platform/PropertyList/Value.h"

// The four-view layout as the document reader and writer see it: the "g4Views" flag and the
// "m4ViewsDicts" of a document (four view settings for the views A to D).
class DocumentViewLayout
{
public:
    virtual ~DocumentViewLayout() = default;

    virtual bool is4Views() const = 0;
    // Takes four view dictionaries (the reader passes exactly four).
    virtual void Set4ViewsDicts(const ValueArray& viewsDicts) = 0;
    // Refreshes the dictionaries from the live views and answers them.
    virtual ValueArray Collect4ViewsDicts() = 0;
    // Switches between one and four views; the views take their dictionaries.
    virtual void Choose4Views() = 0;
    // The views shown take their dictionaries without a change of layout.
    virtual void ApplyViewsDicts() = 0;
};
