#pragma once

#include <QImage>
#include <QPoint>
#include <QString>
#include <QTimer>
#include <QWidget>

#include <memory>

class MoviePlayer;
struct PreviewMovie;
class QSlider;
class QToolButton;

// The browser's movie and sound preview: the movie's picture above a controller bar (play and pause, the
// position, the volume). The movie can be dragged out as its file, like a cell of the grid.
class OVBrowserMovieView : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kControllerHeight = 16;

    explicit OVBrowserMovieView(QWidget* parent = nullptr);
    ~OVBrowserMovieView() override;

    // Shows a movie opened away from the GUI thread, taking its player and frame.
    void SetMovie(const QString& path, PreviewMovie& movie);
    void clearMovie();
    const QString& moviePath() const { return mMoviePath; }
    bool hasMovie() const { return mPlayer != nullptr; }
    bool hasPicture() const;
    QSize naturalSize() const;

    void play();
    void pause();
    bool isPlaying() const;
    // 0 to 1.
    float volume() const { return mVolume; }
    void setVolume(float volume);
    // The controller's own keys: Space and Return start and stop.
    void handleKey(int key);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void tick();
    void showPosition();
    void layOutController();

    std::unique_ptr<MoviePlayer> mPlayer;
    QString mMoviePath;
    QImage mFrame;
    float mVolume = 1.0f;
    QTimer mTicker;
    QToolButton* mPlayButton;
    QSlider* mPosition;
    QSlider* mVolumeSlider;
    QPoint mPressPoint;
};
