/*
 * Holds property-list values and dictionaries in memory, converting leniently between types on
 * reading and sharing containers between copies. A value keeps scalars directly in its variant,
 * while an array or dictionary sits in a counted box: copying a value copies the pointer, and the
 * mutable accessors split off a private box before handing out a reference. A dictionary is a
 * vector kept strictly ascending by key, and its lookups, insertions and removals depend on that
 * order. The typed getters find the entry first, then leave the conversion to the value.
 */
#include "Platform/PropertyList/Value.h"

#include <algorithm>
#include <cmath>
#include <limits>

// The pointer's use count is the number of values sharing the box, which the mutable array() and
// sharesContainer() read to tell whether a change would be seen elsewhere.
struct Value::ArrayBox
{
    ValueArray items;
};

struct Value::DictBox
{
    Dict dict;
};

namespace {

// A static instance lets the const accessors answer by reference even when there is no array to
// refer to.
const ValueArray& emptyArray()
{
    static const ValueArray empty;
    return empty;
}

const Dict& emptyDict()
{
    static const Dict empty;
    return empty;
}

const Value& nullValue()
{
    static const Value null;
    return null;
}

// The old platform's string-to-bool: leading blanks skipped, then Y, y, T, t or a digit 1-9 is true.
bool stringToBool(const QString& s)
{
    for (QChar c : s) {
        if (c.isSpace())
            continue;
        // Signs and zeros decide nothing, so the scan goes on to the next character: "-05" reaches
        // 5 and is true, while "000" runs off the end and is false.
        if (c == u'+' || c == u'-' || c == u'0')
            continue;
        return c == u'Y' || c == u'y' || c == u'T' || c == u't' || (c >= u'1' && c <= u'9');
    }
    return false;
}

int64_t clampToInt64(double d)
{
    if (std::isnan(d))
        return 0;
    // The literal is 2^63 as a double, one above the largest int64_t, which a double cannot hold
    // exactly. Hence the test is "at or above": casting 2^63 itself would be undefined behaviour.
    if (d >= 9.2233720368547758e18)
        return std::numeric_limits<int64_t>::max();
    if (d <= -9.2233720368547758e18)
        return std::numeric_limits<int64_t>::min();
    return static_cast<int64_t>(d); // truncates toward zero
}

} // namespace

Value::Value(const ValueArray& a) : mData(std::make_shared<ArrayBox>(ArrayBox{a})) {}
Value::Value(ValueArray&& a) : mData(std::make_shared<ArrayBox>(ArrayBox{std::move(a)})) {}
Value::Value(const Dict& d) : mData(std::make_shared<DictBox>(DictBox{d})) {}
Value::Value(Dict&& d) : mData(std::make_shared<DictBox>(DictBox{std::move(d)})) {}

// Each string becomes a string value, and an empty list gives an empty array, not null.
Value::Value(const QStringList& list)
{
    ValueArray items;
    items.reserve(list.size());
    for (const QString& s : list)
        items.emplace_back(s);
    mData = std::make_shared<ArrayBox>(ArrayBox{std::move(items)});
}

Value::Value(const Value& other) : mData(other.mData) {}

Value& Value::operator=(const Value& other)
{
    // Through a copy: `other` may live inside the container this value is about to release.
    Storage shared = other.mData;
    mData = std::move(shared);
    return *this;
}

bool Value::toBool(bool def) const
{
    switch (type()) {
    case Type::Bool:
        return std::get<bool>(mData);
    case Type::Integer:
        return std::get<int64_t>(mData) != 0;
    case Type::Real:
        return std::get<double>(mData) != 0.0;
    case Type::String:
        return stringToBool(std::get<QString>(mData));
    // Null, data, dates and containers take the default. A string never does: one that reads as
    // nothing true is false, whatever `def` says.
    default:
        return def;
    }
}

int64_t Value::toInt64(int64_t def) const
{
    switch (type()) {
    case Type::Bool:
        return std::get<bool>(mData) ? 1 : 0;
    case Type::Integer:
        return std::get<int64_t>(mData);
    case Type::Real:
        return clampToInt64(std::get<double>(mData));
    case Type::String: {
        const QString s = std::get<QString>(mData).trimmed();
        bool ok = false;
        // Whole numbers are parsed as integers first, since a double would round
        // "9007199254740993" to 9007199254740992. What fails here goes through double: "3.7" gives
        // 3, and "99999999999999999999" is clamped to the largest int64_t. Text that is no number
        // gives 0, not `def`.
        const qlonglong i = s.toLongLong(&ok);
        if (ok)
            return i;
        const double d = s.toDouble(&ok);
        return ok ? clampToInt64(d) : 0;
    }
    default:
        return def;
    }
}

