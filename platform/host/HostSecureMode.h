#pragma once
// What the program does about the kernel's secure mode at its very start: the environment that
// would make it read data or code a user put in place is dropped, and the group the program was
// started with can be given up for good (see docs/HOST.md and docs/HELPER.md).

#include <string>
#include <string_view>
#include <vector>

namespace Quillmark::Host {

// The variables secure mode drops: each names data or code that the process or a library it
// uses would read (ICU's data, the C library's locales and converters, GTK's, GIO's and
// fontconfig's modules, themes and settings, the system's data folders).
const std::vector<std::string_view>& unsafeEnvironmentNames();
// In secure mode, removes every variable of unsafeEnvironmentNames from the environment; outside
// it does nothing. Call it before anything else runs.
void dropUnsafeEnvironment();

// Whether the effective or saved group differs from the real one (the program runs
// set-group-id).
bool holdsForeignGroup();
// Makes the real group the effective and saved one too, and checks that it took: false, with
// the reason, when the group could not be given up.
bool dropGroupForGood(std::string& error);

} // namespace Quillmark::Host
