#pragma once
// The real paths of the folders that one walk resolved. A walk follows its links into a few
// folders only (a registration folder's links point into their libraries' folders): resolving
// each such folder once, and a link's final target by its name in it, spares the look at every
// component of every target. It lives for one walk, so that a folder moved or re-linked meanwhile
// is seen anew by the next.

#include <string>
#include <unordered_map>

namespace Quillmark::WQD {

class ResolvedFolders
{
public:
	// The folder's real path as getRealPath gives it; empty when it cannot be resolved. The
	// answer, an empty one too, holds for the rest of the walk.
	const std::string& realFolder(const std::string& folder);

private:
	std::unordered_map<std::string, std::string> known;
};

} // namespace Quillmark::WQD
