#pragma once

#include <QString>
#include <QUrl>

// What a script's actions ask of the program: the web, the stage window, full screen, quitting and opening
// another document. The application installs its answers; this base does nothing, which is what model tests
// get (so no test ever opens a real address).
class ScriptActionServices
{
public:
    virtual ~ScriptActionServices() = default;

    // The installed services, or a shared instance of this class when none are installed.
    static ScriptActionServices& current();
    // Installs services that outlive their use; nullptr goes back to the defaults.
    static void install(ScriptActionServices* services);

    // Hands an http, https or mailto address to the desktop, once the document may use the web.
    virtual void openUrl(const QUrl& /*url*/) {}
    // Fetches the address in the background and drops the answer, once the document may use the web.
    virtual void requestUrl(const QUrl& /*url*/) {}

    virtual bool isFullScreen() const { return false; }
    virtual void GoBackToWindowedScreen() {}
    virtual void FullScreenOrNormalSize() {}
    virtual void SetStageWindowSize(int /*width*/, int /*height*/) {}
    virtual void terminate() {}
    // Opens the animation document after the current frame (never inside it).
    virtual void OpenFileFromSpriteScript(const QString& /*path*/) {}

    // An action that cannot run on this system: what the script could not do, and why. The script tells
    // it once; the program shows it to the user.
    virtual void actionCannotRun(const QString& /*what*/, const QString& /*why*/) {}

    // Seconds of a steady clock, for the time exit.
    virtual double secondsNow() const;
};
