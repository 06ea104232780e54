/*
 * Walks the text from one '<' to the next, counting start tags and tracking how many array and
 * dict elements are open, and stops with an error as soon as either count passes its limit. The
 * depth and element counts are plain locals and nothing is allocated per element, so deep nesting
 * costs no stack here. Well-formedness is not judged: mismatched or cut-off markup can still pass.
 */
#include "Platform/PropertyList/XmlPropertyListValidator.h"

#include "Platform/PropertyList/PropertyListFailure.h"
#include "Platform/PropertyList/PropertyListLimits.h"

#include <cstring>
#include <string_view>

namespace {

// The position just past `terminator` at or after `from`, or npos.
size_t skipPast(std::string_view text, size_t from, std::string_view terminator)
{
    const size_t at = text.find(terminator, from);
    return at == std::string_view::npos ? at : at + terminator.size();
}

// Keeps a longer name from passing as a container: in "<dictionary>" the letters "dict" match, but
// the 'i' after them does not end the name. The end of the text counts as an end.
bool isNameEnd(std::string_view text, size_t pos)
{
    if (pos >= text.size())
        return true;
    const char c = text[pos];
    return c == '>' || c == '/' || c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

bool startsContainer(std::string_view text, size_t nameStart)
{
    for (std::string_view name : {std::string_view("array"), std::string_view("dict")}) {
        if (text.compare(nameStart, name.size(), name) == 0 && isNameEnd(text, nameStart + name.size()))
            return true;
    }
    return false;
}

} // namespace

bool XmlPropertyListValidator::validate(const QByteArray& data, QString* error)
{
    const std::string_view text(data.constData(), static_cast<size_t>(data.size()));
    int depth = 0;
    int64_t elements = 0;
    size_t pos = 0;
    while ((pos = text.find('<', pos)) != std::string_view::npos) {
        const size_t name = pos + 1;
        // The longer prefixes must be tested before the bare "!", which would match them too and
        // end a comment or CDATA section at its first '>'.
        if (text.compare(name, 3, "!--") == 0) {
            pos = skipPast(text, name, "-->");
        } else if (text.compare(name, 8, "![CDATA[") == 0) {
            pos = skipPast(text, name, "]]>");
        } else if (text.compare(name, 1, "?") == 0) {
            pos = skipPast(text, name, "?>");
        } else if (text.compare(name, 1, "!") == 0) {
            pos = skipPast(text, name, ">");
        } else if (text.compare(name, 1, "/") == 0) {
            // A stray end tag must not take the depth below zero, or later nesting could go past
            // the limit uncounted.
            if (startsContainer(text, name + 1) && depth > 0)
                --depth;
            pos = skipPast(text, name, ">");
        } else {
            const size_t close = text.find('>', name);
            if (close == std::string_view::npos)
                break;
            const bool selfClosing = text[close - 1] == '/';
            if (++elements > PropertyListLimits::maxElements)
                return failPropertyList(error, QStringLiteral("property list has more than %1 elements")
                                       .arg(PropertyListLimits::maxElements));
            // A self-closing container counts as an element but opens no level:
            // "<array><dict/></array>" gives two elements and a depth of 1.
            if (startsContainer(text, name) && !selfClosing && ++depth > PropertyListLimits::maxDepth)
                return failPropertyList(error, QStringLiteral("property list is nested deeper than %1 levels")
                                       .arg(PropertyListLimits::maxDepth));
            pos = close + 1;
        }
        if (pos == std::string_view::npos)
            break;
    }
    // Reached also when markup is never closed, since what was counted up to there kept within the
    // limits.
    return true;
}
