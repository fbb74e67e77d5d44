/*
 * Reads the kernel's own record of a process's peak memory from its /proc entry, and resets that
 * record through clear_refs.
 */
#include "bench/PeakMemory.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <malloc.h>

namespace bench {

long PeakResidentKilobytes(long long process) {
    QFile status(process ? QString("/proc/%1/status").arg(process) : QString("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly | QIODevice::Text))
        return -1;
    // A line such as "VmHWM: 1234 kB" loses its first 6 characters and the space around the rest,
    // and the part before the next blank, 1234, is returned.
    for (QByteArray line = status.readLine(); !line.isEmpty(); line = status.readLine()) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    }
    return -1;
}

void ResetPeakResident() {
    malloc_trim(0);
    QFile clear("/proc/self/clear_refs");
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}

} // namespace bench
