/*
 * Builds the benchmark documents as nested dicts and writes them, with the media they show, into a
 * folder under the caller's parent. The helpers at the top make curves, items, surfaces and media
 * files. Each public writer makes its folder and media first, gathers the items under a root dict
 * and hands that tree and the main dict to `writeDocument`. A failed step makes the writer return
 * an empty string and leaves what was already written in place. Curves, grid positions and colours
 * follow from indices and seeds, not from random numbers.
 */
#include "BenchDocuments.h"

#include "ObjectKinds/NewObjectDefaults.h"
#include "Platform/Geometry/BezierPath.h"
#include "Objects/CastKind.h"
#include "Objects/TextureSlot.h"
#include "Objects/ZTStaticLights.h"
#include "Platform/PropertyList/Archive.h"
#include "Platform/PropertyList/PropertyListCodec.h"

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QProcess>

#include <array>

namespace {

constexpr int kFileVersion = 160000;
constexpr int kImageCount = 20;

// A curve of nine keys whose values depend on `seed`, so that no two axes sample alike.
Value curve(int seed)
{
    ValueArray elements{Value(ValueArray{0, 0.0, double(seed % 100)})};
    for (int key = 1; key <= 8; ++key) {
        const double x = key * 100.0;
        // The x values rise within each element and from one to the next, so the curve never turns
        // back in time. For seed 3, key 1 gives 40, 4.5, 70, 2.5, 100, 6.25, the last pair being
        // the key's own position and value.
        elements.push_back(
            ValueArray{2, x - 60, seed + key * 1.5, x - 30, seed - key * 0.5, x, seed + key * 3.25});
    }
    return Dict{{"$class", "BezierPath"}, {"elements", elements}, {"lineWidth", 1.0}, {"flatness", 0.6}};
}

// Paints a checker of white over `colour`, eight squares to a side for the sizes used here: side
// 512 gives squares of 64 pixels, side 64 squares of 8. False when the file could not be saved.
bool writeImage(const QString& path, int side, const QColor& colour)
{
    QImage image(side, side, QImage::Format_RGB32);
    image.fill(colour);
    QPainter painter(&image);
    // At least 1, since a step of 0 for a side under 8 would keep both loops from advancing.
    const int step = std::max(side / 8, 1);
    for (int y = 0; y < side; y += step) {
        // Odd rows start one square further in, which offsets the white squares from row to row.
        for (int x = (y / step) % 2 * step; x < side; x += 2 * step)
            painter.fillRect(x, y, step, step, Qt::white);
    }
    // The painter has to let go of the image before it is saved.
    painter.end();
    return image.save(path);
}

// Has ffmpeg generate ten seconds of its test pattern, 300 frames at 30 per second. `-y`
// overwrites an existing file, where ffmpeg would otherwise ask first.
bool writeMovie(const QString& path)
{
    QProcess ffmpeg;
    ffmpeg.start("ffmpeg", {"-loglevel", "error", "-y", "-f", "lavfi", "-i", "testsrc=s=320x240:r=30:d=10",
                            "-c:v", "mjpeg", path});
    // The wait is false when ffmpeg could not be started or ran longer than 60 seconds; a crash or
    // a non-zero exit code counts as failure too.
    return ffmpeg.waitForFinished(60000) && ffmpeg.exitStatus() == QProcess::NormalExit &&
           ffmpeg.exitCode() == 0;
}

// The surfaces of an object whose every face shows `media` on the texture unit `unit`.
ValueArray surfacesShowing(const QString& media, int unit, int faces)
{
    // The position in the array is the texture unit, so the units below `unit` need entries that
    // are switched off. Unit 2, for example, gives two entries with the map off and then the one
    // with `media`.
    ValueArray textures(static_cast<size_t>(unit + 1), Value(Dict{{"mapOn", false}}));
    textures[static_cast<size_t>(unit)] = Dict{{"mapPath", media}, {"mapOn", true}};
    return ValueArray(static_cast<size_t>(faces),
                      Value(Dict{{"gFaceOn", 1}, {"gFaceTexturesArray", textures}}));
}

// A new item of the kind whose position and rotation follow curves.
Dict animatedItem(int kind, int seed, int duration)
{
    Dict item = NewObjectDefaults::ItemDictOfKind(kind, 0, duration);
    Dict sprite = item.getDict("spriteDict");
    Dict timeDict = sprite.getDict("gTimeDict");
    for (const char* axis : {"kTimeGenPosX", "kTimeGenPosY", "kTimeGenRotY"})
        timeDict.set(axis, curve(seed++));
    // The nested dicts are set back from the inside out, so that each is complete when the next
    // one takes it in.
    sprite.set("gTimeDict", timeDict);
    item.set("spriteDict", sprite);
    return item;
}

Dict withSurfaces(Dict item, const ValueArray& surfaces)
{
    Dict sprite = item.getDict("spriteDict");
    Dict cast = sprite.getDict("castDict");
    cast.set("mSurfacesArray", surfaces);
    sprite.set("castDict", cast);
    item.set("spriteDict", sprite);
    return item;
}

// A straight curve from `from` at frame 0 to `to` at frame `frames`.
Value straightCurve(double from, double to, double frames)
{
    BezierPath curve;
    curve.appendMoveTo(QPointF(0, from));
    curve.appendLineTo(QPointF(frames, to));
    return curve.toValue();
}

// Primitive `index` of the export document: a cube or a sphere on a grid of 10 x 5, turning about two axes,
// the checker on each of its faces.
Dict exportPrimitive(int index, int endTime)
{
    const int kind = index % 2 ? kCastKindSphere : kCastKindCube;
    Dict item = NewObjectDefaults::ItemDictOfKind(kind, 0, endTime);
    Dict sprite = item.getDict("spriteDict");
    Dict times = sprite.getDict("gTimeDict");
    // A plain number holds the position still, while the rotations get curves. The offsets centre
    // the grid on 0: x runs from -540 to 540 and y from -220 to 220. Index 23, a sphere in column
    // 3 of row 2, lands at (-180, 0) and turns from 161 to 521 degrees about Y.
    times.set("kTimeGenPosX", double((index % 10) * 120 - 540));
    times.set("kTimeGenPosY", double((index / 10) * 110 - 220));
    times.set("kTimeGenRotY", straightCurve(index * 7, index * 7 + 360, endTime));
    times.set("kTimeGenRotX", straightCurve(0, 180, endTime));
    sprite.set("gTimeDict", times);
    item.set("spriteDict", sprite);
    ValueArray surfaces;
    for (int face = 0; face < 6; ++face)
        surfaces.push_back(
            Dict{{"gFaceOn", 1},
                 {"gFaceTexturesArray", ValueArray{Dict{{"mapPath", "checker.png"}, {"mapOn", true}}}}});
    return withSurfaces(item, surfaces);
}

} // namespace

