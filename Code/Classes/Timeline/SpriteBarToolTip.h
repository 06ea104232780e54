#pragma once

#include <QFrame>

class QLabel;
class ZTSprite;

// The floating tip beside a dragged bar: its start, end and duration while it moves or is resized, or the
// bar before and after the frames being inserted. It stays inside the screen.
class SpriteBarToolTip : public QFrame
{
    Q_OBJECT

public:
    explicit SpriteBarToolTip(QWidget* parent);

    // `anchor`: the pointer, in global coordinates.
    void showTiming(const ZTSprite& sprite, QPoint anchor);
    void showInsertion(const ZTSprite& sprite, int insertionPoint, int inserted, QPoint anchor);
    QString text() const;

private:
    void showAt(QPoint anchor);

    QLabel* mText;
};
