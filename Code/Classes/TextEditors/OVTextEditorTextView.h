#pragma once

#include <QColor>
#include <QImage>
#include <QTextEdit>
#include <QTimer>

#include <functional>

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
    // What lies behind a rectangle of the screen (global coordinates), for the see-through background.
    using Backdrop = std::function<QImage(const QRect& globalRect)>;
    void setBackdrop(Backdrop backdrop);
    // See-through: what lies behind the view under a white veil of 5 %, so the text reads as it will on the
    // stage. Otherwise opaque white.
    void setTransparent(bool transparent);
    bool isTransparent() const { return mTransparent; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void refreshBackdrop();

    QSlider* mStrokeWidthSlider;
    QAbstractButton* mStrokeColorWell;
    QColor mStrokeColor = Qt::black;
    bool mCanChangeColor = true;
    bool mTransparent = false;
    Backdrop mBackdrop;
    QImage mBehind;
    // The stage may play, and the window may move, while the view is open.
    QTimer mBackdropTimer;
};
