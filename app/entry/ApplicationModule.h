#pragma once
// The program's windows, dialogs, platforms and application object lie in its application
// module, "libshelfwright-app.so" beside the program, which the program loads only for a run
// that needs more than its lists: a list-only run (app/entry/ListOnlyRun.h) maps none of it.

namespace Quillmark::WQD {

// The module's entry, which runs the whole life of the application (app/AppMain.h).
constexpr const char* kApplicationModuleEntry = "shelfwrightRunApplication";
constexpr const char* kApplicationModuleName = "libshelfwright-app.so";

// Loads the module beside the running program and runs the application: its exit status. A
// module that cannot be loaded (missing, or one that users other than root can change while the
// program runs in secure mode) is said on standard error and in the log, and ends the run with
// status 1.
int runApplicationModule();

} // namespace Quillmark::WQD
