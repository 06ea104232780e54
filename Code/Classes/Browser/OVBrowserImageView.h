#pragma once

#include <QImage>
#include <QWidget>

// The browser's picture preview: the image centred on black, at its own size when it fits, else scaled down
// to fit; never enlarged.
class OVBrowserImageView : public QWidget
{
    Q_OBJECT

public:
    explicit OVBrowserImageView(QWidget* parent = nullptr);

    void setImage(const QImage& image);
    const QImage& image() const { return mImage; }
    // Where the picture is drawn in the view.
    QRectF pictureRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage mImage;
};
