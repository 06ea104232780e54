#pragma once

#include "Export/ExportInputCheck.h"
#include "Export/ExportSoundSource.h"

#include <QObject>
#include <QString>
#include <QTimer>

#include <functional>
#include <memory>

class ExportProgressWindow;
class ExportRun;
class ExportStageHold;
class QWidget;
struct FrameExportSettings;
struct MovieExportSettings;

// The export controller: the two export commands (a movie with sound, an image sequence), each a dialog
// followed by a run; the runs themselves, stepped from a zero-interval timer so that the interface (the
// progress window's Stop in particular) stays live between frames; and the validation of the export menu
// items. One instance, `gExportMovieObj`, made by the application.
class OVExportMovie : public QObject
{
    Q_OBJECT

public:
    // The alert titles of the failures of a movie run and of an image-sequence run.
    static inline const QString kErrorTitle = QStringLiteral("Export Movie Error:");
    static inline const QString kImageErrorTitle = QStringLiteral("Export Frame Error:");

    explicit OVExportMovie(QWidget* windowParent);
    ~OVExportMovie() override;

    // Whether a document is open, asked by the menu validation, and the document's file, empty while it is
    // untitled, which names the files suggested (the application answers both).
    void setDocumentOpenQuery(std::function<bool()> query) { mDocumentOpen = std::move(query); }
    void setDocumentFileQuery(std::function<QString()> query) { mDocumentFile = std::move(query); }

    // The menu commands: the dialog, then the run. The settings are taken from and kept in the preferences.
    void ExportMovie();
    void ExportPicture();

    // The export items are enabled with a document open, the animation stopped and no run going.
    bool validateMenuItem() const;

    // A run with given settings, as the dialogs start it. False, after an alert, when it could not start;
    // the document is then untouched. A renderer that cannot be built is learnt once the run's window is up:
    // the run then ends with an alert, as unchanged, and `exportFinished` tells it.
    bool runMovie(const MovieExportSettings& settings, const QString& path);
    bool runImages(const FrameExportSettings& settings, const QString& basePath);
    // The user's stop: the run ends before its next frame and keeps what it wrote; stopped before its first
    // frame, it ends with the document, the clock and the disk as they were.
    void CancelExport();
    bool isRunning() const { return mRun != nullptr; }
    // Output frames finished by the run going on, or by the last one once it has ended.
    int framesExported() const;
    // Shows or hides the monitor and progress window during runs (the export driver runs without it).
    void setShowsProgressWindow(bool shows) { mShowsProgressWindow = shows; }
    // What a song object sounds in a movie (the song kind lies above this library).
    void setSongSoundQuery(ExportSoundSource::SongSoundQuery query) { mSongSound = std::move(query); }
    // Told true as a run starts and false once it has ended: the windows above the stage (the tool
    // choice, the inspector, the curve window) refuse the user while the export owns the clock.
    void setExportStatusReceiver(std::function<void(bool exporting)> receiver)
    {
        mExportStatusReceiver = std::move(receiver);
    }

Q_SIGNALS:
    // A run has taken the clock and drawn its first frame; its window, when shown, was on the screen before.
    void exportStarted();
    // A run ended; `completed` is false after a stop or a failure, `problems` what the user was told.
    void exportFinished(bool completed, const QString& problems);

private:
    bool startRun(std::unique_ptr<ExportRun> run, QSize monitorSize, const QString& errorTitle);
    // False when the window is not shown, so that nothing waits for it.
    bool openProgressWindow(QSize monitorSize);
    void startStepping();
    // Tells the user, and the log once, why an image sequence cannot be written where it was asked to, before
    // anything is drawn (a movie learns it as its file is made); false when it can.
    bool refuseDestination(const ExportInputCheck::Request& request) const;
    void TimerFired();
    // What the user is told when the run's renderer cannot be built, given the reason.
    QString renderFailure(const QString& cause) const;
    // `failure`: why the run could not go on, told in place of what its end reports.
    void endRun(bool completed, const QString& failure = QString());
    bool refuseToStart() const;
    // The program's export state around a run: gIsExporting (set here only), playback stopped, the stage
    // held (its picture kept, the selection put aside), the render timer stopped, the windows told; and back
    // afterwards.
    void SetStatusExportMovie(bool exporting);
    // The document's name without extension, with a suffix, in the folder last chosen (else the document's).
    QString suggestedPath(const QString& lastFolder, const QString& suffix, const QString& untitled) const;

    QWidget* mWindowParent;
    std::function<bool()> mDocumentOpen;
    std::function<QString()> mDocumentFile;
    std::function<void(bool)> mExportStatusReceiver;
    ExportSoundSource::SongSoundQuery mSongSound;
    std::unique_ptr<ExportRun> mRun;
    std::unique_ptr<ExportStageHold> mStageHold;
    QString mErrorTitle = kErrorTitle;
    ExportProgressWindow* mProgressWindow = nullptr;
    QTimer mTimer;
    // Starts the steps when the progress window's first picture never comes (a screen that does not show it).
    QTimer mStartAtLatest;
    bool mUserHasStoppedExport = false;
    int mFramesOfEndedRun = 0;
    bool mRenderTimerWasRunning = false;
    bool mShowsProgressWindow = true;
};

extern OVExportMovie* gExportMovieObj;
