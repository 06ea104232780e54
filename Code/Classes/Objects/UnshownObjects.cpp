#include "Objects/UnshownObjects.h"

namespace {
// Bounded: a damaged document may hold thousands of such objects, and the report lists only the first ones.
constexpr qsizetype kMaxLines = 1000;

QStringList& lines()
{
    static QStringList noted;
    return noted;
}
} // namespace

void UnshownObjects::note(const QString& spriteName, const QString& reason)
{
    if (lines().size() < kMaxLines)
        lines().push_back(QStringLiteral("\u201c%1\u201d: %2").arg(spriteName, reason));
}

QStringList UnshownObjects::take()
{
    QStringList taken;
    taken.swap(lines());
    return taken;
}
