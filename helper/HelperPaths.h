#pragma once
// Where the helper's fixed locations lie on this machine: every one resolves under the path
// root $SHELFWRIGHT_ROOT (default "/"). The helper keeps its own copy of this rule because it
// shares no code with the application.

#include <string>

namespace Quillmark::HelperPaths {

std::string pathRoot();
// A fixed location ("/var/log/...", "/Library/...") under the path root.
std::string systemPath(const std::string& absolutePath);

// The root-owned folder of a service's socket, named after the service, and the socket in it.
std::string socketFolder(const std::string& serviceName);
std::string socketPath(const std::string& serviceName);
// The socket of the helper's own Mach service.
std::string socketPath();
std::string installTimesPath();
std::string clientRecordPath();
// The folder of root's alone beside the installed helper where it records the temporary copies
// it makes, so that a later helper clears only what was recorded.
std::string copyRecordFolder();
// The folder of root's alone beside the installed helper where each helper process keeps its
// queued moves, so that the helper after it answers for them (HelperMoveTable).
std::string moveTableFolder();

} // namespace Quillmark::HelperPaths
