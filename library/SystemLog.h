#pragma once
// The system log of the helper's installation and lifetime messages: each failure goes to the
// program's standard error and to syslog; a note of what went as planned to syslog only, since
// standard error holds what failed and why.

namespace Quillmark::WQD {

void systemLog(const char* format, ...) __attribute__((format(printf, 1, 2)));
void systemNote(const char* format, ...) __attribute__((format(printf, 1, 2)));

} // namespace Quillmark::WQD
