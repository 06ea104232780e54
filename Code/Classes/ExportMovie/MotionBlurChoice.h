#pragma once

class QComboBox;
class QWidget;

// The motion-blur pop-up of the export dialogs: its items carry the number of sub-frames.
namespace MotionBlurChoice {
QComboBox* make(int subFrames, QWidget* parent);
int subFrames(const QComboBox* popUp);
} // namespace MotionBlurChoice
