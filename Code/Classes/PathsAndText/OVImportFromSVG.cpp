/*
 * Reads the shapes of an SVG document into coloured outlines. readStartElements queues a copy of
 * each start tag while startElement takes the tags from the queue, builds a path by element name
 * and passes it to addOutline. The outlines, the counters and the limit flag are members that
 * parseSVGData resets at its start, so one object can do only one read at a time. The optional
 * flip comes last, when the canvas height is known. parseSVGFile adds the file checks, the file's
 * name in the error and the log line.
 */
#include "PathsAndText/OVImportFromSVG.h"

#include "PathsAndText/SVGPathDataParser.h"
#include "PathsAndText/SVGStartElementQueue.h"
#include "PathsAndText/SVGTextScanner.h"
#include "Platform/System/Log.h"
#include "Platform/System/ParallelWork.h"
#include "Platform/System/RegularFile.h"

#include <QColor>
#include <QXmlStreamReader>

#include <QtMath>

#include <algorithm>
#include <cmath>

namespace {
float numberAttribute(const QXmlStreamAttributes& attributes, QLatin1StringView name)
{
    return SVGTextScanner::leadingNumber(attributes.value(name));
}

// The attributes in strings of their own. The reader's come from the buffer it reads each tag into: held
// while it reads on, they would make it copy that buffer and grow it again for every tag.
QXmlStreamAttributes ownCopy(const QXmlStreamAttributes& attributes)
{
    QXmlStreamAttributes copy;
    copy.reserve(attributes.size());
    for (const QXmlStreamAttribute& attribute : attributes)
        copy.append(attribute.qualifiedName().toString(), attribute.value().toString());
    return copy;
}

// The oval inscribed in the rectangle: four cubic quarter arcs, closed.
BezierPath ovalInRect(float x, float y, float width, float height)
{
    // This is 4/3 of (sqrt(2) - 1), the control distance at which a cubic quarter arc meets the
    // true circle at 45 degrees. For a radius of 10 the control points lie about 5.52 along the
    // tangents.
    constexpr double kCircleControl = 0.5522847498;
    const double rx = width / 2.0, ry = height / 2.0;
    const double cx = x + rx, cy = y + ry;
    const double kx = rx * kCircleControl, ky = ry * kCircleControl;
    BezierPath path;
    // The path starts at the rightmost point and runs towards greater y. Each curve begins where
    // the last one ended, and the fourth is back at the start before the path is closed.
    path.appendMoveTo({cx + rx, cy});
    path.appendCurveTo({cx + rx, cy + ky}, {cx + kx, cy + ry}, {cx, cy + ry});
    path.appendCurveTo({cx - kx, cy + ry}, {cx - rx, cy + ky}, {cx - rx, cy});
    path.appendCurveTo({cx - rx, cy - ky}, {cx - kx, cy - ry}, {cx, cy - ry});
    path.appendCurveTo({cx + kx, cy - ry}, {cx + rx, cy - ky}, {cx + rx, cy});
    path.closePath();
    return path;
}
} // namespace

std::optional<std::vector<SVGPathDict>> OVImportFromSVG::parseSVGFile(const QString& path, QString* error)
{
    QString reason;
    const std::unique_ptr<QFile> file = RegularFile::openForReading(path, &reason);
    // A file of exactly the limit is still accepted. A larger one stays open but gets a reason,
    // which is why the test below looks at both the file and the reason.
    if (file && file->size() > kMaxFileBytes)
        reason = QStringLiteral("it is larger than %1 MB").arg(kMaxFileBytes / (1024 * 1024));
    if (!file || !reason.isEmpty()) {
        if (error)
            *error = QStringLiteral("The SVG file \"%1\" cannot be read: %2.").arg(path, reason);
        return std::nullopt;
    }
    QString parseError;
    // The read is bounded as well, so a file that grows after the size check still cannot bring in
    // more than the limit.
    std::optional<std::vector<SVGPathDict>> paths = parseSVGData(file->read(kMaxFileBytes), &parseError);
    if (!paths && error)
        *error = QStringLiteral("The SVG file \"%1\" cannot be read: %2.").arg(path, parseError);
    // This comes after the parse, which resets the count, and it is reached for a failed parse
    // too, covering what was read before the failure.
    if (mSkippedCharacters > 0)
        Log::write(QStringLiteral("SVG import of \"%1\": %2 characters of path data outside the supported "
                                  "commands were skipped")
                       .arg(path)
                       .arg(mSkippedCharacters));
    return paths;
}

