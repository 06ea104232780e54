#include "Platform/Text/VisibleText.h"

namespace {

// Characters that change the direction of what follows or precede without showing: the Arabic letter
// mark, the left-to-right and right-to-left marks, embeddings, overrides and isolates. Joiners are left
// alone, as the writing of several languages needs them.
bool isDirectionControl(char16_t c)
{
    return c == 0x061C || c == 0x200E || c == 0x200F || (c >= 0x202A && c <= 0x202E) ||
           (c >= 0x2066 && c <= 0x2069);
}

bool needsEscape(char16_t c)
{
    return c < 0x20 || (c >= 0x7F && c <= 0x9F) || isDirectionControl(c) || c == 0x2028 || c == 0x2029 ||
           c == 0xFEFF;
}

QString escape(char16_t c)
{
    switch (c) {
    case '\n':
        return QStringLiteral("\\n");
    case '\r':
        return QStringLiteral("\\r");
    case '\t':
        return QStringLiteral("\\t");
    default:
        break;
    }
    if (c < 0x100)
        return QStringLiteral("\\x%1").arg(uint(c), 2, 16, QLatin1Char('0'));
    return QStringLiteral("\\u%1").arg(uint(c), 4, 16, QLatin1Char('0'));
}

QString visible(const QString& text, bool keepLineBreaks)
{
    QString shown;
    shown.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && QChar::isLowSurrogate(text[i + 1].unicode())) {
            shown += text[i];
            shown += text[++i];
        } else if (QChar::isSurrogate(c)) {
            shown += QChar(QChar::ReplacementCharacter);
        } else if (needsEscape(c) && !(keepLineBreaks && c == '\n')) {
            shown += escape(c);
        } else {
            shown += text[i];
        }
    }
    return shown;
}

} // namespace

QString VisibleText::name(const QString& text)
{
    return visible(text, false);
}

QString VisibleText::lines(const QString& text)
{
    return visible(text, true);
}
