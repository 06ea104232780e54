#pragma once

#include <QWidget>

class QLineEdit;

// Where an export writes: a path field with a "Choose…" button that opens a save panel.
class ExportPathField : public QWidget
{
    Q_OBJECT

public:
    // `filter` is the save panel's name filter ("Movies (*.mov)"); `suffix` is added to a path chosen or
    // typed without it (".mov", or nothing for an image sequence's base name).
    ExportPathField(const QString& path, const QString& panelTitle, const QString& filter,
                    const QString& suffix, QWidget* parent);

    // The path as it is written to, with the suffix. A path typed without a folder, or relative to one, is in
    // the folder of the path last proposed or chosen.
    QString path() const;
    // Asks the user before files already there are replaced; `existing` is the first of them, empty when
    // none is. A single file the save panel has asked about already is not asked again. True to go on.
    bool confirmReplacing(const QString& existing, const QString& question) const;

private:
    void choose();

    QLineEdit* mPath;
    QString mPanelTitle;
    QString mFilter;
    QString mSuffix;
    QString mFolder;
    // The path the save panel asked about replacing, as long as it stays in the field.
    QString mAskedByPanel;
};
