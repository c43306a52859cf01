#pragma once

#include <QtGlobal>

namespace tandrel {

// A figure of a process's /proc/<pid>/status in KiB ("VmRSS:", "VmHWM:"), or -1 where there is
// no such file or field. pid 0 is this process.
qint64 processStatusKib(const char* field, qint64 pid = 0);

}  // namespace tandrel
