#pragma once
// Where the fixed system locations of the program lie on this machine.

#include <string>

namespace Quillmark::Host {

// The root under which every fixed system location resolves: $SHELFWRIGHT_ROOT, default "/".
std::string pathRoot();
// A fixed system location ("/Library/...", "/tmp/Shelfwright.log") under the path root.
std::string systemPath(const std::string& absolutePath);
// The user's home folder ($HOME); the user domain lies below it.
std::string homeFolder();

} // namespace Quillmark::Host
