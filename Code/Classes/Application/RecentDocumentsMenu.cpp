/*
 * Rebuilds the Open Recent menu from the shared list file each time the menu is about to show, so
 * changes made by other programs appear without any notification. Recording a use and clearing
 * both go through update(), which logs a failure and carries on. Reading keeps only this program's
 * documents that still exist, and titles are worked out from that reduced list.
 */
#include "Application/RecentDocumentsMenu.h"

#include "Platform/System/Log.h"
#include "Platform/System/RecentlyUsedList.h"
#include "Platform/Text/VisibleText.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QMenu>

#include <map>

namespace {

// Inside single quotes a shell takes everything literally except the quote itself, so each one
// closes the string, adds an escaped quote and opens it again: it's becomes 'it'\''s'.
QString shellQuoted(QString text)
{
    return "'" + text.replace("'", "'\\''") + "'";
}

// The list keeps the command line quoted as a whole, "%u" standing for the document's URL.
QString openCommand()
{
    const QString program = QCoreApplication::applicationFilePath();
    // Quoted twice: the inner quotes protect spaces in the program's path, the outer ones wrap the
    // whole command. For /opt/a the inner step gives '/opt/a' %u, and the result is
    // ''\''/opt/a'\'' %u'.
    return shellQuoted(shellQuoted(program.isEmpty() ? QStringLiteral("orvanti") : program) + " %u");
}

} // namespace

RecentDocumentsMenu::RecentDocumentsMenu(QMenu& menu, std::function<void(const QString&)> open,
                                         QString listPath)
    : QObject(&menu), mMenu(menu), mOpen(std::move(open)), mListPath(std::move(listPath))
{
    mMenu.setToolTipsVisible(true);
    connect(&mMenu, &QMenu::aboutToShow, this, &RecentDocumentsMenu::fill);
}

bool RecentDocumentsMenu::update(const QString& what, const std::function<void(RecentlyUsedList&)>& change)
{
    QString reason;
    if (RecentlyUsedList::update(mListPath, change, &reason))
        return true;
    Log::write(QStringLiteral("Recent documents: cannot %1 in %2: %3").arg(what, mListPath, reason));
    return false;
}

void RecentDocumentsMenu::noteDocument(const QString& path)
{
    const RecentlyUsedList::Application application{kApplicationName, openCommand()};
    update("note " + path, [&](RecentlyUsedList& list) {
        list.noteUse(path, kDocumentMimeType, application, QDateTime::currentDateTimeUtc());
    });
}

void RecentDocumentsMenu::clear()
{
    update(QStringLiteral("clear the documents"), [](RecentlyUsedList& list) { list.forgetApplication(kApplicationName); });
}

QStringList RecentDocumentsMenu::documents() const
{
    const std::optional<RecentlyUsedList> list = RecentlyUsedList::read(mListPath, nullptr);
    QStringList paths;
    if (!list)
        return paths;
    for (const RecentlyUsedList::Document& document : list->documentsOf(kApplicationName)) {
        // Counts the documents accepted so far, so a missing file takes no place and an older one
        // can move up.
        if (paths.size() == kShownDocuments)
            break;
        if (QFileInfo(document.path).isFile())
            paths.append(document.path);
    }
    return paths;
}

QStringList RecentDocumentsMenu::titlesOf(const QStringList& paths)
{
    std::map<QString, int> uses;
    // Counts each base name first, since a title needs its folder only when the name occurs more
    // than once among the shown documents.
    for (const QString& path : paths)
        ++uses[QFileInfo(path).completeBaseName()];
    QStringList titles;
    for (const QString& path : paths) {
        const QString name = QFileInfo(path).completeBaseName();
        // A document is a folder of its own: the folder that holds that one tells two apart.
        const QString place = QFileInfo(QFileInfo(path).absolutePath()).absolutePath();
        // With two documents named Film, the one whose own folder is /a/x/Film is titled "Film —
        // /a/x".
        titles.append(uses[name] > 1 ? name + " — " + QDir::toNativeSeparators(place) : name);
    }
    return titles;
}

void RecentDocumentsMenu::fill()
{
    mMenu.clear();
    // Without an availability function the items can be chosen.
    const bool available = !mAvailable || mAvailable();
    const QStringList paths = documents();
    const QStringList titles = titlesOf(paths);
    for (qsizetype index = 0; index < paths.size(); ++index) {
        // Names of folders on disk may hold control characters: the menu shows them escaped.
        QAction* item = mMenu.addAction(VisibleText::name(titles[index]).replace('&', "&&"));
        item->setToolTip(VisibleText::name(QDir::toNativeSeparators(paths[index])));
        item->setEnabled(available);
        connect(item, &QAction::triggered, this, [this, path = paths[index]] {
            // Asked again on choosing, because availability may have changed since the menu was
            // filled.
            if (mOpen && (!mAvailable || mAvailable()))
                mOpen(path);
        });
    }
    if (paths.isEmpty())
        mMenu.addAction(tr("No Recent Documents"))->setEnabled(false);
    mMenu.addSeparator();
    QAction* clearItem = mMenu.addAction(tr("Clear Menu"));
    clearItem->setEnabled(available && !paths.isEmpty());
    connect(clearItem, &QAction::triggered, this, &RecentDocumentsMenu::clear);
}
