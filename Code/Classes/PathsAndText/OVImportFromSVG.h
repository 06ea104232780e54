#pragma once

#include "PathsAndText/SVGPathDict.h"

#include <QByteArray>
#include <QString>
#include <QTransform>
#include <QXmlStreamAttributes>

#include <optional>
#include <vector>

class QXmlStreamReader;
class SVGStartElementQueue;

// Reads the drawable shapes of an SVG file as outlines with their colours: the root's canvas size and the
// elements rect, line, polygon, circle, ellipse and path with their own fill, stroke, stroke width and
// transform. Groups, styles, text, gradients and references are not read; text elements are counted.
//
// SVG files come from strangers: the file must be a regular file of bounded size, the XML nesting and the
// number of outlines and path elements are bounded, entities are not fetched, and path data the reader
// does not understand is skipped (with a log line) rather than read in a loop.
class OVImportFromSVG
{
public:
    static constexpr qint64 kMaxFileBytes = 32 * 1024 * 1024;
    static constexpr int kMaxNestingDepth = 256;
    static constexpr int kMaxOutlines = 100000;
    static constexpr int kMaxElements = 1 << 20;

    void setReverseCoords(bool reverse) { mReverseCoords = reverse; }
    bool reverseCoords() const { return mReverseCoords; }
    float mCanvasWidth() const { return mCanvasWidthValue; }
    float mCanvasHeight() const { return mCanvasHeightValue; }

    // The outlines of the file, or nothing with the reason (naming the file) in *error.
    std::optional<std::vector<SVGPathDict>> parseSVGFile(const QString& path, QString* error = nullptr);
    std::optional<std::vector<SVGPathDict>> parseSVGData(const QByteArray& data, QString* error = nullptr);
    // The text elements of the last read, which give no outline: the caller tells the user.
    int leftOutTextCount() const { return mLeftOutTexts; }

    // "#RRGGBB", "#RGB" and the colour keywords ("green") are colours, as drawings write them; "none",
    // "transparent", references and anything else are not.
    static std::optional<RGBAColor> parseRGBColor(const QString& text);
    // A transform list: matrix, translate, scale, rotate (about the origin or a centre), skewX and skewY, the
    // first applied last. A list that does not read whole is no transform at all (the identity).
    static QTransform parseTransform(const QString& text);

private:
    // Reads the XML into the queue up to its end, its first error or the queue's stop.
    static void readStartElements(QXmlStreamReader& reader, SVGStartElementQueue& elements);
    static std::optional<QTransform> transformFunction(QStringView name, const std::vector<double>& numbers);
    bool startElement(const QXmlStreamAttributes& attributes, QStringView name);
    void startSvgTag(const QXmlStreamAttributes& attributes);
    std::optional<BezierPath> shapeOutline(const QXmlStreamAttributes& attributes, QStringView name);
    BezierPath parseLine(const QXmlStreamAttributes& attributes) const;
    BezierPath parseRectangle(const QXmlStreamAttributes& attributes) const;
    BezierPath parseCircle(const QXmlStreamAttributes& attributes) const;
    BezierPath parseOval(const QXmlStreamAttributes& attributes) const;
    std::optional<BezierPath> parsePolygon(const QXmlStreamAttributes& attributes);
    std::optional<BezierPath> parsePath(const QXmlStreamAttributes& attributes);
    void addOutline(const QXmlStreamAttributes& attributes, BezierPath path);
    static void parseCommonAttributes(const QXmlStreamAttributes& attributes, SVGPathDict& outline);
    void flipPaths();
    int elementsLeft() const { return kMaxElements - mElementCount; }

    std::vector<SVGPathDict> mPaths;
    float mCanvasWidthValue = 0.0f;
    float mCanvasHeightValue = 0.0f;
    bool mReverseCoords = false;
    int mElementCount = 0;
    qsizetype mSkippedCharacters = 0;
    int mLeftOutTexts = 0;
    bool mLimitReached = false;
};
