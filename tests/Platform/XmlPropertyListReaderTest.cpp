/*
 * Holds the direct XML property-list reader to libplist's behaviour. XmlPropertyListReader::read()
 * gives a value only for the forms it handles itself and nothing for the rest, while
 * PropertyListCodec::fromData() must then end with the same value or error as libplist alone. One
 * table lists texts the direct reader has to take, a second lists texts it has to decline, and the
 * last test feeds it what PropertyListCodec::toXml() writes. A form the reader learns to handle
 * therefore moves from the second table to the first.
 */
#include "Platform/PropertyList/PropertyListCodec.h"
#include "Platform/PropertyList/PropertyListLimits.h"
#include "Platform/PropertyList/XmlPropertyListReader.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

// Wraps the body in a declaration, document type and plist element. The body goes in as it stands,
// without escaping, so a case can hold malformed markup or raw bytes; cases about the parts around
// the body spell out their whole document instead.
QByteArray inPlist(const QByteArray& body)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
           "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
           "<plist version=\"1.0\">\n" +
           body + "\n</plist>\n";
}

// Puts one true inside `depth` arrays: a depth of 2 gives <array><array><true/></array></array>.
// The tables call it with maxDepth and with maxDepth + 1, which pins the limit from both sides.
QByteArray nestedArrays(int depth)
{
    return inPlist(QByteArray("<array>").repeated(depth) + "<true/>" + QByteArray("</array>").repeated(depth));
}

struct ListCase
{
    // Names the case in failure messages, since the XML alone would be hard to recognise there.
    const char* name;
    QByteArray xml;
};

// Every case read by the direct reader and by libplist alone: both must answer and agree.
void expectReadAsLibplistReadsIt(const ListCase& c)
{
    QString error;
    // read() is called directly rather than through fromData(), because fromData() would hide a
    // refusal by letting libplist answer.
    const std::optional<Value> direct = XmlPropertyListReader::read(c.xml);
    const std::optional<Value> libplist = PropertyListCodec::fromDataThroughLibplist(c.xml, &error);
    // A failed ASSERT returns from this helper only, so the caller's loop still goes on to the
    // next case. It also keeps the comparison below from dereferencing an empty optional.
    ASSERT_TRUE(direct) << c.name;
    ASSERT_TRUE(libplist) << c.name << ": " << error.toStdString();
    EXPECT_EQ(*direct, *libplist) << c.name;
}

} // namespace

