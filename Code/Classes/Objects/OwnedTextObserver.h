#pragma once

#include <QString>

class ObjectSprite;

// A scene object that owns text sprites and keeps what they read (a chart's labels and its table): told
// when one of them is given a new text.
class OwnedTextObserver
{
public:
    virtual ~OwnedTextObserver() = default;
    virtual void UpdateDataChartSprite(ObjectSprite* sprite, const QString& text) = 0;
};
