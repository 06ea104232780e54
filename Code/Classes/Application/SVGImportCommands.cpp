/*
 * Turns the outlines of an SVG file into extruded or revolved items of the sprite tree. Both
 * imports share one path: readOutlines() parses the file, drops duplicates and checks the
 * flattening budget, then the solids are measured, folderFor() adds a folder when there are
 * several, and insert() adds them one by one. The checks that end in refuse() come before the
 * first insertion, so a refused file leaves the tree as it was. An extrusion's mesh is built ahead
 * and offered to the object while its item is inserted.
 */
#include "Application/SVGImportCommands.h"

#include "Animation/TimelineHooks.h"
#include "Animation/ZTSprites.h"
#include "Animation/ZTTreeNode.h"
#include "Application/RevolveImportPanel.h"
#include "ObjectKinds/NewObjectDefaults.h"
#include "Objects/AnimationGlobals.h"
#include "Objects/CastKind.h"
#include "PathsAndText/ExtrudeOutlines.h"
#include "PathsAndText/ExtrusionBuild.h"
#include "PathsAndText/ExtrusionProfiles.h"
#include "PathsAndText/OVImportFromSVG.h"
#include "PathsAndText/OutlineFlatteningBudget.h"
#include "PathsAndText/RevolveMesh.h"
#include "PathsAndText/SVGRevolveProfiles.h"
#include "PathsAndText/ZTGLPathExtrude.h"
#include "Platform/System/AlertService.h"
#include "Platform/System/Log.h"

#include <QApplication>
#include <QFileInfo>
#include <QLocale>

#include <algorithm>

namespace {

// A count of -1 is Qt's value for a text without a plural; a count of 0 or more replaces %n and
// picks the plural form.
QString svgImportCommandsText(const char* text, const char* disambiguation = nullptr, int count = -1)
{
    return QApplication::translate("SVGImportCommands", text, disambiguation, count);
}

// A new item starts at the current playback time and lasts the default sprite duration.
Dict newItem(int kind)
{
    return NewObjectDefaults::ItemDictOfKind(kind, gPlayBackTime,
                                             TimelineHooks::current().defaultSpriteDuration());
}

// The reference points into the item, so setting a value through it changes the item itself. It
// must not be used after the item has been moved into insert().
Dict& castDictOf(Dict& item)
{
    return item["spriteDict"].dict()["castDict"].dict();
}

Dict& timeDictOf(Dict& item)
{
    return item["spriteDict"].dict()["gTimeDict"].dict();
}

// The object made while it lives takes the build when it is the build of its outlines.
class OfferedExtrusionBuild
{
public:
    // The offer is a bare pointer held outside this class. The destructor takes it back, so an
    // object made later cannot be handed a build whose vector is gone.
    explicit OfferedExtrusionBuild(ExtrusionBuild* build) { ZTGLPathExtrude::offerBuild(build); }
    ~OfferedExtrusionBuild() { ZTGLPathExtrude::offerBuild(nullptr); }
    OfferedExtrusionBuild(const OfferedExtrusionBuild&) = delete;
    OfferedExtrusionBuild& operator=(const OfferedExtrusionBuild&) = delete;
};

// New objects face their normals outwards.
constexpr bool kNewExtrusionInvertsNormals = false;

// The build of an outline and where its object lies in the drawing.
struct PlacedOutline
{
    // Points into the vector of builds and owns nothing: that vector must outlive this struct and
    // must not grow or be reordered meanwhile.
    ExtrusionBuild* build;
    QRectF extents;
};

} // namespace

// The default panel looks up the active window when it is shown, not when this object is made, so
// it opens over whatever window is in front then.
SVGImportCommands::SVGImportCommands(ZTSprites& tree)
    : mTree(tree), mRevolvePanel([](const QString& title, float& radius) {
          return RevolveImportPanel::run(QApplication::activeWindow(), title, radius);
      })
{
}

ZTTreeNode* SVGImportCommands::AskImportSVGExtrudeFile()
{
    const QString path =
        AlertService::instance().runOpenPanel(svgImportCommandsText("Import SVG path to extrude"), {"svg"}, QString());
    return path.isEmpty() ? nullptr : ImportSVGExtrudeFile(path);
}

ZTTreeNode* SVGImportCommands::AskImportSVGRevolveFile()
{
    float radius = 0.0f;
    const QString path = mRevolvePanel(svgImportCommandsText("Import SVG path to revolve"), radius);
    // The panel can be replaced through setRevolvePanel(), so the radius is limited here as well:
    // -5 becomes 0, and 12.5 stays.
    return path.isEmpty() ? nullptr : ImportSVGRevolveFile(path, std::max(radius, 0.0f));
}

