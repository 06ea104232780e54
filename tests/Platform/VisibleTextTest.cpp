/*
 * Runs one table of texts through VisibleText::name() and VisibleText::lines() and compares both
 * results with the stored ones. The two must agree on every row except the line break, which
 * name() writes as a backslash and an n while lines() keeps it. Plain text comes back unchanged,
 * control and direction characters become escapes, and half of a surrogate pair becomes U+FFFD.
 */
#include "Platform/Text/VisibleText.h"

#include <gtest/gtest.h>

namespace {

struct VisibleCase
{
    // Added to the failure message, so that it tells which row went wrong.
    const char* what;
    QString text;
    QString name;
    QString lines;
};

// What a hostile name holds and how an alert shows it, on one line and in a message of lines.
const VisibleCase kCases[] = {
    {"plain names stay as they are", QStringLiteral("walk cycle 2.png"), QStringLiteral("walk cycle 2.png"),
     QStringLiteral("walk cycle 2.png")},
    {"letters of every script and emoji joined stay", QString::fromUtf8("Straße 東京 👩‍👧.ovx"),
     QString::fromUtf8("Straße 東京 👩‍👧.ovx"), QString::fromUtf8("Straße 東京 👩‍👧.ovx")},
    {"a terminal escape shows its bytes", QStringLiteral("a\x1b[2Jb.png"), QStringLiteral("a\\x1b[2Jb.png"),
     QStringLiteral("a\\x1b[2Jb.png")},
    {"common controls show as in C", QStringLiteral("a\tb\rc"), QStringLiteral("a\\tb\\rc"),
     QStringLiteral("a\\tb\\rc")},
    {"a line break is escaped in a name and kept in lines", QStringLiteral("one\ntwo"),
     QStringLiteral("one\\ntwo"), QStringLiteral("one\ntwo")},
    {"NUL, DEL and C1 controls", QString(QChar(0)) + QStringLiteral("\x7f\u0085\u009b"),
     QStringLiteral("\\x00\\x7f\\x85\\x9b"), QStringLiteral("\\x00\\x7f\\x85\\x9b")},
    {"a direction override cannot turn an extension around", QStringLiteral("photo\u202Egnp.sh"),
     QStringLiteral("photo\\u202egnp.sh"), QStringLiteral("photo\\u202egnp.sh")},
    {"isolates, marks, separators and the byte-order mark",
     QStringLiteral("\u2066a\u2069\u200F\u061C\u2028\u2029\uFEFF"),
     QStringLiteral("\\u2066a\\u2069\\u200f\\u061c\\u2028\\u2029\\ufeff"),
     QStringLiteral("\\u2066a\\u2069\\u200f\\u061c\\u2028\\u2029\\ufeff")},
    {"a lone surrogate is half a character", QString(QChar(0xD800)) + QStringLiteral("x") + QChar(0xDC00),
     QStringLiteral("\uFFFDx\uFFFD"), QStringLiteral("\uFFFDx\uFFFD")},
    {"a backslash of the name stays one", QStringLiteral("a\\x1b"), QStringLiteral("a\\x1b"),
     QStringLiteral("a\\x1b")},
    {"empty", QString(), QString(), QString()},
};

TEST(VisibleTextTest, ShowsEveryInvisibleCharacterAsAnEscape)
{
    for (const VisibleCase& c : kCases) {
        EXPECT_EQ(VisibleText::name(c.text), c.name) << c.what;
        EXPECT_EQ(VisibleText::lines(c.text), c.lines) << c.what;
    }
}

} // namespace
