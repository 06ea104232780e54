#pragma once

#include "Platform/Geometry/RGBAColor.h"

#include <QByteArray>
#include <QPointF>
#include <QString>
#include <QStringList>

// What a drop onto the stage asks of the rest of the program: the kind of a file, its way into the
// document, the stage background and the importers. This base answers through the program's objects
// (application controller, preferences, background); tests install their own.
class StageDropServices
{
public:
    // Answers of WhichFileKind.
    enum FileKind
    {
        kOtherFile = 0,
        kImageFile = 1,
        kMovieFile = 2,
        kSoundFile = 3
    };

    virtual ~StageDropServices() = default;

    static StageDropServices& current();
    // Installs services that outlive their use; nullptr goes back to the program's.
    static void install(StageDropServices* services);

    virtual int WhichFileKind(const QString& path) const;
    // The path the document stores for an imported file (copied into its folder or referenced, as the
    // preferences say); empty when the file cannot be brought in.
    virtual QString GetFinalPathName(const QString& path) const;
    // The path the document stores for a file the user chose to keep by its absolute path; empty for a
    // path that is not absolute.
    virtual QString GetChosenAbsolutePathName(const QString& path) const;
    virtual void SetBackgroundTexToPath(const QString& path);
    virtual void SetBackgroundColor(const RGBAColor& color);
    // New sprites made of the files; the point's x carries the drop mode. False when nothing was made.
    virtual bool ImportDraggedFilesToStagePoint(const QStringList& paths, const QPointF& point);
    // A new model sprite made of the surfaces dragged out of the selected model; false when none.
    virtual bool Create3DSItemWithSurfacesDragged(const QByteArray& surfaces);
};
