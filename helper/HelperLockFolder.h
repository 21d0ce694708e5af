#pragma once
// The helper's part in the application's locks (docs/HELPER.md, "Runs take turns"). The folder of
// the locks is root's, so no user can put anything at a lock's name; the helper makes it, and each
// admitted user's own folder in it, which holds that user's library locks, when they are missing.
// And it holds each user's moves lock shared while it carries out that user's moves, from when it
// takes a request that moves until the request is answered and every move it queued has ended: a
// run that died with its gate, as a session's end kills both, leaves no moves going on that the
// next run of that user (or root's run of that user's library) would not wait for.

#include <cstddef>
#include <map>
#include <mutex>
#include <sys/types.h>

namespace Quillmark {

class HelperLockFolder
{
public:
	// The process's one, never destroyed: move threads hold and let go of it to the process's end.
	static HelperLockFolder& shared();

	// Makes the folder of the locks (root's, mode 0755) and the user's own folder in it (the
	// user's, mode 0700) where they are missing; what is there already stays as it is. A folder
	// of the locks that is not root's alone is not used, logged once.
	void prepareFor(uid_t user);
	// Holds the user's moves lock once more; the lock is let go when every hold is.
	void hold(uid_t user);
	void release(uid_t user);

private:
	// The folder of the locks, made when missing; -1 (logged once) when it is not root's alone.
	int openFolder();

	std::mutex mutex;
	struct Held
	{
		size_t count = 0;
		int fd = -1;
	};
	std::map<uid_t, Held> held;
	bool refusalLogged = false;
};

} // namespace Quillmark
