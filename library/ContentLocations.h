#pragma once
// Where the maker's content belongs: the test whether a path lies in one of the maker's folders,
// and whether a library has containers that a move plan places elsewhere.

#include "library/LibraryMover.h"

#include <string>

namespace Quillmark {

class FPath;
class WQDLibrary;

namespace WQD {

// The path is, or lies in, the maker's folder of the user's or of the local Application
// Support.
bool isInVendorFolder(const FPath& path);
// One of the library's containers is a key of the plan.
bool contains(const WQDLibrary& library, const NewLocations& locations);

} // namespace WQD
} // namespace Quillmark