int Value::toInt(int def) const
{
    if (!isBool() && !isNumber() && !isString())
        return def;
    // The 64-bit result is clamped, not cut down to its low bits: 3000000000 gives 2147483647.
    const int64_t i = toInt64(def);
    if (i > std::numeric_limits<int>::max())
        return std::numeric_limits<int>::max();
    if (i < std::numeric_limits<int>::min())
        return std::numeric_limits<int>::min();
    return static_cast<int>(i);
}

double Value::toReal(double def) const
{
    switch (type()) {
    case Type::Bool:
        return std::get<bool>(mData) ? 1.0 : 0.0;
    case Type::Integer:
        return static_cast<double>(std::get<int64_t>(mData));
    case Type::Real:
        return std::get<double>(mData);
    case Type::String: {
        bool ok = false;
        const double d = std::get<QString>(mData).trimmed().toDouble(&ok);
        return ok ? d : 0.0;
    }
    default:
        return def;
    }
}

QString Value::toString(const QString& def) const
{
    switch (type()) {
    case Type::String:
        return std::get<QString>(mData);
    case Type::Integer:
        return QString::number(std::get<int64_t>(mData));
    case Type::Real:
        // Seventeen significant digits let any finite double be read back exactly, at the price of
        // longer text: 0.1 becomes "0.10000000000000001".
        return QString::number(std::get<double>(mData), 'g', 17);
    default:
        return def;
    }
}

QByteArray Value::toData(const QByteArray& def) const
{
    return isData() ? std::get<QByteArray>(mData) : def;
}

QDateTime Value::toDate(const QDateTime& def) const
{
    return isDate() ? std::get<QDateTime>(mData) : def;
}

const ValueArray& Value::array() const
{
    if (auto a = std::get_if<std::shared_ptr<ArrayBox>>(&mData))
        return (*a)->items;
    return emptyArray();
}

const Dict& Value::dict() const
{
    if (auto d = std::get_if<std::shared_ptr<DictBox>>(&mData))
        return (*d)->dict;
    return emptyDict();
}

// Do not keep the reference across a copy of this value: the copy shares the box, and writing
// through the old reference would change both. Splitting copies one level only; nested containers
// stay shared until they are changed themselves.
ValueArray& Value::array()
{
    auto box = std::get_if<std::shared_ptr<ArrayBox>>(&mData);
    if (!box) {
        mData = std::make_shared<ArrayBox>();
        box = std::get_if<std::shared_ptr<ArrayBox>>(&mData);
    } else if (box->use_count() > 1) {
        // Shared with copies: this one takes its own before it changes.
        *box = std::make_shared<ArrayBox>(**box);
    }
    return (*box)->items;
}

Dict& Value::dict()
{
    auto box = std::get_if<std::shared_ptr<DictBox>>(&mData);
    if (!box) {
        mData = std::make_shared<DictBox>();
        box = std::get_if<std::shared_ptr<DictBox>>(&mData);
    } else if (box->use_count() > 1) {
        // Shared with copies: this one takes its own before it changes.
        *box = std::make_shared<DictBox>(**box);
    }
    return (*box)->dict;
}

bool Value::sharesContainer() const
{
    if (auto a = std::get_if<std::shared_ptr<ArrayBox>>(&mData))
        return a->use_count() > 1;
    if (auto d = std::get_if<std::shared_ptr<DictBox>>(&mData))
        return d->use_count() > 1;
    return false;
}

// Types must match first, so integer 1 and real 1.0 differ. Containers are compared by content,
// because comparing the variants would compare box addresses and find equal arrays in separate
// boxes unequal.
bool Value::operator==(const Value& other) const
{
    if (type() != other.type())
        return false;
    switch (type()) {
    case Type::Array:
        return array() == other.array();
    case Type::Dictionary:
        return dict() == other.dict();
    default:
        return mData == other.mData;
    }
}

Dict::Dict(Entries&& entries) : mEntries(std::move(entries))
{
    // True for a neighbouring pair that is out of order or has equal keys. Finding none proves the
    // entries strictly ascending, so sorted input costs one pass and no sort.
    const auto notBefore = [](const Entry& a, const Entry& b) { return !(a.first < b.first); };
    if (std::adjacent_find(mEntries.begin(), mEntries.end(), notBefore) == mEntries.end())
        return;
    // Stability keeps equal keys in the order given, which the pass below relies on: b=1, a=2, b=3
    // sorts to a=2, b=1, b=3 and ends as a=2, b=3.
    std::stable_sort(mEntries.begin(), mEntries.end(),
                     [](const Entry& a, const Entry& b) { return a.first < b.first; });
    // Of a run of equal keys the last, given last, stays.
    auto kept = mEntries.begin();
    for (auto run = mEntries.begin(); run != mEntries.end();) {
        auto last = run;
        while (last + 1 != mEntries.end() && (last + 1)->first == run->first)
            ++last;
        // Skipped while nothing has been dropped yet, as the entry would be moved onto itself.
        if (kept != last)
            *kept = std::move(*last);
        ++kept;
        run = last + 1;
    }
    mEntries.erase(kept, mEntries.end());
}

