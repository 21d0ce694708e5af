#pragma once
// Where the fixed system locations of the program lie on this machine.

#include <string>

namespace Quillmark::Host {

// The root under which every fixed system location resolves: $SHELFWRIGHT_ROOT, default "/".
std::string pathRoot();
// A fixed system location ("/Library/...", "/var/log/Shelfwright.log") under the path root.
std::string systemPath(const std::string& absolutePath);
// The user's home folder ($HOME); the user domain lies below it.
std::string homeFolder();

// True when the program runs in the kernel's secure mode: started set-user-id or set-group-id
// (the application is installed set-group-id to the helper's group), or given capabilities at
// its start. The loader then ignores the caller's library settings, and the program must not
// load code that another user could have put in place.
bool isSecureExecution();

} // namespace Quillmark::Host
