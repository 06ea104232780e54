/*
 * Turns RTF bytes into the content of a QTextDocument in a single pass. The parser splits the
 * input into groups, control words and text bytes. A stack with one state per open group holds the
 * formatting and the destination, which decides where words and bytes go. Text gathers in a
 * pending buffer and enters the document before a group or control word changes the state, so each
 * run gets the format it was written under. Fonts, colours and opacities are collected in tables
 * and looked up by number when a run is inserted. Malformed input is mostly passed over rather
 * than refused.
 */
#include "Platform/Text/RtfReader.h"

#include "Platform/Text/RichTextAttributes.h"

#include <QBuffer>
#include <QFont>
#include <QImage>
#include <QImageReader>
#include <QPointF>
#include <QStringDecoder>
#include <QTextBlockFormat>
#include <QTextDocument>
#include <QTextImageFormat>
#include <QUrl>

#include <algorithm>
#include <array>
#include <cctype>
#include <climits>
#include <utility>

namespace {

// Letters beyond this length are not taken into the word; parsing goes on with them as text.
constexpr int kMaxWordLength = 32;
// Ten digits cover every int and keep the value below 10^10, so the long long in parse() cannot
// overflow before it is clamped. Further digits are consumed but ignored.
constexpr int kMaxParameterDigits = 10;
// Bounds font and attachment names, so that an entry without an end cannot gather the whole input
// as its name.
constexpr qsizetype kMaxNameBytes = 1024;

struct SpecialCharacter
{
    const char* word;
    char16_t character;
};

// \line becomes U+2028, which breaks the line inside the paragraph, while \par starts a new block.
// Being Unicode already, these characters do not pass through the code page.
constexpr std::array<SpecialCharacter, 10> kSpecialCharacters{{{"line", 0x2028},
                                                               {"tab", u'\t'},
                                                               {"emdash", 0x2014},
                                                               {"endash", 0x2013},
                                                               {"bullet", 0x2022},
                                                               {"lquote", 0x2018},
                                                               {"rquote", 0x2019},
                                                               {"ldblquote", 0x201C},
                                                               {"rdblquote", 0x201D},
                                                               {"emspace", 0x2003}}};

// Destinations whose content is no part of the text.
constexpr std::array<const char*, 17> kSkippedDestinations{
    "stylesheet",        "info",    "header",  "headerl",  "headerr", "headerf", "footer",
    "footerl",           "footerr", "footerf", "footnote", "filetbl", "revtbl",  "listtable",
    "listoverridetable", "fldinst", "pntext"};

// Needed because these groups may come without the \* mark that controlWord() skips by. A field's
// instruction is listed but not its result, so the result stays in the text.
bool isSkippedDestination(const QByteArray& word)
{
    return std::any_of(kSkippedDestinations.begin(), kSkippedDestinations.end(),
                       [&word](const char* name) { return word == name; });
}

// A font named in the PostScript way ("Helvetica-BoldOblique") names its family and its traits.
struct FontName
{
    QString family;
    bool bold = false;
    bool italic = false;
};

// Splits only at a known style, so that a hyphen within a family name does no harm:
// "Helvetica-BoldOblique" gives Helvetica, bold and italic; "Times-Roman" gives Times without
// traits; "Myriad-Light" stays whole.
FontName splitFontName(const QString& name)
{
    const qsizetype dash = name.lastIndexOf(u'-');
    if (dash <= 0)
        return {name};
    const QString style = name.mid(dash + 1).toLower();
    static const QStringList kStyles{QStringLiteral("bold"),        QStringLiteral("italic"),
                                     QStringLiteral("oblique"),     QStringLiteral("bolditalic"),
                                     QStringLiteral("boldoblique"), QStringLiteral("roman"),
                                     QStringLiteral("regular"),     QStringLiteral("plain")};
    if (!kStyles.contains(style))
        return {name};
    return {name.left(dash), style.startsWith(QLatin1String("bold")),
            style.contains(QLatin1String("italic")) || style.contains(QLatin1String("oblique"))};
}

} // namespace

// White space before the brace is allowed. read() trims the same way, so parse() starts at a brace
// and has a state on the stack from the first step.
bool RtfReader::looksLikeRtf(const QByteArray& bytes)
{
    return bytes.trimmed().startsWith("{\\rtf");
}

