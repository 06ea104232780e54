/*
 * Collects notes in a list and reports them together from a zero timer that the first note starts.
 */
#include "Application/UndecodableMediaAlert.h"

#include "Application/DocumentOpenReport.h"

#include <QTimer>

#include <utility>

UndecodableMediaAlert::UndecodableMediaAlert(std::function<QString()> documentPath)
    : mDocumentPath(std::move(documentPath))
{
}

void UndecodableMediaAlert::note(const QString& path, const QString& reason)
{
    mFound.push_back(QStringLiteral("%1 (%2)").arg(path, reason));
    if (mFound.size() == 1)
        QTimer::singleShot(0, &mPending, [this] { show(); });
}

void UndecodableMediaAlert::show()
{
    DocumentOpenReport report;
    report.documentPath = mDocumentPath ? mDocumentPath() : QString();
    // Emptied before the report shows, so a picture noted meanwhile counts as first and starts a
    // new timer.
    report.missingMedia = std::exchange(mFound, QStringList());
    report.show();
}
