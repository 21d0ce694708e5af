#pragma once
// A folder held open by its descriptor, reached one component at a time. A program that writes
// or removes files for a path someone else named works inside such a handle: a folder on the way
// that is swapped for a link after it was opened changes nothing, and a process with rights its
// user lacks (root, or set-user/group-id) follows a link only where nobody but root can have put
// it (the folder that holds the link is root's and no group or other may write it).

#include <string>

namespace Quillmark::Host {

class FolderHandle
{
public:
	FolderHandle() = default;
	~FolderHandle();
	FolderHandle(FolderHandle&& other) noexcept;
	FolderHandle& operator=(FolderHandle&& other) noexcept;
	FolderHandle(const FolderHandle&) = delete;
	FolderHandle& operator=(const FolderHandle&) = delete;

	// Opens the folder at path (relative paths start at the current folder). False with the
	// reason, in words a user can act on, when a component is missing, is no folder, cannot be
	// entered, or is a link this process may not follow.
	bool open(const std::string& path, std::string* reason = nullptr);
	void close();

	int descriptor() const { return handle; }
	explicit operator bool() const { return handle >= 0; }

private:
	int handle = -1;
};

// Splits a path into the folder that holds its last item ("." for a bare name) and that item's
// name. False when the path names no item of its own: empty, "/", or ending in "." or "..".
bool splitItemPath(const std::string& path, std::string& folder, std::string& name);

// Whether the process has rights its user does not: it runs as root or set-user/group-id.
bool runsWithExtraRights();

} // namespace Quillmark::Host
