/*
 * Carries out what scripts ask of the program: web access, window changes, quitting, opening files
 * and alerts. Actions are queued with later(), while isFullScreen() answers at once. Web actions
 * pass through allowsWebActions() inside the queued call, so its question also appears outside the
 * script's frame. The answers and the alerts already shown are remembered in sets that live as
 * long as this object.
 */
#include "Application/ProgramScriptActionServices.h"

#include "Application/DocumentLifeCycle.h"
#include "Application/GuardedQuit.h"
#include "Objects/FrameDrawingGlobals.h"
#include "Platform/Network/HttpsTransfer.h"
#include "Platform/System/AlertService.h"
#include "Platform/System/Log.h"
#include "Platform/System/UrlOpener.h"
#include "Stage/StageSelectionCommands.h"
#include "Stage/StageViewGlobals.h"
#include "Stage/ZTGLManager.h"

#include <QFileInfo>
#include <QSizeF>
#include <QTimer>

namespace {
// A zero timer runs the function once control is back in the event loop. The caller has returned
// by then, so its arguments must be captured by value, as the methods below do.
template <typename Function> void later(Function function)
{
    QTimer::singleShot(0, QCoreApplication::instance(), std::move(function));
}
} // namespace

ProgramScriptActionServices::ProgramScriptActionServices(DocumentLifeCycle& documents, GuardedQuit& quit)
    : mDocuments(documents), mQuit(quit)
{
    install(this);
}

ProgramScriptActionServices::~ProgramScriptActionServices()
{
    // Scripts reach this object through the installed pointer, so it is cleared before the object
    // goes away.
    install(nullptr);
}

// Decides in a fixed order: a document without a file of its own is allowed, then an earlier
// answer for the same path applies, and only then is the user asked. Refusals are kept as well, so
// a script that repeats its request does not bring the question back.
bool ProgramScriptActionServices::allowsWebActions(const QUrl& url)
{
    if (mDocuments.isTempFile() || mDocuments.DocumentFile().isEmpty())
        return true;
    const QString document = mDocuments.DocumentFile();
    if (mAllowedDocuments.contains(document))
        return true;
    if (mRefusedDocuments.contains(document))
        return false;
    // Answer 1 is the second button, Allow; any other result is recorded as a refusal. An address
    // without a host is shown whole, but without its user name and password.
    const int answer = AlertService::instance().runAlert(
        tr("Allow \"%1\" to use the web?").arg(QFileInfo(document).fileName()),
        tr("A script of this animation wants to open or fetch an address on %1. Animations from other people "
           "can use addresses you do not expect.")
            .arg(url.host().isEmpty() ? url.toString(QUrl::RemoveUserInfo) : url.host()),
        {tr("Don't Allow"), tr("Allow")});
    (answer == 1 ? mAllowedDocuments : mRefusedDocuments).insert(document);
    return answer == 1;
}

void ProgramScriptActionServices::openUrl(const QUrl& url)
{
    later([this, url] {
        if (allowsWebActions(url))
            UrlOpener::open(url);
    });
}

void ProgramScriptActionServices::requestUrl(const QUrl& url)
{
    later([this, url] {
        if (allowsWebActions(url))
            startRequest(url);
    });
}

void ProgramScriptActionServices::startRequest(const QUrl& url)
{
    HttpsTransfer::Options options;
    options.maxBytes = kMaxRequestBytes;
    options.timeoutMs = kRequestTimeoutMs;
    auto* transfer = new HttpsTransfer(mNetwork, options, &mNetwork);
    // A transfer that has started deletes itself when it finishes; one whose start fails is
    // deleted in the branch below.
    QObject::connect(transfer, &HttpsTransfer::finished, transfer, &QObject::deleteLater);
    if (!transfer->start(url)) {
        Log::write(QStringLiteral("Script: the address %1 was not requested: %2")
                       .arg(url.toString(QUrl::RemoveUserInfo), transfer->errorString()));
        transfer->deleteLater();
    }
}

bool ProgramScriptActionServices::isFullScreen() const
{
    return gFullScreen;
}

void ProgramScriptActionServices::GoBackToWindowedScreen()
{
    later([] {
        // The state is tested when the queued call runs, since it may have changed after the
        // script asked.
        if (glManager && gFullScreen)
            glManager->GoBackToWindowedScreen();
    });
}

void ProgramScriptActionServices::FullScreenOrNormalSize()
{
    later([] {
        if (!glManager)
            return;
        if (gFullScreen)
            glManager->GoBackToWindowedScreen();
        else
            glManager->GoFullScreen();
    });
}

void ProgramScriptActionServices::SetStageWindowSize(int width, int height)
{
    later([width, height] { StageSelectionCommands::SetStageWindowSize(QSizeF(width, height)); });
}

void ProgramScriptActionServices::terminate()
{
    later([this] { mQuit.request(); });
}

void ProgramScriptActionServices::OpenFileFromSpriteScript(const QString& path)
{
    later([this, path] { mDocuments.OpenFileFromSpriteScript(path); });
}

void ProgramScriptActionServices::actionCannotRun(const QString& what, const QString& why)
{
    const QString told = what + QLatin1Char('\n') + why;
    if (mToldCannotRun.contains(told))
        return;
    // The text is recorded before the alert is queued, so a second identical report within the
    // same frame is already dropped.
    mToldCannotRun.insert(told);
    later([what, why] { AlertService::instance().runAlert(what, why, {tr("OK")}); });
}