// The document is cleared before the checks: a refused input leaves it empty, while a failure
// during parsing leaves what was inserted until then.
bool RtfReader::read(const QByteArray& rtf, QTextDocument& document)
{
    mError.clear();
    document.clear();
    if (rtf.size() > kMaxInputBytes)
        return fail(QStringLiteral("the text is larger than %1 MB").arg(kMaxInputBytes / (1024 * 1024)));
    if (!looksLikeRtf(rtf))
        return fail(QStringLiteral("the data is not RTF"));
    // Undo is off while the text is built, so the insertions are not recorded as steps. The
    // caller's setting comes back even when parsing failed.
    const bool undo = document.isUndoRedoEnabled();
    document.setUndoRedoEnabled(false);
    mDocument = &document;
    mCursor = QTextCursor(&document);
    mStates.clear();
    mPending.clear();
    mPendingBytes.clear();
    mFonts.clear();
    mColours.clear();
    mAlphas.clear();
    mPictureCount = 0;
    const bool parsed = parse(rtf.trimmed());
    // After a complete text the stack is empty and both calls do nothing, because closeGroup() has
    // flushed. They serve input that stopped inside open groups, whose last run and paragraph
    // format are still taken in.
    flushText();
    applyParagraphFormat();
    mCursor = QTextCursor();
    mDocument = nullptr;
    document.setUndoRedoEnabled(undo);
    return parsed;
}

// False only for groups nested too deep or a picture that is too large. Unknown words, broken
// escapes and a missing end are no errors.
bool RtfReader::parse(const QByteArray& rtf)
{
    const char* bytes = rtf.constData();
    const qsizetype size = rtf.size();
    qsizetype i = 0;
    while (i < size) {
        const char c = bytes[i];
        if (c == '{' || c == '}') {
            if (!(c == '{' ? openGroup() : closeGroup()))
                return false;
            ++i;
            // The outermost group has closed; bytes after it are not part of the text.
            if (mStates.empty())
                return true;
            continue;
        }
        // Bare line breaks only wrap the source. Paragraphs come from \par or from a line break
        // after a backslash.
        if (c == '\r' || c == '\n') {
            ++i;
            continue;
        }
        if (c != '\\') {
            textByte(c);
            ++i;
            continue;
        }
        if (++i >= size)
            break;
        const char next = bytes[i];
        if (std::isalpha(static_cast<unsigned char>(next))) {
            const qsizetype wordStart = i;
            while (i < size && i - wordStart < kMaxWordLength &&
                   std::isalpha(static_cast<unsigned char>(bytes[i])))
                ++i;
            const QByteArray word(bytes + wordStart, i - wordStart);
            bool negative = false;
            if (i < size && bytes[i] == '-') {
                negative = true;
                ++i;
            }
            long long value = 0;
            int digits = 0;
            while (i < size && std::isdigit(static_cast<unsigned char>(bytes[i]))) {
                if (digits++ < kMaxParameterDigits)
                    value = value * 10 + (bytes[i] - '0');
                ++i;
            }
            // One space ends the word and belongs to it: "\b x" gives "x", while a second space
            // would be text.
            if (i < size && bytes[i] == ' ')
                ++i;
            value = std::clamp(negative ? -value : value, static_cast<long long>(INT_MIN),
                               static_cast<long long>(INT_MAX));
            // Handled here because the raw bytes may hold braces and backslashes and must be
            // stepped over by count. The count is held to what is left of the input.
            if (word == "bin") {
                // Raw bytes follow; only pictures use them.
                const qsizetype count = std::clamp<qsizetype>(value, 0, size - i);
                // Stored as hex, so that finishPicture() has one form to decode however the
                // picture was written.
                if (!mStates.empty() && mStates.back().destination == Destination::Picture)
                    mPicture.hex += QByteArray(bytes + i, count).toHex();
                i += count;
                continue;
            }
            if (!controlWord(word, digits > 0, static_cast<int>(value)))
                return false;
            continue;
        }
        ++i;
        switch (next) {
        case '\'': {
            if (i + 2 > size)
                return true;
            bool ok = false;
            // \'e9 gives the byte 0xE9, which the code page decodes later. Two characters that are
            // no hex number are dropped.
            const int value = QByteArray(bytes + i, 2).toInt(&ok, 16);
            i += 2;
            if (ok)
                textByte(static_cast<char>(value));
            break;
        }
        case '*':
            // Only marks the next control word; controlWord() decides what becomes of the group.
            mStarred = true;
            break;
        case '\\':
        case '{':
        case '}':
            textByte(next);
            break;
        case '~':
            textCharacter(QChar(0x00A0));
            break;
        case '_':
            textCharacter(QChar(0x2011));
            break;
        case '\r':
        case '\n':
            if (!mStates.empty() && mStates.back().destination == Destination::Text)
                newParagraph();
            break;
        default:
            break;
        }
    }
    // A text cut short keeps what was read.
    return true;
}

