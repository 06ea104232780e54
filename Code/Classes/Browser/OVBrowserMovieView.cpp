/*
 * Plays a movie or sound that arrives already opened, and draws its frame above a row of controls.
 * play() starts a timer whose tick() drives the player, moves the position slider and pauses at
 * the end; pause() stops both timer and player. The player draws into the image held here and its
 * callback asks for a repaint, so paintEvent() only has to draw that image. The volume is kept
 * here too, and so carries over from one movie to the next.
 */
#include "Browser/OVBrowserMovieView.h"

#include "Browser/PreviewMovie.h"
#include "Objects/AnimationGlobals.h"
#include "Platform/Media/MoviePlayer.h"

#include <QApplication>
#include <QDrag>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QSlider>
#include <QStyle>
#include <QToolButton>
#include <QUrl>

namespace {

constexpr int kVolumeSliderWidth = 60;
// The position slider counts thousandths of the duration, whatever the length: step 250 of an 8
// second movie is 2 seconds.
constexpr int kPositionSteps = 1000;

} // namespace

OVBrowserMovieView::OVBrowserMovieView(QWidget* parent)
    : QWidget(parent), mPlayButton(new QToolButton(this)), mPosition(new QSlider(Qt::Horizontal, this)),
      mVolumeSlider(new QSlider(Qt::Horizontal, this))
{
    // Integer division makes this 16 ms, slightly more than 60 ticks a second.
    mTicker.setInterval(1000 / 60);
    mTicker.setTimerType(Qt::PreciseTimer);
    connect(&mTicker, &QTimer::timeout, this, &OVBrowserMovieView::tick);
    mPlayButton->setAutoRaise(true);
    mPlayButton->setIcon(style()->standardIcon(QStyle::SP_MediaPlay));
    mPlayButton->setToolTip(tr("Play"));
    connect(mPlayButton, &QToolButton::clicked, this, [this] { isPlaying() ? pause() : play(); });
    mPosition->setRange(0, kPositionSteps);
    // sliderMoved comes only from the user's dragging, so the setValue() in showPosition() does
    // not seek. tick() is called directly because the timer is stopped while the movie is paused.
    connect(mPosition, &QSlider::sliderMoved, this, [this](int step) {
        if (mPlayer)
            mPlayer->setCurrentTime(mPlayer->duration() * step / kPositionSteps);
        tick();
    });
    mVolumeSlider->setRange(0, 100);
    mVolumeSlider->setValue(100);
    mVolumeSlider->setToolTip(tr("Volume"));
    // valueChanged also fires for setValue(), which is how setVolume() reaches mVolume and the
    // player.
    connect(mVolumeSlider, &QSlider::valueChanged, this, [this](int value) {
        mVolume = value / 100.0f;
        if (mPlayer)
            mPlayer->setVolume(mVolume);
    });
    layOutController();
}

OVBrowserMovieView::~OVBrowserMovieView() = default;

void OVBrowserMovieView::SetMovie(const QString& path, PreviewMovie& movie)
{
    // Done before the check below, so a movie that arrives without a player still removes the
    // previous one.
    clearMovie();
    if (!movie.player)
        return;
    mPlayer = std::move(movie.player);
    // Moved, not copied: the player draws into this buffer.
    mFrame = std::move(movie.frame);
    mMoviePath = path;
    if (mPlayer->hasVideo())
        mPlayer->setFrameDrawnCallback([this] { update(); });
    mPlayer->setVolume(mVolume);
    showPosition();
    update();
}

void OVBrowserMovieView::clearMovie()
{
    mTicker.stop();
    // The player goes before the frame because it draws into that image's buffer.
    mPlayer.reset();
    mMoviePath.clear();
    mFrame = QImage();
    showPosition();
    update();
}

bool OVBrowserMovieView::hasPicture() const
{
    return mPlayer && mPlayer->hasVideo();
}

QSize OVBrowserMovieView::naturalSize() const
{
    return mPlayer ? mPlayer->naturalSize() : QSize();
}

void OVBrowserMovieView::play()
{
    if (!mPlayer)
        return;
    // tick() pauses a player that reports being done, so a finished movie is rewound before it
    // starts again.
    if (mPlayer->isDone())
        mPlayer->setCurrentTime(0.0);
    mPlayer->play();
    mTicker.start();
    mPlayButton->setIcon(style()->standardIcon(QStyle::SP_MediaPause));
    mPlayButton->setToolTip(tr("Pause"));
}

