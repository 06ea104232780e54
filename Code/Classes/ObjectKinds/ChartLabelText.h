#pragma once

#include <QByteArray>
#include <QRectF>
#include <QString>

// The rich text of a chart's label, title or caption: white, right-aligned, with a soft black shadow below
// and to the right, in the chart's font for that element (the system's font when that one is missing).
class ChartLabelText
{
public:
    struct Label
    {
        QByteArray rtf;
        // The frame of the text object: its drawn size, a fifth wider so that no glyph is cut.
        QRectF frame;
    };

    enum Style
    {
        kBarLabel, // "Helvetica Bold" 70
        kTitle,    // "Impact" 140
        kCaption,  // "Times Italic" 100
    };

    static Label make(const QString& text, Style style);
};