// The new state is a copy of the outer one, so a group inherits formatting and destination.
// Pending text is flushed before the push, and the outer state returns unchanged when the group
// closes.
bool RtfReader::openGroup()
{
    if (static_cast<int>(mStates.size()) >= kMaxGroupDepth)
        return fail(QStringLiteral("the groups are nested deeper than %1").arg(kMaxGroupDepth));
    flushText();
    mStarred = false;
    mSkipCharacters = 0;
    mStates.push_back(mStates.empty() ? State{} : mStates.back());
    return true;
}

// Flushes before the pop, because the text belongs to the closing group's format. The work that
// ends a destination comes after the pop, so that a picture is inserted with the state of the
// group around it.
bool RtfReader::closeGroup()
{
    flushText();
    mStarred = false;
    mSkipCharacters = 0;
    if (mStates.empty())
        return true;
    const Destination closing = mStates.back().destination;
    // The last font may lack its closing semicolon. It must be stored before the pop, since
    // endOfTableEntry() looks at the top state.
    if (closing == Destination::FontTable && !(mPending.isEmpty() && mPendingBytes.isEmpty()))
        endOfTableEntry();
    mStates.pop_back();
    const Destination outer = mStates.empty() ? Destination::Text : mStates.back().destination;
    // This was only a group nested inside the same destination; the destination itself goes on.
    if (closing == outer)
        return true;
    switch (closing) {
    case Destination::Picture:
        return finishPicture();
    case Destination::Attachment:
        finishAttachment();
        return true;
    default:
        return true;
    }
}

bool RtfReader::controlWord(const QByteArray& word, bool hasParameter, int parameter)
{
    flushText();
    mSkipCharacters = 0;
    if (mStates.empty())
        return true;
    State& state = mStates.back();
    if (mStarred) {
        mStarred = false;
        // A starred group holds content that a reader may ignore if it does not know the word, so
        // only the opacity table is read.
        state.destination = word == "expandedcolortbl" ? Destination::ExpandedColorTable : Destination::Skip;
        mColourValues.clear();
        mAlphas.clear();
        return true;
    }
    // Tried in every destination, so a \pict inside a skipped group is still collected as a
    // picture. insertImage() then drops it, because the group around it is skipped.
    if (destinationWord(word))
        return true;
    switch (state.destination) {
    case Destination::Text:
        characterWord(word, hasParameter, parameter);
        return true;
    case Destination::Picture:
        if (word == "pngblip")
            mPicture.format = "png";
        else if (word == "jpegblip")
            mPicture.format = "jpeg";
        else if (word == "picwgoal")
            mPicture.goalWidth = parameter;
        else if (word == "pichgoal")
            mPicture.goalHeight = parameter;
        return true;
    case Destination::Attachment:
        if (word == "width")
            mPicture.goalWidth = parameter;
        else if (word == "height")
            mPicture.goalHeight = parameter;
        return true;
    case Destination::FontTable:
    case Destination::ColorTable:
    case Destination::ExpandedColorTable:
        tableWord(word, parameter);
        return true;
    case Destination::Skip:
        return true;
    }
    return true;
}

// Changes only the current group's state, so the former destination returns when the group closes.
// The scratch members are reset here, as they are shared by all groups of the same kind.
bool RtfReader::destinationWord(const QByteArray& word)
{
    State& state = mStates.back();
    if (word == "fonttbl") {
        state.destination = Destination::FontTable;
        // -1 means that no \f has been seen yet; a name without a number is discarded.
        mFontNumber = -1;
    } else if (word == "colortbl") {
        state.destination = Destination::ColorTable;
        mColourValues.assign(3, 0);
        mColourHasValues = false;
    } else if (word == "pict") {
        state.destination = Destination::Picture;
        mPicture = Picture{};
    } else if (word == "NeXTGraphic") {
        state.destination = Destination::Attachment;
        mPicture = Picture{};
        mAttachmentName.clear();
    } else if (isSkippedDestination(word)) {
        state.destination = Destination::Skip;
    } else {
        return false;
    }
    return true;
}

