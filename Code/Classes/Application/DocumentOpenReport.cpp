#include "Application/DocumentOpenReport.h"

#include "Platform/System/AlertService.h"
#include "Platform/Text/VisibleText.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace {

QString documentOpenReportText(const char* text, int count = -1)
{
    return QCoreApplication::translate("DocumentOpenReport", text, nullptr, count);
}

// A long list would push the buttons off the screen; the log names every file.
constexpr int kMaxListedLines = 20;
// A longer entry (a sprite named with thousands of characters) would widen the alert past the screen and wrap
// into many lines: its middle gives way to an ellipsis, keeping how it begins and ends.
constexpr qsizetype kMaxEntryCharacters = 100;
constexpr qsizetype kKeptEntryEnd = 40;

QString shortenedEntry(const QString& entry)
{
    if (entry.size() <= kMaxEntryCharacters)
        return entry;
    qsizetype head = kMaxEntryCharacters - kKeptEntryEnd - 1;
    qsizetype tail = kKeptEntryEnd;
    // Neither cut splits a character written as two halves.
    if (entry[head - 1].isHighSurrogate())
        --head;
    if (entry[entry.size() - tail].isLowSurrogate())
        --tail;
    return entry.left(head) + QChar(0x2026) + entry.right(tail);
}

// Every entry is one line of the alert, whatever the document's names hold.
void appendSection(QString& text, const QString& heading, const QStringList& lines)
{
    if (lines.isEmpty())
        return;
    if (!text.isEmpty())
        text += QStringLiteral("\n\n");
    text += heading;
    for (int i = 0; i < lines.size() && i < kMaxListedLines; ++i)
        text += QStringLiteral("\n    ") + VisibleText::name(shortenedEntry(lines[i]));
    if (lines.size() > kMaxListedLines)
        text += QStringLiteral("\n    ") + documentOpenReportText("and %n more", int(lines.size()) - kMaxListedLines);
}

} // namespace

QString DocumentOpenReport::title() const
{
    return documentOpenReportText("The document \u201c%1\u201d opened without some of its contents.")
        .arg(VisibleText::name(QFileInfo(documentPath).completeBaseName()));
}

QString DocumentOpenReport::text() const
{
    QString text;
    appendSection(text, documentOpenReportText("These media files are missing or cannot be read; the document still names them:"),
                  missingMedia);
    appendSection(text,
                  documentOpenReportText("These media paths lead out of the document folder and were refused unread; the document "
                     "still names them:"),
                  refusedMedia);
    appendSection(text, documentOpenReportText("These sprites and values of sprites were left out:"),
                  leftOutItems);
    appendSection(text, documentOpenReportText("These sprites cannot be shown; the document keeps them as they are:"),
                  unshownObjects);
    QStringList keys;
    for (const QString& key : leftOutKeys)
        keys.push_back(documentOpenReportText("\u201c%1\u201d (its value has the wrong type; the default is used)").arg(key));
    for (const QString& key : outOfRangeKeys)
        keys.push_back(documentOpenReportText("\u201c%1\u201d (its value is out of range; the default is used)").arg(key));
    appendSection(text, documentOpenReportText("These document settings were left out:"), keys);
    return text;
}

void DocumentOpenReport::show() const
{
    if (!isEmpty())
        AlertService::instance().runAlert(title(), text(), {documentOpenReportText("OK")});
}
