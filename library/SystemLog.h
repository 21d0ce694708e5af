#pragma once
// The system log of the helper's installation and lifetime messages: each message goes to the
// program's standard error and to syslog.

namespace Quillmark::WQD {

void systemLog(const char* format, ...) __attribute__((format(printf, 1, 2)));

} // namespace Quillmark::WQD