// Applies to the innermost group only. A switch without a parameter turns on: \b and \b1 give
// bold, \b0 ends it.
void RtfReader::characterWord(const QByteArray& word, bool hasParameter, int parameter)
{
    State& state = mStates.back();
    const bool on = !hasParameter || parameter != 0;
    if (paragraphWord(word, parameter))
        return;
    for (const SpecialCharacter& special : kSpecialCharacters)
        if (word == special.word) {
            textCharacter(QChar(special.character));
            return;
        }
    if (word == "par") {
        newParagraph();
    } else if (word == "u") {
        textCharacter(QChar(static_cast<char16_t>(parameter < 0 ? parameter + 65536 : parameter)));
        mSkipCharacters = state.unicodeSkip;
    } else if (word == "uc") {
        state.unicodeSkip = std::clamp(parameter, 0, 16);
    } else if (word == "ansicpg") {
        const QByteArray name = "windows-" + QByteArray::number(parameter);
        // A code page that Qt cannot decode leaves the former one in force.
        if (QStringDecoder(name.constData()).isValid())
            mCodePage = name;
    } else if (word == "mac") {
        mCodePage = "macintosh";
    } else if (word == "plain") {
        // Taken from a fresh State so that the defaults are kept in one place. Paragraph settings
        // and the fallback count stay.
        const State plain;
        state.font = plain.font;
        state.halfPoints = plain.halfPoints;
        state.bold = state.italic = state.underline = state.shadow = false;
        state.colour = state.strokeWidth = state.strokeColour = 0;
    } else if (word == "f") {
        state.font = parameter;
    } else if (word == "fs") {
        // Half points: \fs24 is 12 points, and the range is 1 to 1600 points.
        state.halfPoints = std::clamp(hasParameter ? parameter : 24, 2, 3200);
    } else if (word == "b") {
        state.bold = on;
    } else if (word == "i") {
        state.italic = on;
    } else if (word == "ul") {
        state.underline = on;
    } else if (word == "ulnone") {
        state.underline = false;
    } else if (word == "cf") {
        state.colour = parameter;
    } else if (word == "strokewidth") {
        // Twentieths of a percent: \strokewidth-60 is stored as -3, a filled glyph with an
        // outline.
        state.strokeWidth = std::clamp(parameter, -20000, 20000);
    } else if (word == "strokec") {
        state.strokeColour = parameter;
    } else if (word == "shad") {
        state.shadow = on;
    } else if (word == "shadx") {
        state.shadowX = std::clamp(parameter, -200000, 200000);
    } else if (word == "shady") {
        state.shadowY = std::clamp(parameter, -200000, 200000);
    } else if (word == "shadr") {
        state.shadowBlur = std::clamp(parameter, 0, 200000);
    } else if (word == "shadc") {
        state.shadowColour = parameter;
    }
}

// Returns whether the word was a paragraph word, so that characterWord() tries the rest only when
// it was not. Lengths stay in twips, twentieths of a point, until they are applied.
bool RtfReader::paragraphWord(const QByteArray& word, int parameter)
{
    State& state = mStates.back();
    const int indent = std::clamp(parameter, -kMaxIndent, kMaxIndent);
    // Resets the paragraph settings alone; character formatting runs on.
    if (word == "pard") {
        const State plain;
        state.alignment = plain.alignment;
        state.firstIndent = state.leftIndent = state.rightIndent = 0;
        state.tabs.clear();
        state.nextTabType = plain.nextTabType;
    } else if (word == "ql") {
        state.alignment = Qt::AlignLeft;
    } else if (word == "qr") {
        state.alignment = Qt::AlignRight;
    } else if (word == "qc") {
        state.alignment = Qt::AlignHCenter;
    } else if (word == "qj") {
        state.alignment = Qt::AlignJustify;
    } else if (word == "fi") {
        state.firstIndent = indent;
    } else if (word == "li") {
        state.leftIndent = indent;
    } else if (word == "ri") {
        state.rightIndent = indent;
    } else if (word == "tqr") {
        state.nextTabType = QTextOption::RightTab;
    } else if (word == "tqc") {
        state.nextTabType = QTextOption::CenterTab;
    } else if (word == "tqdec") {
        state.nextTabType = QTextOption::DelimiterTab;
    } else if (word == "tx") {
        if (state.tabs.size() < kMaxTabStops && parameter >= 0) {
            // The type comes from a word before \tx: "\tqr\tx2880" is a right tab at 144 points.
            // It holds for one stop, so it falls back to left afterwards, even if the stop was
            // refused.
            QTextOption::Tab tab(std::min(parameter, kMaxIndent) / 20.0, state.nextTabType);
            if (tab.type == QTextOption::DelimiterTab)
                tab.delimiter = u'.';
            state.tabs.append(tab);
        }
        state.nextTabType = QTextOption::LeftTab;
    } else {
        return false;
    }
    return true;
}

