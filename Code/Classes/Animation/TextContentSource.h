#pragma once

#include <QString>

// Implemented by the scene objects that show a text (2D and 3D text): the document's metadata lists their
// plain texts.
class TextContentSource
{
public:
    virtual ~TextContentSource() = default;
    virtual QString plainTextContent() const = 0;
};
