#pragma once

#include "ObjectKinds/ScriptActionServices.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QSet>

class DocumentLifeCycle;
class GuardedQuit;

// The program's answers to scripts. Every action runs on the next turn of the event loop, never inside the
// frame that ran the script. Web addresses of a document that was opened from a file are used only after
// the user allowed them once for that document (the question names the address's host); a document made in
// this session is the user's own. Requests go over https only, with a time-out and a size cap, and their
// answers are dropped.
class ProgramScriptActionServices : public ScriptActionServices
{
    Q_DECLARE_TR_FUNCTIONS(ProgramScriptActionServices)

public:
    static constexpr qint64 kMaxRequestBytes = 1024 * 1024;
    static constexpr int kRequestTimeoutMs = 15000;

    // A script's quit waits, as the program's other quits do, until no modal window and no export hold it.
    ProgramScriptActionServices(DocumentLifeCycle& documents, GuardedQuit& quit);
    ~ProgramScriptActionServices() override;

    void openUrl(const QUrl& url) override;
    void requestUrl(const QUrl& url) override;
    bool isFullScreen() const override;
    void GoBackToWindowedScreen() override;
    void FullScreenOrNormalSize() override;
    void SetStageWindowSize(int width, int height) override;
    void terminate() override;
    void OpenFileFromSpriteScript(const QString& path) override;
    // An alert after the frame, once per session for the same words: several scripts of one kind, or one
    // armed again, do not stop playback again.
    void actionCannotRun(const QString& what, const QString& why) override;

private:
    bool allowsWebActions(const QUrl& url);
    void startRequest(const QUrl& url);

    DocumentLifeCycle& mDocuments;
    GuardedQuit& mQuit;
    QNetworkAccessManager mNetwork;
    QSet<QString> mAllowedDocuments;
    QSet<QString> mRefusedDocuments;
    QSet<QString> mToldCannotRun;
};
