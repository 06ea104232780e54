#pragma once

#include "Stage/StageDropServices.h"

#include <memory>

class DroppedFilesImport;

// What drops on the stage and the outline need of the application: the media kind of a file from the
// program's kind lists, where the preferences put a dropped file, and the sprites of dropped sprite files.
class ProgramStageDropServices : public StageDropServices
{
public:
    int WhichFileKind(const QString& path) const override;
    QString GetFinalPathName(const QString& path) const override;
    QString GetChosenAbsolutePathName(const QString& path) const override;
    // The files become new sprites (DroppedFilesImport).
    bool ImportDraggedFilesToStagePoint(const QStringList& paths, const QPointF& point) override;
    bool Create3DSItemWithSurfacesDragged(const QByteArray& surfaces) override;
    // The same import for files chosen in the import panel, with the user's answer on splitting layers.
    static bool ImportChosenFiles(const QStringList& paths, bool splitLayers);

private:
    // The import with the program's builders; nothing without a document tree.
    static std::unique_ptr<DroppedFilesImport> programImport();
};