std::optional<std::vector<SVGPathDict>> OVImportFromSVG::parseSVGData(const QByteArray& data, QString* error)
{
    mPaths.clear();
    mElementCount = 0;
    mSkippedCharacters = 0;
    mLeftOutTexts = 0;
    mLimitReached = false;
    QXmlStreamReader reader(data);
    // Names then stay as written, prefix included, and an undeclared prefix is no error. An
    // element written with a prefix, such as "svg:rect", matches none of the plain names compared
    // in shapeOutline.
    reader.setNamespaceProcessing(false);
    // Bounds the characters one entity may expand to, so nested entity declarations cannot swell a
    // small document into a huge one; going past it is a reader error.
    reader.setEntityExpansionLimit(1024);
    // The XML is read on one thread while the outlines are made on another; the first element past a bound
    // ends the read, as it would read alone, wherever the reader has got to by then.
    qint64 limitLine = 0;
    SVGStartElementQueue elements([this, &limitLine](const SVGStartElementQueue::Element& element) {
        if (startElement(element.attributes, element.name))
            return true;
        // The line travels with the element because the reader may already be further on. It is
        // used only after both pieces of work have ended.
        limitLine = element.line;
        return false;
    });
    ParallelWork::forEachIndex(2, [&](size_t piece) {
        if (piece == 0)
            readStartElements(reader, elements);
        else
            elements.takeUntilFinished();
    });
    QString failure;
    // The limit is tested before the XML error. The reader runs ahead and may meet an error
    // further down, but the element that passed the limit stands earlier in the document and is
    // the one to report.
    if (elements.stopped())
        failure = QStringLiteral("it holds more shapes than %1 outlines or %2 path elements (line %3)")
                      .arg(kMaxOutlines)
                      .arg(kMaxElements)
                      .arg(limitLine);
    else if (reader.hasError())
        failure = QStringLiteral("%1 (line %2)").arg(reader.errorString()).arg(reader.lineNumber());
    if (!failure.isEmpty()) {
        if (error)
            *error = failure;
        // Outlines made before the failure are dropped, so a caller gets the whole document or
        // nothing.
        mPaths.clear();
        return std::nullopt;
    }
    // The flip needs the canvas height, so it waits until all elements have been taken.
    if (mReverseCoords)
        flipPaths();
    return std::move(mPaths);
}

void OVImportFromSVG::readStartElements(QXmlStreamReader& reader, SVGStartElementQueue& elements)
{
    int depth = 0;
    // Testing stopped() here keeps the reader from going through the rest of a document whose
    // outlines are already refused.
    while (!reader.atEnd() && !reader.hasError() && !elements.stopped()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        if (token == QXmlStreamReader::StartElement) {
            // Depth 256 passes and 257 raises an error, which ends the loop through hasError() and
            // becomes the failure text in parseSVGData.
            if (++depth > kMaxNestingDepth)
                reader.raiseError(QStringLiteral("elements are nested deeper than %1").arg(kMaxNestingDepth));
            else
                elements.push({reader.qualifiedName().toString(), ownCopy(reader.attributes()), reader.lineNumber()});
        } else if (token == QXmlStreamReader::EndElement) {
            // The reader reports an end for self-closing tags as well, so the depth stays
            // balanced.
            --depth;
        }
    }
    // Reached however the loop ends, so that the piece taking elements learns that no more will
    // come.
    elements.finish();
}

bool OVImportFromSVG::startElement(const QXmlStreamAttributes& attributes, QStringView name)
{
    if (name == u"svg") {
        startSvgTag(attributes);
        return true;
    }
    if (name == u"text")
        ++mLeftOutTexts;
    // A name without an outline, such as a group, is no error. Its children arrive as start
    // elements of their own and are read without anything from their parent.
    if (std::optional<BezierPath> outline = shapeOutline(attributes, name))
        addOutline(attributes, std::move(*outline));
    // The flag is set by parsePath for truncated path data or by addOutline for a full budget;
    // false ends the whole read.
    return !mLimitReached;
}

