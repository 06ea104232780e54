#include "Objects/ObjectServices.h"

#include "Objects/ZTGLObject.h"

#include <QFileInfo>

namespace {
ObjectServices* gInstalledObjectServices = nullptr;
}

ObjectServices& ObjectServices::current()
{
    static ObjectServices defaults;
    return gInstalledObjectServices ? *gInstalledObjectServices : defaults;
}

void ObjectServices::install(ObjectServices* services)
{
    gInstalledObjectServices = services;
}

bool ObjectServices::isFileQuartz(const QString& path) const
{
    return !path.isEmpty() &&
           QFileInfo(path).suffix().compare(QLatin1String("qtz"), Qt::CaseInsensitive) == 0;
}

std::unique_ptr<ZTGLObject> ObjectServices::NewSubScript(int, ObjectSprite*)
{
    return nullptr;
}