QString BenchDocuments::writeReferenceDocument(const QString& parent)
{
    const QString folder = parent + "/Reference";
    if (!QDir().mkpath(folder) || !writeImage(folder + "/image.png", 512, Qt::darkCyan) ||
        !writeMovie(folder + "/movie.mov"))
        return QString();
    // The order matters: the image and the movie are put on items 0 and 2 below, the first sphere
    // and the first cube.
    constexpr std::array<int, 10> kinds{kCastKindSphere, kCastKindRectangle, kCastKindCube, kCastKindCylinder,
                                        kCastKindTube,   kCastKindPie,       kCastKindCone, kCastKindTorus,
                                        kCastKindCircle, kCastKindStar};
    constexpr int duration = 600;
    ValueArray items;
    for (int copy = 0; copy < 5; ++copy) {
        // An item uses three consecutive seeds, one per axis, so steps of 3 keep them apart: the
        // 50 primitives take 0 to 149 and the lights 500 to 508.
        for (int kind : kinds)
            items.push_back(animatedItem(kind, int(items.size()) * 3, duration));
    }
    items[0] = withSurfaces(items[0].dict(), surfacesShowing("image.png", TextureSlot::kImageUnit, 6));
    items[2] = withSurfaces(items[2].dict(), surfacesShowing("movie.mov", TextureSlot::kMovieUnit, 6));
    for (int light = 0; light < 3; ++light)
        items.push_back(animatedItem(kCastKindLight, 500 + light * 3, duration));
    const Dict tree{{"kind", kCastKindRoot}, {"name", "Root"}, {"subItems", items}};
    const Dict fileMainDict{
        {"gStaticLights", ValueArray{ZTStaticLights::BuiltInLight1(), ZTStaticLights::BuiltInLight2()}},
        {"gEndTime", duration},
        {"glViewSize", "{1280, 720}"}};
    return writeDocument(folder, fileMainDict, tree);
}