// The first entry whose key is not less than `key`, or the end. Callers must still compare the
// key, since a missing one gives the place where it would go.
Dict::const_iterator Dict::lowerBound(const QString& key) const
{
    return std::lower_bound(mEntries.begin(), mEntries.end(), key,
                            [](const Entry& entry, const QString& k) { return entry.first < k; });
}

Value& Dict::slotFor(const QString& key)
{
    if (mEntries.empty() || mEntries.back().first < key)
        return mEntries.emplace_back(key, Value()).second;
    // The last key is not less than `key` here, so the search cannot give the end and the result
    // may be dereferenced.
    const auto at = mEntries.begin() + (lowerBound(key) - mEntries.cbegin());
    if (at->first == key)
        return at->second;
    return mEntries.emplace(at, key, Value())->second;
}

const Value& Dict::value(const QString& key) const
{
    const Value* found = find(key);
    return found ? *found : nullValue();
}

const Value* Dict::find(const QString& key) const
{
    // Most dictionaries of a document hold a handful of keys, and a face's and a texture slot's a dozen or so,
    // read for every face: comparing each key for equality, which looks at the lengths first, is quicker
    // there than the ordered comparisons of a binary search.
    constexpr size_t largestScannedDict = 16;
    if (mEntries.size() <= largestScannedDict) {
        for (const Entry& entry : mEntries) {
            if (entry.first == key)
                return &entry.second;
        }
        return nullptr;
    }
    const auto at = lowerBound(key);
    return at != mEntries.end() && at->first == key ? &at->second : nullptr;
}

Value* Dict::find(const QString& key)
{
    return const_cast<Value*>(std::as_const(*this).find(key));
}

void Dict::set(const QString& key, const Value& value)
{
    // slotFor() may shift or reallocate the entries, which would leave a `value` referring into
    // them pointing at the wrong entry or at freed memory.
    Value taken(value);
    slotFor(key) = std::move(taken);
}

void Dict::set(const QString& key, Value&& value)
{
    Value taken(std::move(value));
    slotFor(key) = std::move(taken);
}

bool Dict::remove(const QString& key)
{
    const auto at = lowerBound(key);
    if (at == mEntries.end() || at->first != key)
        return false;
    mEntries.erase(at);
    return true;
}

// The default serves twice: for a missing key, and inside the conversion for a value of a type
// that cannot be read as a bool, null included.
bool Dict::getBool(const QString& key, bool def) const
{
    const Value* v = find(key);
    return v ? v->toBool(def) : def;
}

int Dict::getInt(const QString& key, int def) const
{
    const Value* v = find(key);
    return v ? v->toInt(def) : def;
}

int64_t Dict::getInt64(const QString& key, int64_t def) const
{
    const Value* v = find(key);
    return v ? v->toInt64(def) : def;
}

double Dict::getReal(const QString& key, double def) const
{
    const Value* v = find(key);
    return v ? v->toReal(def) : def;
}

float Dict::getFloat(const QString& key, float def) const
{
    const Value* v = find(key);
    return v ? v->toFloat(def) : def;
}

QString Dict::getString(const QString& key, const QString& def) const
{
    const Value* v = find(key);
    return v ? v->toString(def) : def;
}

QByteArray Dict::getData(const QString& key, const QByteArray& def) const
{
    const Value* v = find(key);
    return v ? v->toData(def) : def;
}

QDateTime Dict::getDate(const QString& key, const QDateTime& def) const
{
    const Value* v = find(key);
    return v ? v->toDate(def) : def;
}

// The reference points into the stored value or at the static empty array, so it must not outlive
// a change to this entry.
const ValueArray& Dict::getArray(const QString& key) const
{
    const Value* v = find(key);
    return v ? v->array() : emptyArray();
}

const Dict& Dict::getDict(const QString& key) const
{
    const Value* v = find(key);
    return v ? v->dict() : emptyDict();
}

// The names come out in ascending order as a list of their own, so the dictionary may be changed
// while walking it.
QStringList Dict::keys() const
{
    QStringList result;
    result.reserve(static_cast<qsizetype>(mEntries.size()));
    for (const auto& [key, value] : mEntries)
        result.append(key);
    return result;
}