TEST(XmlPropertyListReaderTest, EveryValueKindReadsAsLibplistReadsIt)
{
    // Several rows sit exactly on a limit whose far side is in the next test's table. The integers
    // reach 9223372036854775807 and -9223372036854775808, the ends of a signed 64-bit number. The
    // dates reach 2069-01-19T03:14:07Z and 1932-12-13T20:45:52Z, which are 2^31 - 1 seconds after
    // and 2^31 seconds before the start of 2001; one second more, at 03:14:08, is left to
    // libplist.
    const ListCase cases[] = {
        {"true and false", inPlist("<array><true/><false/></array>")},
        {"integers", inPlist("<array><integer>0</integer><integer>-0</integer><integer>42</integer>"
                             "<integer>-7</integer><integer>123456789012345678</integer>"
                             "<integer>-123456789012345678</integer><integer>9223372036854775807</integer>"
                             "<integer>-9223372036854775808</integer></array>")},
        {"reals", inPlist("<array><real>0</real><real>0.5</real><real>-2.5e+3</real><real>1E-5</real>"
                          "<real>0.1000000000000000055511151231257827</real><real>1.7976931348623157e308</real>"
                          "<real>4.9406564584124654e-324</real><real>9007199254740993</real></array>")},
        {"dates", inPlist("<array><date>2001-01-01T00:00:00Z</date><date>2024-02-29T12:30:15Z</date>"
                          "<date>1940-06-01T00:00:00Z</date><date>2069-01-19T03:14:07Z</date>"
                          "<date>1932-12-13T20:45:52Z</date><date>2000-02-29T23:59:59Z</date></array>")},
        {"data", inPlist("<array><data></data><data>AAAA</data><data>QUJD\n\tREVG</data><data>AB==</data>"
                         "<data>ABC=</data><data>\n\t/+/+\n\t</data><data>QU JD</data></array>")},
        {"data in lines",
         inPlist("<array><data>\n\tQUJDREVGR0hJSktM\n\tTU5PUFFS\n\t</data>"
                 "<data>QUJDREVG\n\tR0g=\n\t</data><data>QUJDRE\n\tVGR0hJ</data>"
                 "<data>QUJD REVG\tR0hJ\nSktM</data><data>QUJDREVGR0hJSg==</data>"
                 "<data>QUJDREVGR0hJSks=</data><data>QUJDREVGR0hJSk\t\ts=\n</data></array>")},
        {"strings", inPlist("<array><string/><string></string><string>plain</string><string> spaced </string>"
                            "<string>a &gt; b</string><string>]]></string></array>")},
        {"entities", inPlist("<string>&amp;&lt;&gt;&quot;&apos;&#65;&#x41;&#xe9;&#233;&#00065;</string>")},
        {"characters beyond the basic plane", inPlist("<string>&#x1F600;&#1114111;\xF0\x9D\x84\x9E</string>")},
        {"control characters are replaced", inPlist("<string>a&#1;b&#xFFFE;c\x01</string>")},
        {"carriage return as a reference", inPlist("<string>one&#13;two</string>")},
        {"leading U+FEFF stays", inPlist("<string>\xEF\xBB\xBFx</string>")},
        {"damaged UTF-8 is replaced", inPlist("<string>a\xFF\xC3z</string>")},
        {"dictionary", inPlist("<dict>\n\t<key>b</key>\n\t<integer>1</integer>\n\t<key>a</key>\n\t<true/>\n</dict>")},
        {"empty and spaced keys", inPlist("<dict><key></key><true/><key> a </key><false/></dict>")},
        {"unique-id dictionaries", inPlist("<array><dict><key>CF$UID</key><integer>5</integer></dict>"
                                           "<dict><key>CF$UID</key><string>5</string></dict></array>")},
        {"empty containers", inPlist("<array><array/><dict/><array></array><dict></dict></array>")},
        {"nesting at the limit", nestedArrays(PropertyListLimits::maxDepth)},
        {"bare plist element", "<plist><true/></plist>"},
        {"comments around the plist", "<!-- before --><plist version=\"1.0\"><true/></plist>\n<!-- after -->\n"},
        {"carriage returns between elements", "<plist>\r\n<array>\r\n<true/>\r\n</array>\r\n</plist>"},
    };
    for (const ListCase& c : cases)
        expectReadAsLibplistReadsIt(c);
}

