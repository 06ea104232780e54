#pragma once

#include <QWidget>

class QLineEdit;

// Where an export writes: a path field with a "Choose…" button that opens a save panel.
class ExportPathField : public QWidget
{
    Q_OBJECT

public:
    // `filter` is the save panel's name filter ("Movies (*.mov)"); `suffix` is added to a chosen name
    // without it (".mov", or nothing for an image sequence's base name).
    ExportPathField(const QString& path, const QString& panelTitle, const QString& filter,
                    const QString& suffix, QWidget* parent);

    QString path() const;

private:
    void choose();

    QLineEdit* mPath;
    QString mPanelTitle;
    QString mFilter;
    QString mSuffix;
};
