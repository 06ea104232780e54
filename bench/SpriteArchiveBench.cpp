// Speed of sprites leaving and entering a document: 1,000 cubes, each with key-frame curves on position,
// rotation and size, copied (the pasteboard archive of the selection) and pasted into a second document,
// and saved as one sprite file (a folder holding them) and imported into a second document. The goal is
// under 0.5 s for each step. Runs without a display.
#include "Animation/SpritePaste.h"
#include "Animation/ZTSprite.h"
#include "Animation/ZTSprites.h"
#include "Animation/ZTTreeNode.h"
#include "ObjectKinds/NewObjectDefaults.h"
#include "ObjectKinds/ObjectKindRegistration.h"
#include "Objects/AnimatableParameterTable.h"
#include "Objects/AnimationGlobals.h"
#include "Objects/CastKind.h"
#include "Timeline/SpriteArchive.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QTemporaryDir>

namespace {

// Both the size of the source document and the count the paste check expects.
constexpr int kSprites = 1000;

// Each benchmark calls this first, because a filter may run just one of them. The static
// initialiser does the work once per process.
void prepare()
{
    static const bool prepared = [] {
        // QCoreApplication keeps a reference to argc, so argc, like the argv data, must live as
        // long as the application, which is never deleted.
        static int argc = 1;
        static char name[] = "SpriteArchiveBench";
        static char* argv[] = {name, nullptr};
        new QCoreApplication(argc, argv);
        AnimatableParameterTable::MakeDefaulParameterList();
        ObjectKindRegistration::registerAll();
        return true;
    }();
    (void)prepared;
}

Dict animatedCube(int i)
{
    // i % 500 staggers the cubes: cube 499 gets 499 and cube 500 gets 0 again. The largest sum,
    // 499 + 300 = 799, stays within the 0 and 800 given to the folder.
    Dict item = NewObjectDefaults::ItemDictOfKind(kCastKindCube, i % 500, 300);
    item.set("name", QString("Cube %1").arg(i));
    return item;
}

// A document of 1,000 cubes inside one folder, each with keys on nine axes.
void fill(ZTSprites& tree)
{
    ValueArray cubes;
    for (int i = 0; i < kSprites; ++i)
        cubes.emplace_back(animatedCube(i));
    Dict folder = NewObjectDefaults::ItemDictOfKind(kCastKindGroup, 0, 800);
    folder.set("subItems", cubes);
    // The folder is the root's one child. everyCube() and the two sprite file benchmarks rely on
    // finding it at index 0.
    tree.LoadSpritesDict(Dict{{"kind", -2}, {"subItems", ValueArray{folder}}});
    for (ZTSprite* sprite : tree.SpritesDescendentOfItem(tree.rootNode())) {
        for (int axis = 0; axis < 9; ++axis) {
            // Each axis rises by 5 between its two keys: axis 3 holds 3 at frame 10 of the sprite
            // and 8 at frame 200.
            sprite->AddKeyFrameToAxisNoRefresh(axis, sprite->startFrame() + 10, float(axis));
            sprite->AddKeyFrameToAxisNoRefresh(axis, sprite->startFrame() + 200, float(axis + 5));
        }
        // The keys go in through the call without a refresh, so this runs once per sprite, after
        // all its eighteen keys.
        sprite->MakeParametersCode();
    }
}

// The pointers are borrowed from the tree and must not be used after it is reloaded or destroyed.
std::vector<ZTSprite*> everyCube(const ZTSprites& tree)
{
    std::vector<ZTSprite*> cubes;
    const ZTTreeNode* folder = tree.rootNode()->childAtIndex(0);
    for (int i = 0; i < folder->numberOfChildren(); ++i)
        cubes.push_back(folder->childAtIndex(i)->sprite());
    return cubes;
}

// Built at the first call and then shared by the benchmarks, so prepare() must have run before.
// Callers ask for it ahead of their timed loop, which keeps the building out of the figures.
ZTSprites& sourceDocument()
{
    static ZTSprites* tree = [] {
        auto* made = new ZTSprites;
        fill(*made);
        return made;
    }();
    return *tree;
}

void emptyDocument(ZTSprites& tree)
{
    tree.LoadSpritesDict(Dict{{"kind", -2}, {"subItems", ValueArray()}});
}

void BM_CopyThousandSprites(benchmark::State& state)
{
    prepare();
    const std::vector<ZTSprite*> cubes = everyCube(sourceDocument());
    QByteArray data;
    // Collecting the dictionary and archiving it are timed together.
    for (auto _ : state)
        data = SpriteArchive::archive(SpriteArchive::PasteboardDict(cubes));
    state.counters["archive bytes"] = double(data.size());
}

void BM_PasteThousandSprites(benchmark::State& state)
{
    prepare();
    const QByteArray data =
        SpriteArchive::archive(SpriteArchive::PasteboardDict(everyCube(sourceDocument())));
    ZTSprites target;
    for (auto _ : state) {
        // Emptying the target also disposes of the previous iteration's sprites, so it is kept out
        // of the time.
        state.PauseTiming();
        emptyDocument(target);
        state.ResumeTiming();
        const SpritePaste::Result result = SpritePaste::PasteSprite(target, data, QString());
        // The cubes were archived without their folder, so one node per cube is expected.
        if (result.nodes.size() != size_t(kSprites))
            state.SkipWithError("not every sprite was pasted");
    }
}

void BM_SaveSpriteFileOfThousandSprites(benchmark::State& state)
{
    prepare();
    QTemporaryDir folder;
    ZTSprite* group = sourceDocument().rootNode()->childAtIndex(0)->sprite();
    for (auto _ : state) {
        // Each iteration writes to the same path. The temporary directory goes away with its
        // contents when the function returns.
        if (!SpriteArchive::SaveSpriteToFileIncludeTextures(group, folder.filePath("Cubes.ovxobj"), true))
            state.SkipWithError("the sprite file was not written");
    }
}

void BM_LoadSpriteFileOfThousandSprites(benchmark::State& state)
{
    prepare();
    QTemporaryDir folder;
    const QString file = folder.filePath("Cubes.ovxobj");
    SpriteArchive::SaveSpriteToFileIncludeTextures(sourceDocument().rootNode()->childAtIndex(0)->sprite(),
                                                   file, true);
    ZTSprites target;
    for (auto _ : state) {
        state.PauseTiming();
        emptyDocument(target);
        state.ResumeTiming();
        // One node is right here: the file holds the folder, and the cubes arrive inside it.
        if (SpritePaste::PasteSpriteFile(target, file, QString()).nodes.size() != 1)
            state.SkipWithError("the sprite file was not loaded");
    }
}

// In milliseconds, the goal of 0.5 s reads as 500.
BENCHMARK(BM_CopyThousandSprites)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PasteThousandSprites)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveSpriteFileOfThousandSprites)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadSpriteFileOfThousandSprites)->Unit(benchmark::kMillisecond);

} // namespace
