#pragma once

#include "Platform/Geometry/BezierPath.h"

#include <QByteArray>
#include <QString>

#include <optional>
#include <vector>

class ZTSprite;

// One copied curve: x = frame from the sprite's start, y = value; the parameter it was copied from.
struct BezierPboardItem
{
    BezierPath bezierPath;
    int pathIndex = 0;
};

// The curve clipboard ("ZTBezierPboardType"): an archive of an array of {"bezierPath", "pathIndex"}. Its
// bytes come from any program on the desktop, so the reader accepts only whole key-frame curves of
// bounded size for existing parameters, and a paste applies every item or none.
class CurvePasteboard
{
public:
    static constexpr const char* kPboardType = "ZTBezierPboardType";
    static constexpr qsizetype kMaxDataSize = 64 * 1024 * 1024;
    static constexpr int kMaxKeys = 216001;

    static QByteArray archive(const std::vector<BezierPboardItem>& items);
    // Nothing, with the reason in *error, unless the data is a non-empty array of well-formed items.
    static std::optional<std::vector<BezierPboardItem>> unarchive(const QByteArray& data, QString* error);

    // Copies the curves of the sprite's axes (constant axes are left out).
    static std::vector<BezierPboardItem> itemsOfAxes(const ZTSprite& sprite, const std::vector<int>& axes);
    // Replaces each item's axis of the sprite by its curve, a constant axis included, and re-samples it;
    // one undo step ("Paste Curve" or "Paste Curves") when an undo model exists. False for a locked sprite.
    static bool paste(ZTSprite& sprite, const std::vector<BezierPboardItem>& items);

private:
    static std::optional<BezierPboardItem> itemFromValue(const Value& value, QString* error);
    static bool isKeyFrameCurve(const BezierPath& curve, QString* error);
};
