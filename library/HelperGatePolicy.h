#pragma once
// What the gate lets through to the privileged helper (docs/HELPER.md, "The gate"): every call
// the application's operations make, each held to the rights of the process's real user.
// In a folder of root's alone inside the maker's folder of the local domain (content,
// registration folders, the install-times file), where registering is the point, a user may make
// items, read what the user may read, and move out or remove only the user's own items (the
// refusal says whose an item is); anywhere else, a user's folder in the maker's folder included,
// only where the real user could act: read a source, write the folder an item is made in, moved
// out of or removed from. Root may do anything it asks.
//
// Every path of a request must be absolute, each of its components a name (no ".", ".." or empty
// one). The folders a request names are opened here, one component after the other, following a
// link only where it lies in a folder that no user but root can change (the managed folder, where
// every caller makes and removes links through the gate, is not such a folder); the request then
// goes to the helper with every folder named through the gate's own descriptor
// ("/proc/<pid>/fd/<n>/<name>"), so no text reaches the helper that a link made or removed
// afterwards (by a user, or by an earlier item of the same batch) could lead elsewhere: the
// helper acts in the folder that was checked, or nowhere. Missing folders are made one at a time,
// each in the one made before it.

#include "helper/protocol/HelperMessage.h"
#include "library/FailureCause.h"

#include <deque>
#include <string>
#include <vector>

namespace Quillmark::WQD {

class HelperGatePolicy
{
public:
	// The folders held open for one admitted request; closed with it.
	class HeldFolders
	{
	public:
		HeldFolders() = default;
		~HeldFolders();
		HeldFolders(HeldFolders&& other) noexcept;
		HeldFolders& operator=(HeldFolders&& other) noexcept;
		HeldFolders(const HeldFolders&) = delete;
		HeldFolders& operator=(const HeldFolders&) = delete;

		void add(int fd) { descriptors.push_back(fd); }
		bool empty() const { return descriptors.empty(); }

	private:
		std::vector<int> descriptors;
	};

	struct Decision
	{
		bool admitted = false;
		std::string reason;    // why not
		FailureCause cause = FailureCause::kOther;
		HelperRequest request; // what goes to the helper when admitted
		HeldFolders held;      // to be kept until the helper is done with the request
		// createFolder: the folders still to be made, the first of them the one the request
		// names, in the held folder madeIn (madeInText: its path, for the reasons).
		std::deque<std::string> foldersToMake;
		int madeIn = -1;
		std::string madeInText;
	};

	// The managed folder, in whose folders of root's the helper acts for a user on the user's own
	// items: the maker's folder of the local domain below the path root.
	HelperGatePolicy();
	explicit HelperGatePolicy(std::string managedFolder);

	Decision check(const HelperRequest& request) const;
	// Once the helper made the folder an admitted createFolder names, and more are to be made
	// below it: opens the one made (without following a link) and names the next one in it.
	// False, with the decision refused, when what is there now is no folder.
	static bool nextFolder(Decision& decision);

	// Opens the folder at the absolute path (O_PATH), following links only where they lie in a
	// folder root's alone outside the managed folder (its path as the kernel names it). -1 with
	// errno set: ELOOP for a link a user could change, ENOTDIR, ENOENT. With missing set, a path
	// whose end does not exist yet answers its nearest existing folder, and *missing the part
	// below it ("" when the whole path exists).
	static int openFolder(const std::string& path, const std::string& managed, std::string* missing = nullptr);

private:
	std::string managedFolder;
};

} // namespace Quillmark::WQD
