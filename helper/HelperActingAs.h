#pragma once
// With whose rights the helper's thread acts on the file system. Everywhere but in the folders of
// root's alone in the maker's folders (where root acts on the caller's own items only, see
// HelperFileManager) the helper acts for a caller other than root with that caller's file-system
// identity (user, group and supplementary groups), so that the kernel decides what the caller may
// open, read, make, rename, remove and change, whatever a name leads to by the time the helper
// acts on it; what is made is the caller's by creation.
//
// The identity is the thread's alone: setfsuid and setfsgid act on the calling thread, and the
// supplementary groups are set with the raw system call, which acts on the calling thread too
// (the C library's setgroups sets them for every thread of the process). A new thread inherits
// the identity of the thread that made it, so every thread of the helper starts its work as root
// (actAsRoot), and every change is undone at the end of its scope.

#include <sys/types.h>
#include <vector>

namespace Quillmark {

// Whom the helper acts for: root (the default), or a caller other than root, with the real user
// and group and the supplementary groups of the caller's process. umask is the caller process's
// umask, which narrows the mode of what the helper moves or copies for it, as it narrows the mode
// of every file the caller's own program makes.
struct HelperFileOwner
{
	uid_t user = 0;
	gid_t group = 0;
	std::vector<gid_t> groups;
	mode_t umask = 022;

	bool isRoot() const { return user == 0; }
};

class HelperActingAs
{
public:
	// Acts as the caller from here to the end of the scope, then as before; null, or a caller who
	// is root, acts as root.
	explicit HelperActingAs(const HelperFileOwner* caller);
	~HelperActingAs();
	HelperActingAs(const HelperActingAs&) = delete;
	HelperActingAs& operator=(const HelperActingAs&) = delete;

	// False when the thread could not take the caller's identity: it acts as root then, and must
	// not act for the caller at all.
	bool ok() const { return taken; }

	// Makes the calling thread act as root again, whatever identity it inherited or was left
	// with; called when a thread starts its work. A thread that cannot be root again ends the
	// process: it would act for the next caller with this one's rights.
	static void actAsRoot();
	// The file-system user the calling thread acts as now, as the kernel holds it.
	static uid_t currentUser();

private:
	bool taken = false;
	bool restore = false;
	bool savedCaller = false;
	HelperFileOwner saved;
};

} // namespace Quillmark