void RtfReader::tableWord(const QByteArray& word, int parameter)
{
    switch (mStates.back().destination) {
    case Destination::FontTable:
        if (word == "f")
            mFontNumber = parameter;
        return;
    case Destination::ColorTable:
        if (word == "red" || word == "green" || word == "blue") {
            const int component = word == "red" ? 0 : word == "green" ? 1 : 2;
            // The vector is shared with the opacity table, which empties it, so its size is made
            // certain before indexing.
            mColourValues.resize(3);
            mColourValues[component] = std::clamp(parameter, 0, 255);
            mColourHasValues = true;
        }
        return;
    case Destination::ExpandedColorTable:
        // Values are collected in order; their number tells endOfTableEntry() whether an opacity
        // is among them.
        if (word == "c" && mColourValues.size() < 8)
            mColourValues.push_back(std::clamp(parameter, 0, 100000));
        return;
    default:
        return;
    }
}

// Takes both plain and \'xx bytes, so each counts as one fallback character. Text bytes are kept
// undecoded, because in some code pages a character spans two of them.
void RtfReader::textByte(char byte)
{
    if (mSkipCharacters > 0) {
        --mSkipCharacters;
        return;
    }
    if (mStates.empty())
        return;
    switch (mStates.back().destination) {
    case Destination::Text:
        // An attachment is followed by a not sign, 0xAC, as its place in the text. The flag is
        // cleared by the first byte whatever it is, so a later not sign is kept.
        if (std::exchange(mDropAttachmentCharacter, false) && static_cast<unsigned char>(byte) == 0xAC)
            return;
        mPendingBytes += byte;
        return;
    case Destination::FontTable:
        if (byte == ';')
            endOfTableEntry();
        else if (mPendingBytes.size() + mPending.size() < kMaxNameBytes)
            mPendingBytes += byte;
        return;
    case Destination::ColorTable:
    case Destination::ExpandedColorTable:
        if (byte == ';')
            endOfTableEntry();
        return;
    case Destination::Picture:
        // White space between the digits is dropped. Up to two digits over the limit are kept, so
        // that finishPicture() can tell a picture that is too large from one that just fits.
        if (std::isxdigit(static_cast<unsigned char>(byte)) && mPicture.hex.size() < 2 * kMaxPictureBytes + 2)
            mPicture.hex += byte;
        return;
    case Destination::Attachment:
        if (mAttachmentName.size() < kMaxNameBytes)
            mAttachmentName += byte;
        return;
    case Destination::Skip:
        return;
    }
}

// Adds a character that is already Unicode. The bytes waiting before it are decoded first, or they
// would end up behind it.
void RtfReader::textCharacter(QChar character)
{
    if (mStates.empty())
        return;
    const Destination destination = mStates.back().destination;
    if (destination == Destination::FontTable && mPending.size() < kMaxNameBytes) {
        mPending += decode(std::exchange(mPendingBytes, {}));
        mPending += character;
    }
    if (destination != Destination::Text)
        return;
    const bool dropAttachment = std::exchange(mDropAttachmentCharacter, false);
    // The replacement character stands for a picture; a stray one would make an image without a picture.
    if (character == QChar::ObjectReplacementCharacter || (dropAttachment && character == QChar(0x00AC)))
        return;
    mPending += decode(std::exchange(mPendingBytes, {}));
    mPending += character;
}

