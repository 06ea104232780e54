#include "Stage/StageDropServices.h"

#include "Application/ApplicationGlobals.h"
#include "Application/MediaFileKinds.h"
#include "Application/ZTMain.h"
#include "Application/ZTPreferences.h"
#include "Stage/OVBackground.h"

namespace {

StageDropServices* gInstalledServices = nullptr;

} // namespace

StageDropServices& StageDropServices::current()
{
    static StageDropServices program;
    return gInstalledServices ? *gInstalledServices : program;
}

void StageDropServices::install(StageDropServices* services)
{
    gInstalledServices = services;
}

int StageDropServices::WhichFileKind(const QString& path) const
{
    const MediaFileKinds* kinds = mainManagerObj ? mainManagerObj->mediaFileKinds() : nullptr;
    return kinds ? kinds->WhichFileKind(path) : kOtherFile;
}

QString StageDropServices::GetFinalPathName(const QString& path) const
{
    return gPreferencesObj ? gPreferencesObj->GetFinalPathName(path) : QString();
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
