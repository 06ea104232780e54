#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

// Pictures of the open document whose pixels turn out not to decode. They decode in the background, so this
// is found after the document's open report was shown, when a face first draws one: the user hears of it in
// the words of that report, naming each file and why, every picture found in one turn of the event loop in
// one alert, shown once the drawing that found it is over.
class UndecodableMediaAlert
{
public:
    // The document's path as its report names it, asked when the alert shows.
    explicit UndecodableMediaAlert(std::function<QString()> documentPath);

    void note(const QString& path, const QString& reason);

private:
    void show();

    std::function<QString()> mDocumentPath;
    QStringList mFound;
    // An alert still to show goes with this object.
    QObject mPending;
};
