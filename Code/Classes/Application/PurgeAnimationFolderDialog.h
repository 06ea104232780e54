#pragma once

#include <QDialog>

class OVPurgeAnimationFolder;
class QTableWidget;

// The purge dialog: the unused files with a tick each, Cancel and Delete. The model decides; the dialog
// shows its rows and ends with the result code the model's ApplyButton gives.
class PurgeAnimationFolderDialog : public QDialog
{
    Q_OBJECT

public:
    PurgeAnimationFolderDialog(OVPurgeAnimationFolder& model, QWidget* parent);

    // Runs the dialog modally on the model (an OVPurgeAnimationFolder::DialogRunner).
    static int run(OVPurgeAnimationFolder& model, QWidget* parent);

private:
    void fillTable();
    void applyButton(int tag);

    OVPurgeAnimationFolder& mModel;
    QTableWidget* mTable;
};