void OVImportFromSVG::startSvgTag(const QXmlStreamAttributes& attributes)
{
    // An absent attribute leaves the stored size as it is instead of setting it to a number read
    // from nothing.
    if (attributes.hasAttribute(QLatin1StringView("width")))
        mCanvasWidthValue = numberAttribute(attributes, QLatin1StringView("width"));
    if (attributes.hasAttribute(QLatin1StringView("height")))
        mCanvasHeightValue = numberAttribute(attributes, QLatin1StringView("height"));
}

std::optional<BezierPath> OVImportFromSVG::shapeOutline(const QXmlStreamAttributes& attributes,
                                                        QStringView name)
{
    if (name == u"rect")
        return parseRectangle(attributes);
    if (name == u"line")
        return parseLine(attributes);
    if (name == u"polygon")
        return parsePolygon(attributes);
    if (name == u"circle")
        return parseCircle(attributes);
    if (name == u"ellipse")
        return parseOval(attributes);
    if (name == u"path")
        return parsePath(attributes);
    return std::nullopt;
}

BezierPath OVImportFromSVG::parseLine(const QXmlStreamAttributes& attributes) const
{
    BezierPath path;
    path.appendMoveTo({numberAttribute(attributes, QLatin1StringView("x1")),
                       numberAttribute(attributes, QLatin1StringView("y1"))});
    path.appendLineTo({numberAttribute(attributes, QLatin1StringView("x2")),
                       numberAttribute(attributes, QLatin1StringView("y2"))});
    // The path is left open, unlike the rectangle, the polygon and the oval.
    return path;
}

BezierPath OVImportFromSVG::parseRectangle(const QXmlStreamAttributes& attributes) const
{
    const float x = numberAttribute(attributes, QLatin1StringView("x")),
                y = numberAttribute(attributes, QLatin1StringView("y"));
    const float width = numberAttribute(attributes, QLatin1StringView("width")),
                height = numberAttribute(attributes, QLatin1StringView("height"));
    // Three lines are enough, as closing the path makes the fourth side. With x 10, y 20, width 30
    // and height 40 the corners are (10, 20), (40, 20), (40, 60) and (10, 60). Corner radii are
    // not read, so corners are square.
    BezierPath path;
    path.appendMoveTo({x, y});
    path.appendLineTo({x + width, y});
    path.appendLineTo({x + width, y + height});
    path.appendLineTo({x, y + height});
    path.closePath();
    return path;
}

BezierPath OVImportFromSVG::parseCircle(const QXmlStreamAttributes& attributes) const
{
    const float radius = numberAttribute(attributes, QLatin1StringView("r"));
    // The oval is given by its bounding rectangle: a centre of (50, 50) and a radius of 20 give
    // the corner (30, 30) and a size of 40 by 40.
    return ovalInRect(numberAttribute(attributes, QLatin1StringView("cx")) - radius,
                      numberAttribute(attributes, QLatin1StringView("cy")) - radius, 2 * radius, 2 * radius);
}

BezierPath OVImportFromSVG::parseOval(const QXmlStreamAttributes& attributes) const
{
    const float rx = numberAttribute(attributes, QLatin1StringView("rx")),
                ry = numberAttribute(attributes, QLatin1StringView("ry"));
    return ovalInRect(numberAttribute(attributes, QLatin1StringView("cx")) - rx,
                      numberAttribute(attributes, QLatin1StringView("cy")) - ry, 2 * rx, 2 * ry);
}

