#include "Platform/System/SystemMemory.h"

#include <QFile>

#include <algorithm>

namespace {

// The value of a "Name:   1234 kB" line of the kernel's memory report, in bytes.
std::optional<std::uint64_t> reportedBytes(const QByteArray& report, const QByteArray& name)
{
    const qsizetype at = report.indexOf("\n" + name + ":");
    if (at < 0)
        return std::nullopt;
    const qsizetype start = at + name.size() + 2;
    const qsizetype end = report.indexOf('\n', start);
    const QByteArray field = report.mid(start, end < 0 ? -1 : end - start).trimmed();
    if (!field.endsWith(" kB"))
        return std::nullopt;
    bool ok = false;
    const qulonglong kilobytes = field.chopped(3).trimmed().toULongLong(&ok);
    if (!ok || kilobytes > (UINT64_MAX >> 10))
        return std::nullopt;
    return std::uint64_t(kilobytes) << 10;
}

} // namespace

std::optional<std::uint64_t> SystemMemory::available()
{
    QFile file(QStringLiteral("/proc/meminfo"));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // A small report, read whole; the leading newline lets every line be found alike.
    const QByteArray report = "\n" + file.read(64 * 1024);
    const std::optional<std::uint64_t> memory = reportedBytes(report, "MemAvailable");
    if (!memory)
        return std::nullopt;
    const std::uint64_t swap = reportedBytes(report, "SwapFree").value_or(0);
    return *memory + std::min(swap, UINT64_MAX - *memory);
}