// Cube 45, for example, starts at frame 45, shows texture5.png and takes its six curves from seeds
// 45 to 50. Neighbouring cubes therefore share seeds, though on different axes.
Dict BenchDocuments::animatedSpritesDict(int count)
{
    const char* keys[] = {"kTimeGenPosX", "kTimeGenPosY",  "kTimeGenRotX",
                          "kTimeGenRotY", "kTimeGenSizeW", "kTimeGenFade"};
    ValueArray items;
    for (int i = 0; i < count; ++i) {
        Dict timeDict;
        for (int k = 0; k < 6; ++k)
            timeDict.set(keys[k], curve(i + k));
        Dict castDict{{"className", "ZTGLCube"},
                      {"mSlices", 32},
                      {"newObject", false},
                      {"gImagePaths", ValueArray{QString("texture%1.png").arg(i % kImageCount)}}};
        // Starts are spread over 200 frames, and the latest cube ends at 199 + 800 = 999, within
        // the end time of 1000 that `writeAnimatedSpritesDocument` sets.
        Dict sprite{{"start", i % 200}, {"duration", 800}, {"gTimeDict", timeDict}, {"castDict", castDict}};
        items.push_back(Dict{{"name", QString("Cube %1").arg(i)},
                             {"kind", kCastKindCube},
                             {"onOff", true},
                             {"spriteDict", sprite}});
    }
    return Dict{{"kind", kCastKindRoot}, {"name", "Root"}, {"subItems", items}};
}

QString BenchDocuments::writeAnimatedSpritesDocument(const QString& parent, int count)
{
    const QString folder = parent + "/Sprites";
    if (!QDir().mkpath(folder))
        return QString();
    for (int i = 0; i < kImageCount; ++i) {
        // The names must match those in `animatedSpritesDict`, which picks them by the same
        // `kImageCount`. Hues run from 0 to 342, inside the range below 360 that `fromHsv`
        // accepts.
        if (!writeImage(folder + QString("/texture%1.png").arg(i), 64, QColor::fromHsv(i * 18, 200, 200)))
            return QString();
    }
    return writeDocument(folder, Dict{{"gEndTime", 1000}}, animatedSpritesDict(count));
}

// Uses the same folder name, and so the same document path, as `writeReferenceDocument`; to keep
// both documents, give them different parents.
QString BenchDocuments::writeExportDocument(const QString& parent, int endTime)
{
    const QString folder = parent + "/Reference";
    if (!QDir().mkpath(folder))
        return QString();
    QImage checker(256, 256, QImage::Format_RGB32);
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x)
            checker.setPixel(x, y, ((x / 32 + y / 32) % 2) ? 0xffd04020 : 0xff2040d0);
    if (!checker.save(folder + "/checker.png"))
        return QString();
    // Fills the grid of 10 x 5 in `exportPrimitive` exactly; a larger count would add rows beyond
    // it and put the grid off centre.
    constexpr int kExportPrimitives = 50;
    ValueArray items;
    for (int i = 0; i < kExportPrimitives; ++i)
        items.push_back(exportPrimitive(i, endTime));
    for (int i = 0; i < 2; ++i)
        items.push_back(NewObjectDefaults::ItemDictOfKind(kCastKindLight, 0, endTime));
    const Dict tree{{"kind", kCastKindRoot}, {"name", "Root"}, {"subItems", items}};
    return writeDocument(folder, Dict{{"gEndTime", endTime}, {"glViewSize", "{1280, 720}"}}, tree);
}

// Adds the file version and the archived sprite tree to its own copy of the main dict, then names
// the file after the folder: "/tmp/Reference" gives "/tmp/Reference/Reference.ovx".
QString BenchDocuments::writeDocument(const QString& folder, Dict fileMainDict, const Dict& spritesDict)
{
    fileMainDict.set("fileVersion", kFileVersion);
    fileMainDict.set("spritesDict", Archive::archive(spritesDict));
    const QString file = folder + "/" + QDir(folder).dirName() + ".ovx";
    return PropertyListCodec::writeFile(file, fileMainDict, PropertyListCodec::Format::Xml, nullptr)
               ? file
               : QString();
}
