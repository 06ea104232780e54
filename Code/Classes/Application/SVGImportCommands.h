#pragma once

#include "PathsAndText/SVGPathDict.h"
#include "Platform/PropertyList/Value.h"

#include <QString>

#include <functional>
#include <optional>
#include <vector>

class ZTSprites;
class ZTTreeNode;

// The import of an SVG drawing as solids: each outline extruded (one object per outline, placed where it
// lies in the drawing, the drawing as a whole centred on the stage origin) or revolved about the vertical
// axis (each at the origin, at a chosen distance from the axis). Several objects go into a folder named
// after the file. Outlines drawn twice (filled and stroked) make one object. A file that cannot be read,
// that holds no outline, or whose curves would flatten to more segments than an import may make, is
// refused with an alert naming it and the reason; nothing is inserted.
class SVGImportCommands
{
public:
    // The revolve import's panel: the chosen path (empty when cancelled) and the radius typed into it.
    using RevolvePanel = std::function<QString(const QString& title, float& radius)>;

    explicit SVGImportCommands(ZTSprites& tree);
    // Tests script the panel; the program shows RevolveImportPanel.
    void setRevolvePanel(RevolvePanel panel) { mRevolvePanel = std::move(panel); }

    // The open panels of the new-object menu; a cancelled panel answers nullptr and changes nothing.
    ZTTreeNode* AskImportSVGExtrudeFile();
    ZTTreeNode* AskImportSVGRevolveFile();
    // The folder, else the one object made; nullptr when nothing was made.
    ZTTreeNode* ImportSVGExtrudeFile(const QString& path);
    ZTTreeNode* ImportSVGRevolveFile(const QString& path, float radius);

private:
    // The outlines of the file without duplicates, or nothing after the log line and the alert. flatness
    // is what the import flattens the curves to, in drawing units.
    std::optional<std::vector<SVGPathDict>> readOutlines(const QString& path, const QString& failureLog,
                                                         double flatness);
    void refuse(const QString& path, const QString& failureLog, int outlineCount, const QString& reason);
    // Why a file whose outlines make no solid is refused, with what was said of its left-out texts.
    static QString noOutlineReason(const QString& texts = QString());
    // A folder named after the file when there is more than one object, else nullptr.
    ZTTreeNode* folderFor(const QString& path, size_t count);
    ZTTreeNode* insert(Dict item, const QString& name, ZTTreeNode* folder);

    ZTSprites& mTree;
    RevolvePanel mRevolvePanel;
};
