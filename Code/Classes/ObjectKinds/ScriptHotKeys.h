#pragma once

#include <QString>
#include <QStringList>

#include <vector>

// A script's key list: the entries as typed (separated by ",") and the keys they name. Entries are read in
// lower case: a key name ("return", "/r", "enter", "escape", "arrowLeft"/"leftArrow" and the other three
// arrows) names that key; any one character names the key that types it in lower case; anything else ends
// the list there. A released key is known by its character (low 8 bits, 0 for none and for the space bar)
// and its Qt key code, so that named keys fire for their own key only.
class ScriptHotKeys
{
public:
    // Key codes kept for the named keys.
    enum NamedCode
    {
        kReturn = 13,
        kEnter = 76,
        kEscape = 53,
        kLeftArrow = 123,
        kRightArrow = 124,
        kDownArrow = 125,
        kUpArrow = 126,
    };
    // A list longer than this (in characters) is cut: key lists are typed by hand.
    static constexpr int kMaxTextLength = 4096;

    struct Key
    {
        int code = 0;
        bool named = false;
        bool operator==(const Key&) const = default;
    };

    void setString(const QString& text);
    void setEntries(const QStringList& entries);
    // The entries joined by ",".
    QString string() const { return mEntries.join(QLatin1Char(',')); }
    const QStringList& entries() const { return mEntries; }
    const std::vector<Key>& keys() const { return mKeys; }

    // Whether the released key is in the list; an empty list takes every key.
    bool matches(unsigned char character, int qtKey) const;

    static int qtKeyOfNamedCode(int code);

private:
    void parse();

    QStringList mEntries;
    std::vector<Key> mKeys;
};
