/*
 * Finds the runs of a document that would not show on a background and recolours them in one
 * colour. The decision rests on the contrast ratio of two relative luminances, which also picks
 * white or black as the replacement.
 */
#include "TextKinds/TextColourOnStage.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

double TextColourOnStage::relativeLuminance(const QColor& colour)
{
    // Undoes the sRGB gamma of a channel in 0 to 1, since luminance is a weighted sum of linear
    // light.
    const auto linear = [](double channel) {
        return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
    };
    const QColor rgb = colour.toRgb();
    return 0.2126 * linear(rgb.redF()) + 0.7152 * linear(rgb.greenF()) + 0.0722 * linear(rgb.blueF());
}

double TextColourOnStage::contrast(const QColor& first, const QColor& second)
{
    const double a = relativeLuminance(first);
    const double b = relativeLuminance(second);
    // The lighter colour goes on top, so the order of the arguments does not matter and the ratio
    // is at least 1.
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

QColor TextColourOnStage::contrastingColour(const QColor& background)
{
    // White wins a tie. On a mid grey of 128 (luminance about 0.22) white reaches about 3.9 and
    // black 5.3, so black is taken.
    return contrast(Qt::white, background) >= contrast(Qt::black, background) ? QColor(Qt::white)
                                                                                 : QColor(Qt::black);
}

bool TextColourOnStage::makeVisibleOn(QTextDocument& text, const QColor& background)
{
    // The ranges first: recolouring splits and merges the fragments being walked.
    std::vector<std::pair<int, int>> unseen;
    for (QTextBlock block = text.begin(); block.isValid(); block = block.next()) {
        for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment) {
            const QTextFragment part = fragment.fragment();
            const QTextCharFormat format = part.charFormat();
            const bool ownColour = format.hasProperty(QTextFormat::ForegroundBrush) &&
                                   format.foreground().style() != Qt::NoBrush;
            if (!ownColour || contrast(format.foreground().color(), background) < kMinContrast)
                unseen.emplace_back(part.position(), part.length());
        }
    }
    if (unseen.empty())
        return false;
    QTextCharFormat visible;
    visible.setForeground(contrastingColour(background));
    QTextCursor cursor(&text);
    for (const auto& [position, length] : unseen) {
        cursor.setPosition(position);
        cursor.setPosition(position + length, QTextCursor::KeepAnchor);
        // Merging sets the foreground alone and keeps each run's font and other properties.
        cursor.mergeCharFormat(visible);
    }
    return true;
}
