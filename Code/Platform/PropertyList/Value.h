#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <utility>
#include <variant>
#include <vector>

class Value;
class Dict;

using ValueArray = std::vector<Value>;

// A property-list value: null, bool, integer, real, string, data, date, array or dictionary.
// A null value differs from a missing key. Readers are lenient as the old platform's were:
// a number read as a bool is non-zero, a real read as an integer truncates toward zero,
// a numeric string reads as its number, and anything unreadable takes the caller's default.
class Value
{
public:
    enum class Type
    {
        Null,
        Bool,
        Integer,
        Real,
        String,
        Data,
        Date,
        Array,
        Dictionary
    };

    Value() = default;
    Value(bool b) : mData(b) {}
    Value(int i) : mData(static_cast<int64_t>(i)) {}
    Value(long i) : mData(static_cast<int64_t>(i)) {}
    Value(long long i) : mData(static_cast<int64_t>(i)) {}
    Value(unsigned i) : mData(static_cast<int64_t>(i)) {}
    Value(double d) : mData(d) {}
    Value(float f) : mData(static_cast<double>(f)) {}
    Value(const char* s) : mData(QString::fromUtf8(s)) {}
    Value(const QString& s) : mData(s) {}
    Value(const QByteArray& d) : mData(d) {}
    Value(const QDateTime& d) : mData(d.toUTC()) {}
    Value(const ValueArray& a);
    Value(ValueArray&& a);
    Value(const Dict& d);
    Value(Dict&& d);
    Value(const QStringList& list);

    Type type() const { return static_cast<Type>(mData.index()); }
    bool isNull() const { return type() == Type::Null; }
    bool isBool() const { return type() == Type::Bool; }
    bool isInteger() const { return type() == Type::Integer; }
    bool isReal() const { return type() == Type::Real; }
    bool isNumber() const { return isInteger() || isReal(); }
    bool isString() const { return type() == Type::String; }
    bool isData() const { return type() == Type::Data; }
    bool isDate() const { return type() == Type::Date; }
    bool isArray() const { return type() == Type::Array; }
    bool isDict() const { return type() == Type::Dictionary; }

    // Lenient conversions; `def` answers where the value cannot be read as the asked type.
    bool toBool(bool def = false) const;
    int64_t toInt64(int64_t def = 0) const;
    int toInt(int def = 0) const;
    double toReal(double def = 0.0) const;
    float toFloat(float def = 0.0f) const { return static_cast<float>(toReal(def)); }
    QString toString(const QString& def = QString()) const;
    QByteArray toData(const QByteArray& def = QByteArray()) const;
    QDateTime toDate(const QDateTime& def = QDateTime()) const;

    // Structured access. The const forms answer an empty array or dictionary for other types.
    const ValueArray& array() const;
    const Dict& dict() const;
    // The mutable forms make a value of another type an empty container, a shared one a copy of its own.
    ValueArray& array();
    Dict& dict();

    bool operator==(const Value& other) const;
    bool operator!=(const Value& other) const { return !(*this == other); }

    // Whether another value holds this one's array or dictionary too: copies share their container until
    // one of them changes it. A container that is not shared stands in one place only.
    bool sharesContainer() const;

private:
    // Containers are held by pointer, so the variant stays complete; copies share them until changed.
    struct ArrayBox;
    struct DictBox;
    using Storage = std::variant<std::monostate, bool, int64_t, double, QString, QByteArray, QDateTime,
                                 std::shared_ptr<ArrayBox>, std::shared_ptr<DictBox>>;
    Storage mData;

public:
    Value(const Value& other);
    Value(Value&& other) noexcept = default;
    Value& operator=(const Value& other);
    Value& operator=(Value&& other) noexcept = default;
    ~Value() = default;
};

// A dictionary with string keys kept in sorted order, so the same contents always serialise alike. The
// entries lie side by side in one sorted vector: a document holds hundreds of thousands of small
// dictionaries, and their keys mostly arrive in order (readers and writers walk them sorted), so an entry
// is appended, with no node of its own. A pointer or reference to an entry's value lasts until the next
// key is added to or removed from this dictionary.
class Dict
{
public:
    using Entry = std::pair<QString, Value>;
    using Entries = std::vector<Entry>;
    using const_iterator = Entries::const_iterator;
    using iterator = Entries::iterator;

    Dict() = default;
    // A repeated key keeps its last value.
    Dict(std::initializer_list<Entry> init) : Dict(Entries(init)) {}
    // Entries in any order, a repeated key keeping its last value: sorted once, so that a large
    // dictionary read in another order costs a sort, not an insertion per key.
    explicit Dict(Entries&& entries);

    bool contains(const QString& key) const { return find(key) != nullptr; }
    // Null when the key is missing; use contains() where null and missing differ.
    const Value& value(const QString& key) const;
    const Value* find(const QString& key) const;
    Value* find(const QString& key);
    Value& operator[](const QString& key) { return slotFor(key); }
    // The value is taken before the key is added: it may be one of this dictionary's own.
    void set(const QString& key, const Value& value);
    void set(const QString& key, Value&& value);
    bool remove(const QString& key);
    void clear() { mEntries.clear(); }

    // Typed getters with defaults for a missing or unreadable key (lenient as Value's conversions).
    bool getBool(const QString& key, bool def = false) const;
    int getInt(const QString& key, int def = 0) const;
    int64_t getInt64(const QString& key, int64_t def = 0) const;
    double getReal(const QString& key, double def = 0.0) const;
    float getFloat(const QString& key, float def = 0.0f) const;
    QString getString(const QString& key, const QString& def = QString()) const;
    QByteArray getData(const QString& key, const QByteArray& def = QByteArray()) const;
    QDateTime getDate(const QString& key, const QDateTime& def = QDateTime()) const;
    // An empty array or dictionary when the key is missing or holds another type.
    const ValueArray& getArray(const QString& key) const;
    const Dict& getDict(const QString& key) const;

    QStringList keys() const;
    size_t size() const { return mEntries.size(); }
    bool empty() const { return mEntries.empty(); }
    const_iterator begin() const { return mEntries.begin(); }
    const_iterator end() const { return mEntries.end(); }
    iterator begin() { return mEntries.begin(); }
    iterator end() { return mEntries.end(); }

    bool operator==(const Dict& other) const { return mEntries == other.mEntries; }
    bool operator!=(const Dict& other) const { return !(*this == other); }

private:
    // The value of the key, a null one made in its sorted place when the key is new.
    Value& slotFor(const QString& key);
    const_iterator lowerBound(const QString& key) const;

    Entries mEntries;
};