// Called at a semicolon or at the end of a font group. Entries of both colour tables are stored by
// position, so even an empty one must be added to keep the numbers right.
void RtfReader::endOfTableEntry()
{
    switch (mStates.back().destination) {
    case Destination::FontTable:
        if (mFontNumber >= 0 && mFonts.size() < kMaxTableEntries)
            mFonts.insert(mFontNumber, takePendingText().trimmed());
        // Discards a name that was not stored, so that it does not run into the next one.
        takePendingText();
        mFontNumber = -1;
        return;
    case Destination::ColorTable:
        if (static_cast<int>(mColours.size()) < kMaxTableEntries)
            mColours.push_back(mColourHasValues ? QColor(mColourValues[0], mColourValues[1], mColourValues[2])
                                                : QColor());
        mColourValues.assign(3, 0);
        mColourHasValues = false;
        return;
    case Destination::ExpandedColorTable: {
        // The last value is the opacity, after three components or after a grey.
        double alpha = -1.0;
        // "\c0\c50000" gives 0.5. With another number of values -1 stays, which tableColour()
        // reads as no opacity given.
        if (mColourValues.size() == 4 || mColourValues.size() == 2)
            alpha = mColourValues.back() / 100000.0;
        if (static_cast<int>(mAlphas.size()) < kMaxTableEntries)
            mAlphas.push_back(alpha);
        mColourValues.clear();
        return;
    }
    default:
        return;
    }
}

// Must run before the top state changes, as the format is taken from it at this moment.
void RtfReader::flushText()
{
    // The pending text of a table is the name of its entry, taken at the entry's end.
    if (mStates.empty() || mStates.back().destination != Destination::Text)
        return;
    const QString text = takePendingText();
    if (text.isEmpty())
        return;
    applyParagraphFormat();
    mCursor.insertText(text, characterFormat());
}

// Empties both buffers. The decoded part is the older one, so the remaining bytes go behind it.
QString RtfReader::takePendingText()
{
    QString text = std::exchange(mPending, {});
    text += decode(std::exchange(mPendingBytes, {}));
    return text;
}

// The format in force at the end of a paragraph is applied before the block is split, so empty
// paragraphs get theirs too.
void RtfReader::newParagraph()
{
    flushText();
    applyParagraphFormat();
    mCursor.insertBlock();
}

// Brings the cursor's block in line with the top state; it may run several times for one
// paragraph, and the last call wins.
void RtfReader::applyParagraphFormat()
{
    if (mStates.empty() || !mDocument)
        return;
    const State& state = mStates.back();
    QTextBlockFormat block = mCursor.blockFormat();
    block.setAlignment(state.alignment);
    // Only what the text gives: a paragraph without indents keeps a format without them.
    const auto setIndent = [&block](QTextFormat::Property property, int twips) {
        // A new block inherits the format of the one before, so a zero must be written where the
        // property exists, or the old indent would stay. Twips become points: \li720 is a margin
        // of 36.
        if (twips != 0 || block.hasProperty(property))
            block.setProperty(property, twips / 20.0);
    };
    setIndent(QTextFormat::TextIndent, state.firstIndent);
    setIndent(QTextFormat::BlockLeftMargin, state.leftIndent);
    setIndent(QTextFormat::BlockRightMargin, state.rightIndent);
    if (!state.tabs.isEmpty() || block.hasProperty(QTextFormat::TabPositions))
        block.setTabPositions(state.tabs);
    // Runs before every insertion, so an unchanged format is not set again.
    if (block != mCursor.blockFormat())
        mCursor.setBlockFormat(block);
}

// A picture over the size limit fails the whole read, while one without data, of an unnamed format
// or that cannot be decoded is left out.
bool RtfReader::finishPicture()
{
    if (mPicture.format.isEmpty() || mPicture.hex.isEmpty())
        return true;
    if (mPicture.hex.size() > 2 * kMaxPictureBytes)
        return fail(QStringLiteral("a picture is larger than %1 MB").arg(kMaxPictureBytes / (1024 * 1024)));
    const QImage image = decodeImage(QByteArray::fromHex(mPicture.hex), mPicture.format);
    mPicture.hex.clear();
    // The wanted size is in twips: \picwgoal2880 is 144 points. Zero means that none was given.
    insertImage(image, mPicture.goalWidth / 20.0, mPicture.goalHeight / 20.0);
    return true;
}

void RtfReader::finishAttachment()
{
    // Set before the early return, so the placeholder character vanishes even when the picture is
    // not found.
    mDropAttachmentCharacter = true;
    const QString name = decode(mAttachmentName).trimmed();
    if (!mLoadAttachment || name.isEmpty())
        return;
    // The empty format lets the image reader recognise the type from the content.
    insertImage(decodeImage(mLoadAttachment(name), {}), mPicture.goalWidth / 20.0,
                mPicture.goalHeight / 20.0);
}