std::optional<std::vector<SVGPathDict>>
SVGImportCommands::readOutlines(const QString& path, const QString& failureLog, double flatness)
{
    QString error;
    OVImportFromSVG reader;
    reader.setReverseCoords(true);
    std::optional<std::vector<SVGPathDict>> read = reader.parseSVGFile(path, &error);
    if (!read) {
        // The outline count in the log tells the failures apart: 0 when the file could not be
        // parsed, 1 when it was parsed but held no outline, and the number of outlines left when a
        // later check fails.
        refuse(path, failureLog, 0, error);
        return std::nullopt;
    }
    // Empty when no text was left out. The sentence serves twice: as part of the refusal when
    // nothing else is in the file, or as a notice of its own when the import goes on.
    const QString texts =
        reader.leftOutTextCount() > 0
            ? svgImportCommandsText("Texts are not read from drawings, and %n text element(s) of this one were left out; turn "
                 "texts into outlines in the drawing program to import them.",
                 nullptr, reader.leftOutTextCount())
            : QString();
    // Checked before the notice about texts, so that a drawing of nothing but texts brings up one
    // alert instead of two.
    if (read->empty()) {
        refuse(path, failureLog, 1, noOutlineReason(texts));
        return std::nullopt;
    }
    if (!texts.isEmpty())
        AlertService::instance().runAlert(
            svgImportCommandsText("The SVG file \u201c%1\u201d is imported without its texts.").arg(QFileInfo(path).fileName()),
            texts, {svgImportCommandsText("OK")});
    // Duplicates go before the budget is checked, so an outline drawn twice is counted once.
    std::vector<SVGPathDict> outlines = ExtrudeOutlines::eliminateDuplicatedPaths(std::move(*read));
    if (!OutlineFlatteningBudget::fits(outlines, flatness)) {
        refuse(path, failureLog, int(outlines.size()),
               svgImportCommandsText("Its curves would make more than %1 line segments: its coordinates are too large, or "
                  "it is too detailed, to be made into solids.")
                   .arg(QLocale().toString(OutlineFlatteningBudget::kMaxSegments)));
        return std::nullopt;
    }
    return outlines;
}

QString SVGImportCommands::noOutlineReason(const QString& texts)
{
    // Without a sentence about texts, %1 leaves a space at the end, which trimmed() removes.
    return svgImportCommandsText("The file holds no outline that can be drawn. %1").arg(texts).trimmed();
}

void SVGImportCommands::refuse(const QString& path, const QString& failureLog, int outlineCount,
                               const QString& reason)
{
    // The log text must hold two placeholders: the first takes the outline count, the second is
    // filled with 0.
    Log::write(failureLog.arg(outlineCount).arg(0));
    AlertService::instance().beep();
    AlertService::instance().runAlert(
        svgImportCommandsText("The SVG file \u201c%1\u201d cannot be imported.").arg(QFileInfo(path).fileName()), reason,
        {svgImportCommandsText("OK")});
}

ZTTreeNode* SVGImportCommands::folderFor(const QString& path, size_t count)
{
    // A nullptr also tells the callers how to name things: without a folder the object is named
    // after the file, inside one the objects are numbered.
    if (count < 2)
        return nullptr;
    Dict folder = newItem(kCastKindGroup);
    folder.set("name", QFileInfo(path).completeBaseName());
    // Closed: a drawing of many outlines would fill the timeline.
    folder.set("isItemExpanded", false);
    return mTree.AddNewDataToSelection(folder);
}

ZTTreeNode* SVGImportCommands::insert(Dict item, const QString& name, ZTTreeNode* folder)
{
    item.set("name", name);
    // Inside a folder the item goes under that parent; without one it goes where the selection
    // says. A nullptr answer means that nothing was added, and the callers skip it.
    return folder ? mTree.AddNewItemWithDictToParentIndex(item, folder, -1)
                  : mTree.AddNewDataToSelection(item);
}

