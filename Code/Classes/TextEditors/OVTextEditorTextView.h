#pragma once

#include <QColor>
#include <QTextEdit>

class QAbstractButton;
class QSlider;

// The rich-text view of the editors. Besides the usual attributes it gives the selected characters an
// outline: a slider sets its width (0 for none), a colour well its colour. The outline is stored in the
// text as a negative stroke width (the glyph filled and outlined), so it travels with the text.
class OVTextEditorTextView : public QTextEdit
{
public:
    static constexpr int kMaxStrokeWidth = 20;

    explicit OVTextEditorTextView(QWidget* parent = nullptr);

    QSlider* strokeWidthSlider() const { return mStrokeWidthSlider; }
    QAbstractButton* oStrokeColorWell() const { return mStrokeColorWell; }
    QColor strokeColor() const { return mStrokeColor; }
    void setStrokeColor(const QColor& colour);

    // Shows the stroke of the selection's first character in the controls.
    void textViewDidChangeSelection();
    // `format` with the stroke of the controls: width -w and the well's colour, or no stroke at w = 0.
    QTextCharFormat convertAttributes(const QTextCharFormat& format) const;
    // Gives every run of the selection the stroke of the controls.
    void ChooseTextStrokeColor();
    // The colour panel's choice: the stroke colour while the well is active, else the selection's colour.
    void changeColor(const QColor& colour);
    // The view's background: the stage's black, or white.
    void setTransparent(bool transparent);

private:
    QSlider* mStrokeWidthSlider;
    QAbstractButton* mStrokeColorWell;
    QColor mStrokeColor = Qt::black;
    bool mCanChangeColor = true;
};
