#pragma once
// Whether only root can change what a path leads to. The helper and its launcher run as root and
// start, install or trust programs and files by path: each of them, and every folder on the way
// to it from "/", must belong to root and be writable by neither group nor others, or a user
// could swap in a file of their own. The application applies the same rule to the code it loads
// in secure mode; the helper keeps its own copy of it because it shares no code with the
// application.

#include <string>

namespace Quillmark::HelperProtectedPath {

// Every folder on the way from "/", every link on the way and what it leads to, the item
// itself and everything below it are root's, and neither group nor others may write any of
// them. Links met anywhere are checked the same way.
bool isProtectedFromUsers(const std::string& path);

// The way alone: every component from "/" down to the path (links resolved and checked) is
// root's and writable by neither group nor others; what lies below the path is not looked at.
// When missingAllowed is set, the walk ends with success at the first component that does not
// exist: root makes the rest, and no user can place anything there in the meantime.
bool isProtectedWay(const std::string& path, bool missingAllowed = false);

} // namespace Quillmark::HelperProtectedPath
