#pragma once

#include <QTextFormat>

// Character attributes that QTextCharFormat has no property for, kept as custom format properties so they
// travel with the text through copies, undo snapshots and the RTF files.
namespace RichTextAttributes {

// Percent of the font size (double). Positive draws the outline only; negative fills the glyph and draws
// the outline around it; absent or 0 draws no outline.
inline constexpr int kStrokeWidth = QTextFormat::UserProperty + 0x4f00;
// QColor of the outline; absent: the text colour.
inline constexpr int kStrokeColor = QTextFormat::UserProperty + 0x4f01;
// QPointF in points, x to the right and y upwards; present only on shadowed text.
inline constexpr int kShadowOffset = QTextFormat::UserProperty + 0x4f02;
// Blur radius in points (double).
inline constexpr int kShadowBlur = QTextFormat::UserProperty + 0x4f03;
// QColor of the shadow; absent: black at a third of full opacity.
inline constexpr int kShadowColor = QTextFormat::UserProperty + 0x4f04;

} // namespace RichTextAttributes