ZTTreeNode* SVGImportCommands::ImportSVGExtrudeFile(const QString& path)
{
    const QString failure = QStringLiteral("Import SVG path to extrude Failed! allPaths is %1, count %2");
    // suffix() is what follows the last dot, compared in lower case: "Leaf.SVG" passes,
    // "leaf.svg.txt" is refused.
    if (QFileInfo(path).suffix().toLower() != QLatin1String("svg")) {
        refuse(path, failure, 0, svgImportCommandsText("Only files whose name ends in .svg are read as SVG drawings."));
        return nullptr;
    }
    // The flatness is that of the default slice count, the same count the builds below are made
    // with, so the budget is checked for the curves as they will be flattened.
    const std::optional<std::vector<SVGPathDict>> outlines =
        readOutlines(path, failure, ExtrusionProfiles::flatnessForSlices(ZTGLPathExtrude::kDefaultSlices));
    if (!outlines)
        return nullptr;
    // Every outline's object is built first, all at once, so that every item goes in already placed (one
    // undo step each, exactly) and its object takes the mesh built for it.
    std::vector<ExtrusionBuild> builds =
        ExtrusionBuild::ofEachStored(*outlines, ZTGLPathExtrude::kDefaultSlices, kNewExtrusionInvertsNormals);
    // The entries point into builds, which must stay unchanged until the last item is inserted.
    std::vector<PlacedOutline> placed;
    QRectF drawing;
    for (size_t i = 0; i < builds.size(); ++i) {
        // An outline that shrinks to a point makes a solid with nothing to draw.
        const std::optional<QRectF> extents = builds[i].extents();
        // One extent is enough: an outline 40 wide and 0 high is kept, one of 0 by 0 is skipped.
        if (extents && (extents->width() > 0.0 || extents->height() > 0.0)) {
            placed.push_back({&builds[i], *extents});
            // A null QRectF has neither width nor height, and no kept extents are like that, so
            // null means that this is the first one. Extents from x 0 to 10 and from x 20 to 30
            // unite to 0 to 30.
            drawing = drawing.isNull() ? *extents : drawing.united(*extents);
        }
    }
    if (placed.empty()) {
        refuse(path, failure, int(outlines->size()), noOutlineReason());
        return nullptr;
    }
    const auto tooComplex = [](const PlacedOutline& p) { return p.build->tooComplex(); };
    // One outline that is too complex refuses the whole file. This has to be known before
    // folderFor() adds anything to the tree.
    if (std::any_of(placed.begin(), placed.end(), tooComplex)) {
        refuse(path, failure, int(outlines->size()),
               svgImportCommandsText("Its outlines have too many segments or cross themselves too often to be made into "
                  "solids."));
        return nullptr;
    }
    // Counts the outlines that are kept, not those read: two outlines of which one is a point make
    // a single object without a folder.
    ZTTreeNode* folder = folderFor(path, placed.size());
    ZTTreeNode* last = nullptr;
    // The middle of all kept outlines becomes the origin. With outlines centred at x 5 and x 25 in
    // a drawing from 0 to 30, the centre is 15 and the objects get the positions -10 and 10.
    const QPointF centre = drawing.center();
    for (size_t i = 0; i < placed.size(); ++i) {
        Dict item = newItem(kCastKindPathExtrusion);
        castDictOf(item).set("gPaths", std::move(placed[i].build->storedOutlines()));
        Dict& time = timeDictOf(item);
        time.set("kTimeGenPosX", float(placed[i].extents.center().x() - centre.x()));
        time.set("kTimeGenPosY", float(placed[i].extents.center().y() - centre.y()));
        time.set("kTimeGenSizX", float(placed[i].extents.width()));
        time.set("kTimeGenSizY", float(placed[i].extents.height()));
        // The depth is stored as a full size, hence twice the half depth; the drawing has no say
        // in it.
        time.set("kTimeGenSizZ", float(2 * ZTGLPathExtrude::kNewHalfDepth));
        const QString name = folder ? QString::number(i + 1) : QFileInfo(path).completeBaseName();
        // Lives for one pass of the loop: the offer stands while insert() makes the object and is
        // withdrawn before the next outline's turn.
        const OfferedExtrusionBuild offer(placed[i].build);
        if (ZTTreeNode* node = insert(std::move(item), name, folder))
            last = node;
    }
    // Without a folder this is the one object, or nullptr when the tree did not take it.
    return folder ? folder : last;
}

ZTTreeNode* SVGImportCommands::ImportSVGRevolveFile(const QString& path, float radius)
{
    // The curves are checked against the flatness of the revolve profiles, which is not the one
    // used for extrusions.
    const std::optional<std::vector<SVGPathDict>> outlines =
        readOutlines(path, QStringLiteral("Import SVG path to revolve Failed! allPaths is %1, count %2"),
                     SVGRevolveProfiles::kFlatness);
    if (!outlines)
        return nullptr;
    const std::vector<SVGRevolveProfiles::Profile> profiles = SVGRevolveProfiles::fromOutlines(*outlines);
    // Outlines may have been read and still give no profile; such a file is refused here, before
    // the folder is made.
    if (profiles.empty()) {
        refuse(path, QStringLiteral("Import SVG path to revolve Failed! allPaths is %1, count %2"),
               int(outlines->size()), noOutlineReason());
        return nullptr;
    }
    ZTTreeNode* folder = folderFor(path, profiles.size());
    ZTTreeNode* last = nullptr;
    for (size_t i = 0; i < profiles.size(); ++i) {
        Dict item = newItem(kCastKindPathRevolution);
        Dict& cast = castDictOf(item);
        cast.set("gPath", SVGRevolveProfiles::profileDict(profiles[i]));
        // Every profile of the drawing gets the same radius.
        cast.set("mRadius", radius);
        // The sizes the object gives itself: the profile's diameter, twice its mean height.
        RevolveMesh profile;
        // This mesh only measures and is dropped at the end of the pass. It is given the points
        // but not the radius, so a half width of 30 gives 60 for both X and Z whatever mRadius is.
        profile.setProfile(profiles[i].points);
        Dict& time = timeDictOf(item);
        time.set("kTimeGenSizX", 2.0f * profile.halfWidth());
        time.set("kTimeGenSizY", 2.0f * profile.halfHeight());
        time.set("kTimeGenSizZ", 2.0f * profile.halfWidth());
        const QString name = folder ? QString::number(i + 1) : QFileInfo(path).completeBaseName();
        if (ZTTreeNode* node = insert(std::move(item), name, folder))
            last = node;
    }
    return folder ? folder : last;
}
