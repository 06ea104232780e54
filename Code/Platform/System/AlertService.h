#pragma once

#include <QString>
#include <QStringList>

// A kind of document for the panels: its name, which the panels' filter shows, and its extensions (without
// the dot, matched regardless of case). A document may be a folder N holding its file "N.<extension>".
struct PanelDocumentType
{
    QString name;
    QStringList extensions;
};

// Alerts, the beep and the file panels, behind one interface so that tests can script the answers.
// Code asks `AlertService::instance()`; the application uses the widget implementation, tests install
// their own with `setInstance`.
class AlertService
{
public:
    virtual ~AlertService() = default;

    // Shows `title` with `text` below it and one button per entry of `buttons` (the first is the default;
    // none means a single "OK"). Answers the index of the button chosen.
    virtual int runAlert(const QString& title, const QString& text, const QStringList& buttons) = 0;
    virtual void beep() = 0;

    // The panels answer the chosen path, or an empty string when cancelled. `extensions` are without the
    // dot and match regardless of case; an empty list allows every file.
    virtual QString runOpenPanel(const QString& title, const QStringList& extensions,
                                 const QString& directory) = 0;
    virtual QString runSavePanel(const QString& title, const QString& suggestedName,
                                 const QString& directory) = 0;
    virtual QString runChooseFolderPanel(const QString& title, const QString& directory) = 0;

    // Panels for documents. The open panel answers a document file; choosing a document folder answers the
    // file it holds. The save panel answers the path as typed.
    virtual QString runOpenDocumentPanel(const QString& title, const PanelDocumentType& type,
                                         const QString& directory)
    {
        return runOpenPanel(title, type.extensions, directory);
    }
    virtual QString runSaveDocumentPanel(const QString& title, const QString& suggestedName,
                                         const PanelDocumentType& /*type*/, const QString& directory)
    {
        return runSavePanel(title, suggestedName, directory);
    }

    static AlertService& instance();
    // Installs `service` (not owned) in place of the program's own; nullptr restores the program's own.
    static void setInstance(AlertService* service);
    // The program's own service (not owned): the application's windows. Until one is set, and with
    // nullptr, alerts go to the log (LogAlertService).
    static void setProgramService(AlertService* service);
};
