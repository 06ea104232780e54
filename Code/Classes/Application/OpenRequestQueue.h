#pragma once

#include <QObject>
#include <QStringList>
#include <QTimer>

#include <functional>

// The documents that other launches hand over, opened one after another. Opening may show the save prompt,
// whose event loop keeps delivering hand-overs: a request arriving then, or while any other modal window
// waits for the user (a prompt, a panel), waits its turn instead of stacking a second prompt on the first.
class OpenRequestQueue : public QObject
{
    Q_OBJECT

public:
    using Opener = std::function<void(const QString& path)>;
    // True while a modal window waits for the user.
    using ModalTest = std::function<bool()>;

    OpenRequestQueue(Opener open, ModalTest modalWindowUp, QObject* parent = nullptr);

    void enqueue(const QStringList& paths);
    const QStringList& waiting() const { return mWaiting; }
    // Drops what waits; the program is going.
    void clear() { mWaiting.clear(); }

private:
    void openWaiting();

    Opener mOpen;
    ModalTest mModalWindowUp;
    QStringList mWaiting;
    bool mOpening = false;
    QTimer mRetry;
};
