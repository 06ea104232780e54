#include "Application/RendererWarmUpScene.h"

#include "ObjectKinds/NewObjectDefaults.h"
#include "Objects/CastKind.h"
#include "Objects/TextureSlot.h"
#include "Stage/ZTGLManager.h"

namespace {

constexpr int kCubeFaces = 6;

// Faces that show the program's own reflection image as a picture: a resource, so that nothing of a
// document folder is read or counted as its media.
ValueArray facesShowingAnImage()
{
    ValueArray units(TextureSlot::kImageUnit + 1, Value(Dict{{"mapOn", false}}));
    units[TextureSlot::kImageUnit] = Dict{{"mapPath", ZTGLManager::ReflectionTexturePath()}, {"mapOn", true}};
    return ValueArray(kCubeFaces, Value(Dict{{"gFaceOn", 1}, {"gFaceTexturesArray", units}}));
}

Dict cube(bool showingAnImage, bool fading)
{
    Dict item = NewObjectDefaults::ItemDictOfKind(kCastKindCube, 0, 1);
    Dict sprite = item.getDict("spriteDict");
    if (fading) {
        Dict times = sprite.getDict("gTimeDict");
        times.set("kTimeGenFade", 50.0f);
        sprite.set("gTimeDict", times);
    }
    if (showingAnImage) {
        Dict cast = sprite.getDict("castDict");
        cast.set("mSurfacesArray", facesShowingAnImage());
        sprite.set("castDict", cast);
    }
    item.set("spriteDict", sprite);
    return item;
}

} // namespace

Dict RendererWarmUpScene::tree()
{
    ValueArray cubes;
    for (const bool showingAnImage : {false, true}) {
        for (const bool fading : {false, true})
            cubes.push_back(cube(showingAnImage, fading));
    }
    return Dict{{"kind", kCastKindRoot}, {"name", "Root"}, {"subItems", cubes}};
}
