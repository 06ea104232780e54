#include "Stage/StageDropServices.h"

#include "Stage/OVBackground.h"

namespace {

StageDropServices* gInstalledDropServices = nullptr;

} // namespace

StageDropServices& StageDropServices::current()
{
    static StageDropServices program;
    return gInstalledDropServices ? *gInstalledDropServices : program;
}

void StageDropServices::install(StageDropServices* services)
{
    gInstalledDropServices = services;
}

// Media kinds and the preferences' choice of path belong to the application, which installs services that
// know them; the stage alone takes every file for an ordinary one.
int StageDropServices::WhichFileKind(const QString&) const
{
    return kOtherFile;
}

QString StageDropServices::GetFinalPathName(const QString&) const
{
    return QString();
}

QString StageDropServices::GetChosenAbsolutePathName(const QString& path) const
{
    return path.startsWith(QLatin1Char('/')) ? path : QString();
}

void StageDropServices::SetBackgroundTexToPath(const QString& path)
{
    if (gBackgroundObj)
        gBackgroundObj->SetBackgroundTexToPath(path);
}

void StageDropServices::SetBackgroundColor(const RGBAColor& color)
{
    if (gBackgroundObj)
        gBackgroundObj->SetColorToUnit(color, 0);
}

// The importers of dropped files and of model surfaces come with the object kinds that read them.
bool StageDropServices::ImportDraggedFilesToStagePoint(const QStringList&, const QPointF&)
{
    return false;
}

bool StageDropServices::Create3DSItemWithSurfacesDragged(const QByteArray&)
{
    return false;
}