void OVBrowserMovieView::pause()
{
    mTicker.stop();
    if (mPlayer)
        mPlayer->stop();
    mPlayButton->setIcon(style()->standardIcon(QStyle::SP_MediaPlay));
    mPlayButton->setToolTip(tr("Play"));
}

bool OVBrowserMovieView::isPlaying() const
{
    return mPlayer && mPlayer->isPlaying();
}

void OVBrowserMovieView::setVolume(float volume)
{
    // Set through the slider so that knob, mVolume and player agree. The value is rounded to whole
    // percent: 0.456 moves the knob to 46 and is stored as 0.46.
    mVolumeSlider->setValue(qRound(qBound(0.0f, volume, 1.0f) * 100));
}

void OVBrowserMovieView::handleKey(int key)
{
    if (key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter)
        isPlaying() ? pause() : play();
}

void OVBrowserMovieView::tick()
{
    if (!mPlayer)
        return;
    // The player does its work first, so the end check and the slider both see the state after
    // this step. At the end pause() stops the timer, and showPosition() still runs once more to
    // show the final position.
    mPlayer->task();
    if (mPlayer->isDone())
        pause();
    showPosition();
}

void OVBrowserMovieView::showPosition()
{
    const double duration = mPlayer ? mPlayer->duration() : 0.0;
    // A missing player or a zero duration gives step 0 and avoids the division; 3 seconds of 8
    // give 375.
    const int step = duration > 0 ? int(mPlayer->currentTime() / duration * kPositionSteps) : 0;
    // While the user holds the knob, playback must not pull it away.
    if (!mPosition->isSliderDown())
        mPosition->setValue(step);
    mPosition->setEnabled(mPlayer != nullptr);
    mPlayButton->setEnabled(mPlayer != nullptr);
}

void OVBrowserMovieView::layOutController()
{
    const int top = height() - kControllerHeight;
    mPlayButton->setGeometry(0, top, kControllerHeight + 8, kControllerHeight);
    mVolumeSlider->setGeometry(width() - kVolumeSliderWidth - 4, top, kVolumeSliderWidth, kControllerHeight);
    // The position slider takes the width left between the other two, with gaps of 4: at width 300
    // it runs from 28 to 232, after the button's 24 and before the volume slider at 236. The width
    // stops at 0 in a very narrow view.
    mPosition->setGeometry(kControllerHeight + 12, top,
                           qMax(0, width() - kVolumeSliderWidth - kControllerHeight - 20), kControllerHeight);
}

void OVBrowserMovieView::resizeEvent(QResizeEvent*)
{
    layOutController();
}

void OVBrowserMovieView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    if (mFrame.isNull())
        return;
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // The frame is stretched to the area without regard to its proportions;
    // OVBrowserPane::layOutMovieView() keeps them by the size it gives this widget.
    painter.drawImage(QRect(0, 0, width(), qMax(0, height() - kControllerHeight)), mFrame);
}

void OVBrowserMovieView::mousePressEvent(QMouseEvent* event)
{
    mPressPoint = event->position().toPoint();
}

void OVBrowserMovieView::mouseMoveEvent(QMouseEvent* event)
{
    // A drag needs a frame as well as a file, since the frame becomes the picture under the
    // pointer. None starts during an export.
    if (!(event->buttons() & Qt::LeftButton) || gIsExporting || !mPlayer || mMoviePath.isEmpty() ||
        mFrame.isNull())
        return;
    if ((event->position().toPoint() - mPressPoint).manhattanLength() < QApplication::startDragDistance())
        return;
    auto* mime = new QMimeData;
    mime->setUrls({QUrl::fromLocalFile(mMoviePath)});
    // Allocated on the heap, as Qt disposes of the drag itself once it is over; the drag owns the
    // mime data.
    auto* drag = new QDrag(this);
    drag->setMimeData(mime);
    QImage picture = mFrame.scaled(size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                         .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QPainter fade(&picture);
    // DestinationIn multiplies the picture by the fill's alpha, so 128 of 255 leaves it about half
    // transparent. This needs the alpha channel that the conversion above provides.
    fade.setCompositionMode(QPainter::CompositionMode_DestinationIn);
    fade.fillRect(picture.rect(), QColor(0, 0, 0, 128));
    // Painting has to be finished before the image is turned into a pixmap.
    fade.end();
    drag->setPixmap(QPixmap::fromImage(picture));
    drag->exec(Qt::CopyAction | Qt::LinkAction, Qt::CopyAction);
}
