// Opening and saving an animation document of 1,000 animated sprites, through the document reader and
// writer with the parts held as data (the sprite tree's own build time is measured with the tree), and
// opening a document whose one group sprite, an hour long, is placed a hundred times, with its sprite tree.

#include "Animation/ZTTreeNode.h"
#include "Application/DocumentReader.h"
#include "Application/DocumentScene.h"
#include "Application/DocumentStage.h"
#include "Application/DocumentStaticLights.h"
#include "Application/DocumentViewLayout.h"
#include "Application/HeldDocumentParts.h"
#include "Application/MainViewCameras.h"
#include "Application/PreferencesDefaults.h"
#include "Application/ZTPreferences.h"
#include "BenchDocuments.h"
#include "Objects/AnimatableParameterTable.h"
#include "Platform/PropertyList/Archive.h"
#include "Platform/PropertyList/PropertyListCodec.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <QTemporaryDir>

#include <sys/resource.h>

namespace {

class BenchLights : public DocumentStaticLights
{
public:
    void SetDefaultColorGlobalAmbient() override {}
    void SetDefaultLights(const Dict&) override {}
    void SetStaticLights(const ValueArray& lights, const Dict&) override { mLights = lights; }
    void SetColorGlobalAmbient(const QString& color) override { mAmbient = color; }
    QString GetColorGlobalAmbient() const override { return mAmbient; }
    ValueArray GetStaticLights() const override { return mLights; }

private:
    QString mAmbient = "{{0.2, 0.2}, {0.2, 1}}";
    ValueArray mLights;
};

// Keeps the views' dictionaries as plain data and applies none of them; it reports a single view
// whatever was set.
class BenchViewLayout : public DocumentViewLayout
{
public:
    bool is4Views() const override { return false; }
    void Set4ViewsDicts(const ValueArray& viewsDicts) override { mDicts = viewsDicts; }
    ValueArray Collect4ViewsDicts() override { return mDicts; }
    void Choose4Views() override {}
    void ApplyViewsDicts() override {}

private:
    // Four empty dictionaries, one per view, are what a save collects before any document has set
    // others.
    ValueArray mDicts = ValueArray(4, Value(Dict()));
};

// Members are built in the order they are declared, not in the order of the initializer list. The
// scene comes after the parts, the folder and the preferences it is given, and so is also
// destroyed before them.
struct BenchDocument
{
    BenchDocument()
        : preferences(dir.path() + "/prefs.plist", PreferencesDefaults::Environment{dir.path(), {}, "", ""}),
          scene(parts(), preferences)
    {
        // The scene holds only a pointer to these parts, so sprites loaded after its construction
        // are still the ones it saves.
        held.LoadSpritesDict(BenchDocuments::animatedSpritesDict(1000));
        scene.SetMetadataToCurrentFile(Dict());
        path = dir.path() + "/Bench.ovx";
        scene.setDocumentFile(path);
    }

    // Called while the scene is being constructed, so it may take addresses only of members
    // declared above the scene. One HeldDocumentParts fills four of the roles: sprite tree,
    // background, timeline and media usage.
    DocumentParts parts()
    {
        DocumentParts p;
        p.spriteTree = &held;
        p.background = &held;
        p.staticLights = &lights;
        p.viewCameras = &cameras;
        p.viewLayout = &layout;
        p.timeline = &held;
        p.stage = &stage;
        p.mediaUsage = &held;
        return p;
    }

    QTemporaryDir dir;
    HeldDocumentParts held;
    BenchLights lights;
    MainViewCameras cameras;
    BenchViewLayout layout;
    DocumentStage stage;
    ZTPreferences preferences;
    DocumentScene scene;
    QString path;
};

void BM_SaveDocumentOf1000AnimatedSprites(benchmark::State& state)
{
    BenchDocument document;
    for (auto _ : state)
        benchmark::DoNotOptimize(document.scene.SaveFileTo(document.path));
}
BENCHMARK(BM_SaveDocumentOf1000AnimatedSprites)->Unit(benchmark::kMillisecond);

void BM_OpenDocumentOf1000AnimatedSprites(benchmark::State& state)
{
    BenchDocument document;
    // The constructor only names the path; this untimed save puts the file there for the loop to
    // open.
    document.scene.SaveFileTo(document.path);
    for (auto _ : state)
        benchmark::DoNotOptimize(document.scene.OpenFile(document.path));
}
BENCHMARK(BM_OpenDocumentOf1000AnimatedSprites)->Unit(benchmark::kMillisecond);

// The document of the memory fault: one group sprite of the longest duration with every axis constant,
// referenced a hundred times from the root.
void writeHourLongGroupDocument(const QString& path)
{
    // 216000 frames over the 3600 seconds of an hour is 60 frames per second.
    const Dict group{
        {"kind", 0},
        {"name", "Hour"},
        {"spriteDict",
         Dict{{"start", 0}, {"duration", 216000}, {"castDict", Dict{{"className", "ZTGLGroup"}}}}}};
    const Dict root{{"kind", -2}, {"name", "Root"}, {"subItems", ValueArray(100, Value(group))}};
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(
            PropertyListCodec::toXml(Dict{{"fileVersion", 160000}, {"spritesDict", Archive::archive(root)}}));
}

// Linux gives ru_maxrss in kilobytes, hence the division by 1024. It is a high-water mark that
// never falls, so only growth past the earlier peak can be seen.
double peakResidentMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024.0;
}

// Run alone (--benchmark_filter=BM_OpenHourLongGroupAHundredTimes) so that the peak counted is the open's.
void BM_OpenHourLongGroupAHundredTimes(benchmark::State& state)
{
    AnimatableParameterTable::MakeDefaulParameterList();
    QTemporaryDir dir;
    const QString path = dir.path() + "/Hour.ovx";
    writeHourLongGroupDocument(path);
    // Taken after the file is written, so the memory used to build and archive it is already in
    // the starting peak.
    const double before = peakResidentMegabytes();
    size_t sprites = 0;
    for (auto _ : state) {
        const std::optional<DocumentReader::Contents> contents = DocumentReader::ReadDocumentFile(path);
        if (!contents) {
            state.SkipWithError("the document cannot be read");
            // SkipWithError does not leave the loop by itself, so the return is needed before the
            // empty contents are used.
            return;
        }
        // The tree and the contents die at the end of each pass, so freeing them is timed too and
        // passes do not pile up in memory.
        std::unique_ptr<ZTTreeNode> tree = ZTTreeNode::TreeFromDictionary(contents->spritesDict);
        sprites = tree ? tree->SpritesDescendentOfItem().size() : 0;
    }
    state.counters["sprites"] = static_cast<double>(sprites);
    state.counters["peakGrowthMB"] = peakResidentMegabytes() - before;
}
BENCHMARK(BM_OpenHourLongGroupAHundredTimes)->Unit(benchmark::kMillisecond);

} // namespace
