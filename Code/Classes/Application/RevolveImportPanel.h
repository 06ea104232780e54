#pragma once

#include <QString>

class QWidget;

// The open panel of the SVG revolve import: one SVG file, with a radius field below the file list (the
// distance of the profile from the axis, in drawing units, 0 when the panel opens).
class RevolveImportPanel
{
public:
    // The chosen path, or an empty string when cancelled; `radius` gets the field's value (never negative).
    static QString run(QWidget* parent, const QString& title, float& radius);
};
