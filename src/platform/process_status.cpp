/*
 * Finds the first line of a Linux process status file that starts with the given field, colon
 * included, and parses the number after it: "VmRSS:   1234 kB" gives 1234 for "VmRSS:".
 */
#include "platform/process_status.h"

#include <QFile>

namespace tandrel {

qint64 processStatusKib(const char* field, qint64 pid) {
    QFile status(pid > 0 ? QStringLiteral("/proc/%1/status").arg(pid)
                         : QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) {
        return -1;
    }
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(field)) {
            bool number = false;
            const qint64 kib = line.mid(qstrlen(field)).trimmed().split(' ').value(0).toLongLong(&number);
            return number ? kib : -1;
        }
    }
    return -1;
}

}  // namespace tandrel
