#pragma once
// The folders that hold the items of one batch, each opened once. Every item of a library's
// batch lies in one of a few folders; opening the folder of each item anew cost the helper an
// open, a close and a walk of the path per item. A folder is opened exactly as a single call
// opens it (resolved once, as the client named it) and from then on every item of the batch
// in it is reached through that descriptor, so the batch's items see one folder even if a
// component of its path is swapped meanwhile.

#include <string>
#include <sys/stat.h>
#include <vector>

namespace Quillmark {

class HelperFolderHandles
{
public:
	HelperFolderHandles() = default;
	~HelperFolderHandles();
	HelperFolderHandles(const HelperFolderHandles&) = delete;
	HelperFolderHandles& operator=(const HelperFolderHandles&) = delete;

	// Splits the path into the folder that holds its last component and that component's name
	// (trailing slashes ignored). Answers 0, ENOENT for an empty name or EINVAL for ".", ".."
	// or "/".
	static int split(const std::string& path, std::string& folder, std::string& name);

	// The open folder that holds the path's last component, with that component's name; the
	// descriptor stays owned here. Answers 0 or an errno value.
	int parentOf(const std::string& path, int& folder, std::string& name);
	// The folder's own status (its device above all), looked at once.
	int statusOf(int folder, struct stat& info);
	// Closes every folder: after an item of the batch that was a folder moved or went, a folder
	// below it must be looked up by its path again.
	void forget();
	// Counts the calls of forget() (also those parentOf makes when it holds too many folders):
	// a descriptor parentOf gave stays valid while this stays the same.
	unsigned generation() const { return forgotten; }

private:
	struct Held
	{
		std::string path;
		int fd = -1;
		bool statusKnown = false;
		struct stat status;
	};
	std::vector<Held> held;
	unsigned forgotten = 0;
};

} // namespace Quillmark