std::optional<BezierPath> OVImportFromSVG::parsePolygon(const QXmlStreamAttributes& attributes)
{
    if (!attributes.hasAttribute(QLatin1StringView("points")))
        return std::nullopt;
    const QStringView points = attributes.value(QLatin1StringView("points"));
    SVGTextScanner scanner(points);
    BezierPath path;
    float x = 0, y = 0;
    // The path grows no further than what is left of the element budget. If it gets that far, the
    // total in addOutline reaches kMaxElements and the read ends there.
    while (!scanner.atEnd() && path.elementCount() < elementsLeft()) {
        const qsizetype before = scanner.position();
        // A number that is missing keeps the last value of its axis, and the comma and the space
        // after the numbers are optional.
        x = scanner.scanNumber().value_or(x);
        scanner.scanCharacter(u',');
        y = scanner.scanNumber().value_or(y);
        scanner.scanCharacter(u' ');
        // A round that consumed nothing would repeat for ever. The rest of the text is counted as
        // skipped, and the points read so far still make a polygon.
        if (scanner.position() == before) {
            mSkippedCharacters += points.size() - before;
            break;
        }
        if (path.isEmpty())
            path.appendMoveTo({x, y});
        else
            path.appendLineTo({x, y});
    }
    path.closePath();
    return path;
}

std::optional<BezierPath> OVImportFromSVG::parsePath(const QXmlStreamAttributes& attributes)
{
    if (!attributes.hasAttribute(QLatin1StringView("d")))
        return std::nullopt;
    // The budget goes into the parser, so one huge attribute is cut off while it is being read and
    // not after its whole path has been built.
    SVGPathDataParser::Result result =
        SVGPathDataParser::parse(attributes.value(QLatin1StringView("d")), elementsLeft());
    mSkippedCharacters += result.skippedCharacters;
    // Kept once set, so a later path that reads whole cannot clear it. The truncated path is still
    // returned, but startElement then answers false and parseSVGData gives no outlines.
    mLimitReached = mLimitReached || result.truncated;
    return std::move(result.path);
}

void OVImportFromSVG::addOutline(const QXmlStreamAttributes& attributes, BezierPath path)
{
    mElementCount += path.elementCount();
    // The sizes are tested before the outline is stored, so 100000 outlines fit and the next one
    // trips the limit. The element total must stay below 1048576; reaching it is already too many.
    if (mElementCount >= kMaxElements || int(mPaths.size()) >= kMaxOutlines) {
        mLimitReached = true;
        return;
    }
    if (attributes.hasAttribute(QLatin1StringView("stroke-width")))
        path.setLineWidth(numberAttribute(attributes, QLatin1StringView("stroke-width")));
    if (attributes.hasAttribute(QLatin1StringView("transform")))
        path.transform(parseTransform(attributes.value(QLatin1StringView("transform")).toString()));
    SVGPathDict outline;
    outline.path = std::move(path);
    parseCommonAttributes(attributes, outline);
    mPaths.push_back(std::move(outline));
}

void OVImportFromSVG::parseCommonAttributes(const QXmlStreamAttributes& attributes, SVGPathDict& outline)
{
    const bool hasFill = attributes.hasAttribute(QLatin1StringView("fill"));
    const bool hasStroke = attributes.hasAttribute(QLatin1StringView("stroke"));
    if (hasFill)
        outline.fillColor = parseRGBColor(attributes.value(QLatin1StringView("fill")).toString());
    if (hasStroke)
        outline.strokeColor = parseRGBColor(attributes.value(QLatin1StringView("stroke")).toString());
    // Black is the SVG default fill, used here only when neither attribute is present. A stroke
    // alone leaves the fill unset, and so does a fill that parseRGBColor does not take as a
    // colour, such as "none".
    if (!hasFill && !hasStroke)
        outline.fillColor = RGBAColor{0.0f, 0.0f, 0.0f, 1.0f};
}

std::optional<RGBAColor> OVImportFromSVG::parseRGBColor(const QString& text)
{
    constexpr qsizetype kLongestColourName = 20;
    const QString colour = text.trimmed();
    // Only the three and six digit forms pass. QColor also reads longer ones, among them eight
    // digits with alpha first, which are kept out here.
    const bool hexadecimal = colour.startsWith(u'#') && (colour.size() == 4 || colour.size() == 7);
    // The longest SVG colour keyword, lightgoldenrodyellow, has 20 letters. The length is tested
    // first, so a long text is not searched letter by letter.
    const bool keyword = colour.size() <= kLongestColourName &&
                         std::all_of(colour.cbegin(), colour.cend(), [](QChar c) { return c.isLetter(); });
    if (!hexadecimal && !keyword)
        return std::nullopt;
    const QColor parsed = QColor::fromString(colour);
    // QColor knows "transparent" as a valid colour with zero alpha, so validity alone would let it
    // through as black.
    if (!parsed.isValid() || parsed.alpha() == 0)
        return std::nullopt;
    return RGBAColor{float(parsed.red()) / 255.0f, float(parsed.green()) / 255.0f, float(parsed.blue()) / 255.0f,
                     1.0f};
}

