#pragma once

#include <QLineEdit>

#include <functional>

class ZTSprite;

// The name field of a link: shows the linked sprite and takes a sprite dragged from the timeline outline
// (a sprite-link drag of this process). While an acceptable drag is over it, a grey frame shows it.
class SpriteLinkField : public QLineEdit
{
    Q_OBJECT

public:
    struct Receiver
    {
        // Whether a drop may happen now at all.
        std::function<bool()> accepts;
        // The drop of the resolved sprite; answers whether it changed anything.
        std::function<bool(ZTSprite*)> drop;
    };

    SpriteLinkField(Receiver receiver, QWidget* parent = nullptr);

    bool highlighted() const { return mHighlight; }

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void setHighlight(bool on);

    Receiver mReceiver;
    bool mHighlight = false;
};
