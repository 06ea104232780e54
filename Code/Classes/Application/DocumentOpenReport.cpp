#include "Application/DocumentOpenReport.h"

#include "Platform/System/AlertService.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace {

QString tr(const char* text, int count = -1)
{
    return QCoreApplication::translate("DocumentOpenReport", text, nullptr, count);
}

// A long list would push the buttons off the screen; the log names every file.
constexpr int kMaxListedLines = 20;

void appendSection(QString& text, const QString& heading, const QStringList& lines)
{
    if (lines.isEmpty())
        return;
    if (!text.isEmpty())
        text += QStringLiteral("\n\n");
    text += heading;
    for (int i = 0; i < lines.size() && i < kMaxListedLines; ++i)
        text += QStringLiteral("\n    ") + lines[i];
    if (lines.size() > kMaxListedLines)
        text += QStringLiteral("\n    ") + tr("and %n more", int(lines.size()) - kMaxListedLines);
}

} // namespace

QString DocumentOpenReport::title() const
{
    return tr("The document \u201c%1\u201d opened without some of its contents.")
        .arg(QFileInfo(documentPath).completeBaseName());
}

QString DocumentOpenReport::text() const
{
    QString text;
    appendSection(text, tr("These media files are missing or cannot be read; the document still names them:"),
                  missingMedia);
    appendSection(text, tr("These sprites were left out:"), leftOutItems);
    appendSection(text, tr("These sprites cannot be shown; the document keeps them as they are:"),
                  unshownObjects);
    QStringList keys;
    for (const QString& key : leftOutKeys)
        keys.push_back(tr("\u201c%1\u201d (its value has the wrong type; the default is used)").arg(key));
    appendSection(text, tr("These document settings were left out:"), keys);
    return text;
}

void DocumentOpenReport::show() const
{
    if (!isEmpty())
        AlertService::instance().runAlert(title(), text(), {tr("OK")});
}
