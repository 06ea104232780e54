#include "Objects/ObjectServices.h"

#include "Objects/SceneObjectRegistry.h"
#include "Objects/ZTGLObject.h"

#include <QStringView>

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

// Asked for every face of every object a document opens: the suffix is found in the path's text, as
// QFileInfo::suffix() finds it (after the last dot of the file name), without making a QFileInfo.
bool ObjectServices::isFileQuartz(const QString& path) const
{
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    return dot >= 0 && dot > path.lastIndexOf(QLatin1Char('/')) &&
           QStringView(path).sliced(dot + 1).compare(QLatin1String("qtz"), Qt::CaseInsensitive) == 0;
}

std::unique_ptr<ZTGLObject> ObjectServices::NewSubScript(int event, ObjectSprite* sprite)
{
    Dict dict;
    dict.set("className", "ZTGLScript");
    dict.set("gScriptAttachedToObject", true);
    dict.set("gEvent", event);
    dict.set("gHotKeys", ValueArray{Value(QString())});
    dict.set("gAction", 3);
    dict.set("gLink", "0");
    dict.set("gAppendHotKey", false);
    dict.set("gQuit", false);
    dict.set("gExitIfClickOn", false);
    std::unique_ptr<ZTGLObject> script =
        SceneObjectRegistry::CreateCastOfClass(QStringLiteral("ZTGLScript"), sprite, dict);
    if (script)
        EnabledScriptOutlets(true);
    return script;
}