QImage RtfReader::decodeImage(const QByteArray& bytes, const QByteArray& format)
{
    if (bytes.isEmpty() || bytes.size() > kMaxPictureBytes)
        return {};
    QBuffer buffer;
    buffer.setData(bytes);
    QImageReader reader(&buffer, format);
    // The size is asked for before the pixels are decoded, so a small file that claims huge
    // dimensions does not take the memory for them. An image whose size cannot be told is refused.
    const QSize size = reader.size();
    if (!size.isValid() || size.width() > kMaxPictureSide || size.height() > kMaxPictureSide)
        return {};
    return reader.read();
}

void RtfReader::insertImage(const QImage& image, double widthPoints, double heightPoints)
{
    // The limit counts inserted pictures only. The top state is the group around the picture, so
    // one inside a header or another skipped group ends here.
    if (image.isNull() || mPictureCount >= kMaxPictures || mStates.empty() ||
        mStates.back().destination == Destination::Skip)
        return;
    // The counter makes the name unique within the document; the image format finds the picture in
    // the document's resources by this name.
    const QString name = QStringLiteral("rtf-picture-%1").arg(++mPictureCount);
    mDocument->addResource(QTextDocument::ImageResource, QUrl(name), image);
    QTextImageFormat format;
    format.setName(name);
    // Without a wanted size each side falls back to the image's own pixels.
    format.setWidth(widthPoints > 0 ? widthPoints : image.width());
    format.setHeight(heightPoints > 0 ? heightPoints : image.height());
    applyParagraphFormat();
    mCursor.insertImage(format);
}

// Builds the format for the next run from the top state, so the stack must not be empty. Absent
// colours set no property, which leaves the choice to whoever draws the text.
QTextCharFormat RtfReader::characterFormat() const
{
    const State& state = mStates.back();
    QTextCharFormat format;
    bool bold = state.bold;
    bool italic = state.italic;
    if (const auto font = mFonts.constFind(state.font); font != mFonts.constEnd() && !font->isEmpty()) {
        const FontName name = splitFontName(*font);
        format.setFontFamilies(QStringList{name.family});
        // Traits in the font's name only add: with "Helvetica-Bold" the text stays bold even after
        // \b0.
        bold = bold || name.bold;
        italic = italic || name.italic;
    }
    format.setFontPointSize(state.halfPoints / 2.0);
    format.setFontWeight(bold ? QFont::Bold : QFont::Normal);
    format.setFontItalic(italic);
    if (state.underline)
        format.setFontUnderline(true);
    if (const QColor colour = tableColour(state.colour); colour.isValid())
        format.setForeground(colour);
    if (state.strokeWidth != 0) {
        format.setProperty(RichTextAttributes::kStrokeWidth, state.strokeWidth / 20.0);
        if (const QColor colour = tableColour(state.strokeColour); colour.isValid())
            format.setProperty(RichTextAttributes::kStrokeColor, colour);
    }
    if (state.shadow) {
        format.setProperty(RichTextAttributes::kShadowOffset,
                           QPointF(state.shadowX / 20.0, state.shadowY / 20.0));
        format.setProperty(RichTextAttributes::kShadowBlur, state.shadowBlur / 20.0);
        if (const QColor colour = tableColour(state.shadowColour); colour.isValid())
            format.setProperty(RichTextAttributes::kShadowColor, colour);
    }
    return format;
}

// An index outside the table gives an invalid colour, like the automatic entry. The opacity table
// may be shorter than the colour table or missing, and then the colour stays opaque.
QColor RtfReader::tableColour(int index) const
{
    if (index < 0 || index >= static_cast<int>(mColours.size()))
        return {};
    QColor colour = mColours[static_cast<size_t>(index)];
    if (colour.isValid() && index < static_cast<int>(mAlphas.size()) &&
        mAlphas[static_cast<size_t>(index)] >= 0)
        colour.setAlphaF(static_cast<float>(mAlphas[static_cast<size_t>(index)]));
    return colour;
}

// Starts a new decoder each time, so bytes of one character must arrive together in one call.
QString RtfReader::decode(const QByteArray& bytes) const
{
    if (bytes.isEmpty())
        return {};
    QStringDecoder decoder(mCodePage.constData());
    // Latin-1 gives every byte a character, so no text is lost where Qt lacks the code page.
    if (!decoder.isValid())
        return QString::fromLatin1(bytes);
    return decoder.decode(bytes);
}

bool RtfReader::fail(const QString& reason)
{
    mError = reason;
    return false;
}