// What the direct reader leaves alone libplist reads: fromData gives libplist's value, or its error.
TEST(XmlPropertyListReaderTest, ListsWhoseReadingIsLibplistsAreLeftToIt)
{
    // A row here is not necessarily invalid: libplist reads some of these and refuses others, and
    // the loop accepts either outcome as long as fromData() has the same one. The repeated keys
    // show why the reader must step back even where each piece looks simple. In "keys read as the
    // same text" the bytes a\xFF and a\xFE differ, but damaged UTF-8 is replaced on reading, so
    // both become one key and which value stays is for libplist to settle.
    const ListCase cases[] = {
        {"octal integer", inPlist("<integer>010</integer>")},
        {"hexadecimal integer", inPlist("<integer>0x10</integer>")},
        {"integer with a sign", inPlist("<integer>+5</integer>")},
        {"integer with spaces", inPlist("<integer> 5</integer>")},
        {"integer beyond 63 bits", inPlist("<integer>9223372036854775808</integer>")},
        {"negative integer beyond 63 bits", inPlist("<integer>-9223372036854775809</integer>")},
        {"integer beyond 64 bits", inPlist("<integer>99999999999999999999</integer>")},
        {"empty integer", inPlist("<integer></integer>")},
        {"real without a leading digit", inPlist("<real>.5</real>")},
        {"real of words", inPlist("<array><real>inf</real><real>-infinity</real></array>")},
        {"real below the smallest", inPlist("<real>1e-400</real>")},
        {"real with a comma", inPlist("<real>1,5</real>")},
        {"day that is not", inPlist("<date>2023-02-29T12:30:15Z</date>")},
        {"date beyond 32 bits of seconds", inPlist("<date>2069-01-19T03:14:08Z</date>")},
        {"date with a fraction", inPlist("<date>2000-01-01T00:00:00.5Z</date>")},
        {"date without its zone", inPlist("<date>2000-01-01T00:00:00</date>")},
        {"data of a broken group", inPlist("<data>AAAAA</data>")},
        {"data padded in the middle", inPlist("<data>AA==AAAA</data>")},
        {"data padded at the end of a line", inPlist("<data>QUJDREVGR0g=\n\tQUJD</data>")},
        {"data padded, then a part group", inPlist("<data>QUJDREVGR0g=\n\tQU</data>")},
        {"data with one padding too many", inPlist("<data>QUJDREVGR0g==</data>")},
        {"data with another alphabet's byte in a line", inPlist("<data>QUJDREVG\n\tR0h-SktM</data>")},
        {"data whose last group is cut short", inPlist("<data>QUJDREVG\n\tR0h</data>")},
        {"data of another alphabet", inPlist("<data>-_-_</data>")},
        {"data with a reference", inPlist("<data>&#65;AAA</data>")},
        {"empty data element", inPlist("<data/>")},
        {"string with a carriage return", inPlist("<string>a\rb</string>")},
        {"string with CDATA", inPlist("<string><![CDATA[x<y]]></string>")},
        {"comment among values", inPlist("<array><!-- c --><true/></array>")},
        {"element with attributes", inPlist("<string a=\"b\">x</string>")},
        {"space before the end of a tag", inPlist("<true />")},
        {"true as a pair", inPlist("<true></true>")},
        {"lone surrogate reference", inPlist("<string>&#xD800;</string>")},
        {"key outside a dictionary", inPlist("<key>x</key>")},
        {"key without a value", inPlist("<dict><key>a</key></dict>")},
        {"repeated key", inPlist("<dict><key>a</key><integer>1</integer><key>a</key><integer>2</integer></dict>")},
        {"keys read as the same text",
         inPlist("<dict><key>a\xFF</key><integer>1</integer><key>a\xFE</key><integer>2</integer>"
                 "<key>a\xFF</key><integer>3</integer></dict>")},
        {"two values in the plist", inPlist("<true/><false/>")},
        {"no plist element", "<true/>"},
        {"unclosed plist", "<plist><true/>"},
        {"document type with its own entities", "<!DOCTYPE plist [ <!ENTITY x \"y\"> ]><plist><true/></plist>"},
        {"quoted '>' in the document type", "<!DOCTYPE plist PUBLIC \"a>b\" \"c\"><plist><true/></plist>"},
        {"quoted '>' in the declaration", "<?xml version=\"1.0\" a=\"?>\"?><plist><true/></plist>"},
        {"quoted '>' in the plist element", "<plist version=\"1>0\"><true/></plist>"},
        // Refused by libplist too.
        {"unknown entity", inPlist("<string>&foo;</string>")},
        {"bare ampersand", inPlist("<string>a&b</string>")},
        {"reference beyond Unicode", inPlist("<string>&#1114112;</string>")},
        {"reference to NUL", inPlist("<dict><key>a&#0;b</key><true/></dict>")},
        {"empty key element", inPlist("<dict><key/><true/></dict>")},
        {"text among values", inPlist("<array> x <true/></array>")},
        {"upper-case element", inPlist("<TRUE/>")},
        {"empty plist", "<plist></plist>"},
        {"text after the plist", inPlist("<dict/>") + "junk"},
        {"unpaired quote in the document type",
         "<!DOCTYPE plist PUB/DTDs/PropertyList-1.0.dtd\"><plist><array><integer>0</integer></array></plist>"},
        {"byte-order mark", "\xEF\xBB\xBF<plist><true/></plist>"},
        {"unclosed dictionary", "<plist><dict><key>a</key><true/>"},
        {"nested past the limit", nestedArrays(PropertyListLimits::maxDepth + 1)},
    };
    for (const ListCase& c : cases) {
        // An empty result means "not mine to read", not "broken". Without this check a row that
        // the direct reader began to accept would still pass below whenever its value happened to
        // match libplist's.
        EXPECT_FALSE(XmlPropertyListReader::read(c.xml)) << c.name;
        QString libplistError;
        QString error;
        // The two calls write to separate strings, so that the messages can be compared
        // afterwards.
        const std::optional<Value> libplist = PropertyListCodec::fromDataThroughLibplist(c.xml, &libplistError);
        const std::optional<Value> read = PropertyListCodec::fromData(c.xml, &error);
        // Whether there is a value has to agree before anything is dereferenced. This ASSERT
        // stands in the test body itself, so a mismatch ends the test and the rows after it are
        // not run.
        ASSERT_EQ(read.has_value(), libplist.has_value()) << c.name;
        // Where both fail, the caller must see libplist's own message, not one about the direct
        // reader having declined.
        if (read)
            EXPECT_EQ(*read, *libplist) << c.name;
        else
            EXPECT_EQ(error, libplistError) << c.name;
    }
}

