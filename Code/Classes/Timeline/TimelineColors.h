#pragma once

#include <QColor>

// The colours the timeline draws with: the window's greys, the row separators and the selected row.
namespace TimelineColors {

inline QColor gray()
{
    return QColor::fromRgbF(0.5f, 0.5f, 0.5f);
}
inline QColor white70()
{
    return QColor::fromRgbF(0.70f, 0.70f, 0.70f);
}
inline QColor white82()
{
    return QColor::fromRgbF(0.82f, 0.82f, 0.82f);
}
inline QColor white87()
{
    return QColor::fromRgbF(0.87f, 0.87f, 0.87f);
}

} // namespace TimelineColors
