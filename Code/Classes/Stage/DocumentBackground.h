#pragma once

#include "Platform/PropertyList/Value.h"

// The stage background as the document reader and writer see it: the "gBackground" of a document.
class DocumentBackground
{
public:
    virtual ~DocumentBackground() = default;

    // Empties and rebuilds the background from the dictionary; null gives the defaults.
    virtual void SetBackgroundWithDict(const Dict* backgroundDict) = 0;
    virtual Dict GetCastDict() const = 0;
    // Releases the background texture and marks the background not drawable.
    virtual void EmptyBackground() = 0;
};
