#pragma once

#include <QColor>

class QTextDocument;

// A text brought onto the stage shows on its background: the runs without a colour of their own (which
// would be drawn black), and those whose colour is too close to the background to be read, take white on a
// dark background and black on a light one. Other colours are the author's and stay.
class TextColourOnStage
{
public:
    // Below this contrast ratio (1 for the same colour, 21 for black on white) a text is not read.
    static constexpr double kMinContrast = 1.5;

    static double contrast(const QColor& first, const QColor& second);
    static QColor contrastingColour(const QColor& background);
    // Answers whether a run changed.
    static bool makeVisibleOn(QTextDocument& text, const QColor& background);

private:
    static double relativeLuminance(const QColor& colour);
};
