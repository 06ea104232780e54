// The desktop's recently used list, which any program of the session writes. A list that is read must be
// written back so that it reads again with the same documents, and noting a use must keep it readable: a
// list this program made unreadable would lose every other program's entries at their next write.
#include "FuzzEnvironment.h"
#include "Platform/System/RecentlyUsedList.h"

#include <QTimeZone>

#include <cstdlib>

namespace {

bool sameDocuments(const std::vector<RecentlyUsedList::Document>& a,
                   const std::vector<RecentlyUsedList::Document>& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t index = 0; index < a.size(); ++index)
        if (a[index].path != b[index].path)
            return false;
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzEnvironment::ensure();
    std::optional<RecentlyUsedList> list = RecentlyUsedList::fromXml(
        QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)), nullptr);
    if (!list)
        return 0;
    const QString application = QStringLiteral("gedit");
    const std::optional<RecentlyUsedList> again = RecentlyUsedList::fromXml(list->toXml(), nullptr);
    if (!again || !sameDocuments(again->documentsOf(application), list->documentsOf(application)))
        std::abort();
    list->noteUse(QStringLiteral("/tmp/Walk/Walk.ovx"), QStringLiteral("application/x-orvanti-document"),
                  {QStringLiteral("Orvanti"), QStringLiteral("'orvanti %u'")},
                  QDateTime::fromSecsSinceEpoch(1700000000, Qt::UTC));
    const std::optional<RecentlyUsedList> noted = RecentlyUsedList::fromXml(list->toXml(), nullptr);
    if (!noted || noted->documentsOf(QStringLiteral("Orvanti")).empty())
        std::abort();
    return 0;
}
