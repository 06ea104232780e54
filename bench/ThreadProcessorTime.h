#pragma once

#include <QDir>
#include <QFile>
#include <QString>

#include <cstdint>
#include <ctime>
#include <unistd.h>

// The processor time the calling thread has used, in nanoseconds: the work a thread does for a frame, which
// the load of a shared machine changes less than the frame's wall time.
inline int64_t threadProcessorNanoseconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return int64_t(now.tv_sec) * 1000000000 + now.tv_nsec;
}

// Milliseconds a frame of `nanoseconds` spent on `frames` frames; 0 before the first frame.
inline double millisecondsPerFrame(int64_t nanoseconds, int frames)
{
    return frames > 0 ? nanoseconds / 1e6 / frames : 0.0;
}

// The processor time all threads of this process have used, in nanoseconds.
inline int64_t processProcessorNanoseconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return int64_t(now.tv_sec) * 1000000000 + now.tv_nsec;
}

// The processor time the software renderer's threads of this process have used, in nanoseconds (to the
// kernel's clock tick): the part of the frames they share out.
inline int64_t rendererThreadsProcessorNanoseconds()
{
    const int64_t nanosecondsPerTick = 1000000000 / sysconf(_SC_CLK_TCK);
    int64_t ticks = 0;
    const QDir tasks(QStringLiteral("/proc/self/task"));
    for (const QString& task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile stat(tasks.filePath(task + QStringLiteral("/stat")));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        const QString line = QString::fromLatin1(stat.readAll());
        // "tid (name) state ...": the name may hold spaces, the fields after it do not.
        const qsizetype nameStart = line.indexOf('(');
        const qsizetype nameEnd = line.lastIndexOf(')');
        if (nameStart < 0 || nameEnd < nameStart ||
            !line.mid(nameStart + 1, nameEnd - nameStart - 1).startsWith("llvmpipe"))
            continue;
        const QStringList fields = line.mid(nameEnd + 2).split(' ');
        // utime and stime, the 14th and 15th fields of the line, the 12th and 13th after the name.
        if (fields.size() > 12)
            ticks += fields[11].toLongLong() + fields[12].toLongLong();
    }
    return ticks * nanosecondsPerTick;
}