std::optional<QTransform> OVImportFromSVG::transformFunction(QStringView name, const std::vector<double>& n)
{
    const size_t count = n.size();
    // The count of numbers has to fit the function. Any other count falls through to the empty
    // answer, which makes parseTransform drop the whole list.
    if (name == u"matrix" && count == 6)
        return QTransform(n[0], n[1], n[2], n[3], n[4], n[5]);
    if (name == u"translate" && (count == 1 || count == 2))
        return QTransform::fromTranslate(n[0], count == 2 ? n[1] : 0.0);
    // One number scales both axes alike, whereas a translate with one number leaves y unmoved.
    if (name == u"scale" && (count == 1 || count == 2))
        return QTransform::fromScale(n[0], count == 2 ? n[1] : n[0]);
    if (name == u"rotate" && (count == 1 || count == 3)) {
        const double cx = count == 3 ? n[1] : 0.0, cy = count == 3 ? n[2] : 0.0;
        // A QTransform product applies its left factor first: the centre moves to the origin, the
        // shape turns, and the centre moves back. For rotate(90, 10, 10) the point (20, 10)
        // becomes (10, 0), then (0, 10), then (10, 20).
        return QTransform::fromTranslate(-cx, -cy) * QTransform().rotate(n[0]) * QTransform::fromTranslate(cx, cy);
    }
    // The tangent sits where y adds to x: at 45 degrees (0, 10) moves to (10, 10). skewY has it in
    // the opposite place, where x adds to y.
    if (name == u"skewX" && count == 1)
        return QTransform(1, 0, std::tan(qDegreesToRadians(n[0])), 1, 0, 0);
    if (name == u"skewY" && count == 1)
        return QTransform(1, std::tan(qDegreesToRadians(n[0])), 0, 1, 0, 0);
    return std::nullopt;
}

QTransform OVImportFromSVG::parseTransform(const QString& text)
{
    static const QString kLetters = QStringLiteral("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ");
    constexpr size_t kMostNumbers = 6;
    SVGTextScanner scanner(text);
    // Starts as the identity and gathers the product. For "translate(10,0) scale(2)" it ends as
    // scale times translate, so x = 5 is first scaled to 10 and then moved to 20.
    QTransform whole;
    while (!scanner.atEnd()) {
        const QStringView name = scanner.scanCharactersFromSet(kLetters);
        // Without a name and its bracket the scan could make no progress, so it ends here, giving
        // up the functions already read.
        if (name.isEmpty() || !scanner.scanCharacter(u'('))
            return QTransform();
        std::vector<double> numbers;
        // Up to seven numbers are taken, one more than a matrix needs. A list that is too long
        // thus ends with a count no function accepts, without all of it being read.
        while (numbers.size() <= kMostNumbers) {
            const std::optional<float> number = scanner.scanNumber();
            if (!number)
                break;
            numbers.push_back(*number);
            scanner.scanCharacter(u',');
        }
        const std::optional<QTransform> function = transformFunction(name, numbers);
        if (!function || !scanner.scanCharacter(u')'))
            return QTransform();
        // Each function acts on what the functions after it have made of the shape.
        whole = *function * whole;
        scanner.scanCharacter(u',');
    }
    return whole;
}

void OVImportFromSVG::flipPaths()
{
    // Maps y to height - y and leaves x alone: with a canvas height of 100, y = 30 becomes 70.
    const QTransform flip(1, 0, 0, -1, 0, mCanvasHeightValue);
    for (SVGPathDict& outline : mPaths)
        outline.path.transform(flip);
}
