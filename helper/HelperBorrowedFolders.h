#pragma once
// The folders that the queued moves of one request name through another process's descriptors
// ("/proc/<pid>/fd/<n>/<name>": the application's gate names every folder it checked so). Such a
// name holds only while that process holds the descriptor: the process may close it or end before
// a queued move runs, and the number then names another folder, or nothing. So each such folder
// is opened when the request comes, and its moves reach it through the helper's own descriptor
// ("/proc/self/fd/<m>/<name>") until they have ended.

#include <cstddef>
#include <map>
#include <mutex>
#include <string>
#include <sys/types.h>
#include <utility>
#include <vector>

namespace Quillmark {

// How many such folders the queued moves of one user may hold at a time, so that no user can
// take the descriptors every other user's moves need.
class HelperFolderBudget
{
public:
	explicit HelperFolderBudget(size_t perUser) : perUser(perUser) {}
	// False when the user holds as many as the budget allows already.
	bool take(uid_t user);
	void give(uid_t user, size_t count);
	size_t bound() const { return perUser; }

private:
	const size_t perUser;
	std::mutex mutex;
	std::map<uid_t, size_t> held;
};

class HelperBorrowedFolders
{
public:
	HelperBorrowedFolders() = default;
	// The folders it holds count against the user's share of the budget.
	HelperBorrowedFolders(HelperFolderBudget& budget, uid_t user) : budget(&budget), user(user) {}
	~HelperBorrowedFolders();
	HelperBorrowedFolders(const HelperBorrowedFolders&) = delete;
	HelperBorrowedFolders& operator=(const HelperBorrowedFolders&) = delete;

	// Turns a path through another process's descriptor into one through the helper's own; any
	// other path stays as it is. False, with errno set, when that folder cannot be opened now, or
	// (overBudget then true) when the user holds all the budget allows.
	bool hold(std::string& path);
	bool overBudget() const { return refused; }

private:
	// The other process's folder ("/proc/<pid>/fd/<n>") and the helper's descriptor of it.
	std::vector<std::pair<std::string, int>> held;
	HelperFolderBudget* budget = nullptr;
	uid_t user = 0;
	bool refused = false;
};

} // namespace Quillmark
