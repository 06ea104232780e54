#pragma once

#include "Platform/PropertyList/Value.h"

#include <QString>
#include <QStringList>

#include <array>

// The twenty user keys of a document's metadata in the order of the metadata dialog's fields, each with
// the name of the field that shows it. What the dialog shows and gives back is computed here, so the
// dialog itself only moves text in and out of its fields.
class MetadataFields
{
public:
    struct Field
    {
        const char* key;
        const char* outlet;
    };
    static constexpr int kCount = 20;
    static const std::array<Field, kCount>& fields();

    // The text of every field, in order: the key's text (a number as its digits), "" for a missing key or
    // any other value.
    static QStringList FieldTextsFrom(const Dict& metadata);
    // A new dictionary holding all twenty keys from the texts (missing texts are "").
    static Dict MetadataFromFieldTexts(const QStringList& texts);
};
