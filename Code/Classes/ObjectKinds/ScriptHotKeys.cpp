/*
 * Turns a comma-separated key list into codes and tests released keys against them. Both setters
 * end in parse(), which rebuilds mKeys from mEntries, so the two stay in step; mEntries keeps the
 * spelling as typed. A character is compared by its code, a named key through its Qt key.
 */
#include "ObjectKinds/ScriptHotKeys.h"

#include <QHash>
#include <QtCore/qnamespace.h>

#include <algorithm>

namespace {
const QHash<QString, int>& keyNames()
{
    static const QHash<QString, int> names{
        {QStringLiteral("return"), ScriptHotKeys::kReturn},
        {QStringLiteral("/r"), ScriptHotKeys::kReturn},
        {QStringLiteral("enter"), ScriptHotKeys::kEnter},
        {QStringLiteral("escape"), ScriptHotKeys::kEscape},
        {QStringLiteral("arrowleft"), ScriptHotKeys::kLeftArrow},
        {QStringLiteral("leftarrow"), ScriptHotKeys::kLeftArrow},
        {QStringLiteral("arrowright"), ScriptHotKeys::kRightArrow},
        {QStringLiteral("rightarrow"), ScriptHotKeys::kRightArrow},
        {QStringLiteral("arrowbottom"), ScriptHotKeys::kDownArrow},
        {QStringLiteral("bottomarrow"), ScriptHotKeys::kDownArrow},
        {QStringLiteral("arrowtop"), ScriptHotKeys::kUpArrow},
        {QStringLiteral("toparrow"), ScriptHotKeys::kUpArrow},
    };
    return names;
}
} // namespace

void ScriptHotKeys::setString(const QString& text)
{
    mEntries = text.left(kMaxTextLength).split(QLatin1Char(','));
    parse();
}

void ScriptHotKeys::setEntries(const QStringList& entries)
{
    // Joining first puts the entries through the same length cut and split, so an entry that
    // itself holds a comma comes back as two.
    setString(entries.join(QLatin1Char(',')));
}

void ScriptHotKeys::parse()
{
    mKeys.clear();
    // For "a,Return,foo,b" the keys are 97 (plain) and 13 (named): "foo" is neither a name nor one
    // character, so "b" is not reached, though entries() still lists it.
    for (const QString& entry : std::as_const(mEntries)) {
        const QString lower = entry.toLower();
        const auto named = keyNames().constFind(lower);
        if (named != keyNames().constEnd())
            mKeys.push_back({named.value(), true});
        else if (lower.size() == 1)
            mKeys.push_back({lower.at(0).unicode() & 0xFF, false});
        else
            break;
    }
}

int ScriptHotKeys::qtKeyOfNamedCode(int code)
{
    switch (code) {
    case kReturn:
        return Qt::Key_Return;
    case kEnter:
        return Qt::Key_Enter;
    case kEscape:
        return Qt::Key_Escape;
    case kLeftArrow:
        return Qt::Key_Left;
    case kRightArrow:
        return Qt::Key_Right;
    case kDownArrow:
        return Qt::Key_Down;
    case kUpArrow:
        return Qt::Key_Up;
    default:
        return 0;
    }
}

bool ScriptHotKeys::matches(unsigned char character, int qtKey) const
{
    if (mKeys.empty())
        return true;
    return std::any_of(mKeys.begin(), mKeys.end(), [&](const Key& key) {
        // The named flag is needed because the codes overlap: kEscape is 53, which is also the
        // character "5".
        return key.named ? qtKey != 0 && qtKeyOfNamedCode(key.code) == qtKey
                         : character != 0 && key.code == character;
    });
}
