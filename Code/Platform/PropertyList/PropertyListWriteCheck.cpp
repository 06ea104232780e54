/*
 * Walks a Value depth first and stops at the first part that cannot be written in the chosen
 * format. Each check runs on a fresh checker object, which carries the format, the problem found
 * and the path to it. The visit that fails records the problem, and the containers around it add
 * their own step while the recursion unwinds, so the path is gathered innermost first and reversed
 * for the message.
 */
#include "Platform/PropertyList/PropertyListWriteCheck.h"

#include "Platform/PropertyList/PropertyListDate.h"
#include "Platform/PropertyList/PropertyListLimits.h"

#include <algorithm>

namespace {

// The index of the first half of a surrogate pair that stands alone, or -1.
qsizetype loneSurrogateAt(const QString& string)
{
    for (qsizetype i = 0; i < string.size(); ++i) {
        const QChar c = string[i];
        // A pair is stepped over whole, so a low half that reaches the second test has no high
        // half before it and counts as lone too.
        if (c.isHighSurrogate() && i + 1 < string.size() && string[i + 1].isLowSurrogate())
            ++i;
        else if (c.isSurrogate())
            return i;
    }
    return -1;
}

// The address of a shared container (copies of a value share theirs), or null for one that is not: only a
// shared container can be met again, so only those are remembered.
const void* sharedContainer(const Value& value)
{
    if (!value.sharesContainer())
        return nullptr;
    return value.isArray() ? static_cast<const void*>(&value.array()) : &value.dict();
}

} // namespace

bool PropertyListWriteCheck::isCharacterXmlCannotCarry(char16_t c)
{
    return (c < 0x20 && c != u'\t' && c != u'\n' && c != u'\r') || c == 0xFFFE || c == 0xFFFF;
}

bool PropertyListWriteCheck::check(const Value& value, PropertyListCodec::Format format, QString* error)
{
    return checkWithin(value, QStringList(), format, error);
}

bool PropertyListWriteCheck::checkWithin(const Value& value, const QStringList& place,
                                         PropertyListCodec::Format format, QString* error)
{
    PropertyListWriteCheck checker(format);
    // The starting depth is the number of steps above the value: an item at {"subItems", "3"}
    // starts at 2, below the top at 0 and the array at 1.
    if (checker.visit(value, static_cast<int>(place.size())))
        return true;
    if (error) {
        // For a null under key "x" of that item, mPathReversed holds just "x" and the message ends
        // in /subItems/3/x.
        const QStringList path =
            place + QStringList(checker.mPathReversed.crbegin(), checker.mPathReversed.crend());
        *error = path.isEmpty() ? checker.mProblem
                                : QStringLiteral("%1 at /%2").arg(checker.mProblem, path.join(u'/'));
    }
    return false;
}

bool PropertyListWriteCheck::visit(const Value& value, int depth)
{
    switch (value.type()) {
    case Value::Type::Null:
        return refuse(QStringLiteral("a null value has no property-list form"));
    case Value::Type::String:
        return checkString(value.toString(), false);
    case Value::Type::Date:
        if (!value.toDate().isValid())
            return refuse(QStringLiteral("an invalid date has no property-list form"));
        if (!PropertyListDate::secondsFor(value.toDate()))
            return refuse(QStringLiteral("date %1 is outside the range a property list can hold")
                              .arg(value.toDate().toString(Qt::ISODate)));
        return true;
    case Value::Type::Array:
    case Value::Type::Dictionary:
        // The top has depth 0, so with a limit of 512 a container at depth 511 is the deepest that
        // passes.
        if (depth >= PropertyListLimits::maxDepth)
            return refuse(QStringLiteral("property list is nested deeper than %1 levels")
                              .arg(PropertyListLimits::maxDepth));
        break;
    default:
        return true;
    }
    const void* container = sharedContainer(value);
    // Looked up only after the depth test, since an entry shows that the contents are writable,
    // not that this place is shallow enough.
    if (container && mWritableLeaves.contains(container))
        return true;
    bool leaf = true;
    const ValueArray& items = value.array();
    for (size_t i = 0; i < items.size(); ++i) {
        leaf = leaf && !items[i].isArray() && !items[i].isDict();
        if (!visit(items[i], depth + 1))
            return lost(QString::number(i));
    }
    for (const auto& [key, item] : value.dict()) {
        leaf = leaf && !item.isArray() && !item.isDict();
        if (!checkString(key, true) || !visit(item, depth + 1))
            return lost(key);
    }
    // Reached only once every child has passed. A container holding other containers is left out,
    // because those could fit here yet exceed the depth limit where it appears deeper.
    if (leaf && container)
        mWritableLeaves.insert(container);
    return true;
}

bool PropertyListWriteCheck::checkString(const QString& string, bool isKey)
{
    // Nearly every string of a document is plain text: one pass over it shows that none of the
    // characters the checks below look for is there.
    if (std::none_of(string.cbegin(), string.cend(), [](QChar c) { return mayBeUnwritable(c.unicode()); }))
        return true;
    // Refused in both formats, but for keys alone: a NUL in a value is refused only for XML, by
    // the last test.
    if (isKey && string.contains(QChar(u'\0')))
        return refuse(QStringLiteral("a key holding a NUL character has no property-list form"));
    if (loneSurrogateAt(string) >= 0)
        return refuse(QStringLiteral("a string holding half of a surrogate pair has no property-list form"));
    if (mFormat == PropertyListCodec::Format::Xml && std::any_of(string.cbegin(), string.cend(), [](QChar c) {
            return isCharacterXmlCannotCarry(c.unicode());
        }))
        return refuse(QStringLiteral("a string holding a control character has no XML property-list form"));
    return true;
}

bool PropertyListWriteCheck::refuse(const QString& problem)
{
    mProblem = problem;
    return false;
}

bool PropertyListWriteCheck::lost(const QString& pathComponent)
{
    // Leaves mProblem as the failing child set it.
    mPathReversed.append(pathComponent);
    return false;
}