// Goes the whole way from Value to XML and back. The writer has to stay within the forms the
// direct reader handles, so a change to how toXml() writes a value can fail here even if libplist
// still reads the result.
TEST(XmlPropertyListReaderTest, WhatTheWriterWritesIsReadDirectlyAsLibplistReadsIt)
{
    // The bytes are left uninitialized because the loop below sets each one.
    QByteArray block(300 * 1024, Qt::Uninitialized);
    // Multiplying and shifting makes neighbouring bytes differ, so lost or swapped groups would
    // show: byte 0 is 0, and byte 1 is 7919 >> 3 = 989, cut to its low eight bits, 221.
    for (qsizetype i = 0; i < block.size(); ++i)
        block[i] = static_cast<char>((i * 7919) >> 3);
    // With the outer dictionary the block lies five containers deep, in dictionaries and arrays by
    // turns, so the same bytes as in "large" are written and read at another indentation.
    const Value nested(ValueArray{Value(Dict{{"deep", ValueArray{Value(Dict{{"block", block}})}}})});
    // Each entry is one that is easily changed on the way. "whole" must come back as the real 3.0,
    // since a Value holding the integer 3 is not equal to it. "tiny" rounds to the smallest double
    // below zero. "lineEnds" holds carriage returns, which the direct reader takes only as &#13;
    // and not as raw bytes, so the writer has to write the reference. "small" gives its length
    // because its first byte is NUL, where a plain C string would end.
    const Value value(Dict{
        {"bool", true},
        {"int64Max", std::numeric_limits<long long>::max()},
        {"int64Min", std::numeric_limits<long long>::min()},
        {"real", 0.1},
        {"tiny", -5e-324},
        {"whole", 3.0},
        {"text", "a<b & c>\"d' é ✓ 𝄞"},
        {"lineEnds", "one\r\ntwo\rthree\n\tfour"},
        {"date", QDateTime(QDate(2024, 2, 29), QTime(12, 30, 15), Qt::UTC)},
        {"small", QByteArray("\x00\xFF\x7F", 3)},
        {"large", block},
        {"nested", nested},
        {"ключ", Dict{{"CF$UID", 3}}},
    });
    const QByteArray xml = PropertyListCodec::toXml(value);
    ASSERT_FALSE(xml.isEmpty());
    // Read without the fallback, so a list that the direct reader declines fails here instead of
    // quietly passing through libplist.
    const std::optional<Value> direct = XmlPropertyListReader::read(xml);
    ASSERT_TRUE(direct);
    EXPECT_EQ(*direct, value);
    QString error;
    // The check above would not notice a mistake that writer and reader share, so libplist reads
    // the same text as an independent witness. Both sides are optionals, so a failed read by
    // libplist counts as a difference and its error is printed.
    EXPECT_EQ(PropertyListCodec::fromDataThroughLibplist(xml, &error), direct) << error.toStdString();
}
