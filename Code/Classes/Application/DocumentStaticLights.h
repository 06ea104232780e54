#pragma once

#include "Platform/PropertyList/Value.h"

#include <QString>

// The static lights and global ambient as the document reader and writer see them: the
// "gStaticLights" and "gColorGlobalAmbientStr" of a document.
class DocumentStaticLights
{
public:
    virtual ~DocumentStaticLights() = default;

    virtual void SetDefaultColorGlobalAmbient() = 0;
    // The lights of a new document: the preferences' saved set with its ambient, else the built-in pair.
    virtual void SetDefaultLights(const Dict& preferences) = 0;
    // The document's own lights, migrated by gCurrentObjectVersion.
    virtual void SetStaticLights(const ValueArray& lights, const Dict& preferences) = 0;
    virtual void SetColorGlobalAmbient(const QString& colorString) = 0;
    virtual QString GetColorGlobalAmbient() const = 0;
    virtual ValueArray GetStaticLights() const = 0;
};
