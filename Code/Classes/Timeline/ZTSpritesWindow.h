#pragma once

#include <QWidget>

#include <memory>

class OVSpritesSplitView;
class PlaybackClock;
class QLabel;
class SpriteOutlineModel;
class TimelineViews;
class TransportBar;
class ZTSpriteOutlineView;
class ZTSprites;
class ZTSpritesRulerView;
class ZTSpritesScrollView;
class ZTSpritesView;

// Whether Option is held, as the timeline window last saw it (the bar cursors read it).
extern bool gOptionKeyDown;

// The timeline window's content: the transport with the frame counter and the zoom controls above, the
// outline on the left of the split, the time ruler over the bars on the right. It makes the timeline's
// views and their controller, which joins them to the document's tree and the clock. It watches the
// modifier keys wherever the keyboard is (except while a name is typed), so that the bars' cursors change
// as the keys do.
class ZTSpritesWindow : public QWidget
{
    Q_OBJECT

public:
    ZTSpritesWindow(ZTSprites& tree, PlaybackClock& clock, QWidget* parent = nullptr);
    ~ZTSpritesWindow() override;

    TimelineViews& views() const { return *mViews; }
    TransportBar* transport() const { return mTransport; }
    ZTSpriteOutlineView* outlineView() const { return mOutline; }
    ZTSpritesView* spritesView() const { return mBars; }
    ZTSpritesScrollView* spritesScrollView() const { return mScroll; }
    ZTSpritesRulerView* rulerView() const { return mRuler; }
    OVSpritesSplitView* splitView() const { return mSplit; }
    QLabel* zoomLabel() const { return mZoomLabel; }

    // The modifier keys changed (TheFlagsChanged): the bars' cursors and tips follow at once.
    void TheFlagsChanged(Qt::KeyboardModifiers modifiers);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* makeTopRow(PlaybackClock& clock);
    QWidget* makeOutlinePane();
    QWidget* makeBarsPane();

    std::unique_ptr<SpriteOutlineModel> mModel;
    TransportBar* mTransport = nullptr;
    QLabel* mZoomLabel = nullptr;
    ZTSpriteOutlineView* mOutline = nullptr;
    ZTSpritesRulerView* mRuler = nullptr;
    ZTSpritesScrollView* mScroll = nullptr;
    ZTSpritesView* mBars = nullptr;
    OVSpritesSplitView* mSplit = nullptr;
    std::unique_ptr<TimelineViews> mViews;
};
