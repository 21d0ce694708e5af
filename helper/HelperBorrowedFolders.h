#pragma once
// The folders that the queued moves of one request name through another process's descriptors
// ("/proc/<pid>/fd/<n>/<name>": the application's gate names every folder it checked so). Such a
// name holds only while that process holds the descriptor: the process may close it or end before
// a queued move runs, and the number then names another folder, or nothing. So each such folder
// is opened when the request comes, and its moves reach it through the helper's own descriptor
// ("/proc/self/fd/<m>/<name>") until they have ended.

#include <string>
#include <utility>
#include <vector>

namespace Quillmark {

class HelperBorrowedFolders
{
public:
	HelperBorrowedFolders() = default;
	~HelperBorrowedFolders();
	HelperBorrowedFolders(const HelperBorrowedFolders&) = delete;
	HelperBorrowedFolders& operator=(const HelperBorrowedFolders&) = delete;

	// Turns a path through another process's descriptor into one through the helper's own; any
	// other path stays as it is. False, with errno set, when that folder cannot be opened now.
	bool hold(std::string& path);

private:
	// The other process's folder ("/proc/<pid>/fd/<n>") and the helper's descriptor of it.
	std::vector<std::pair<std::string, int>> held;
};

} // namespace Quillmark
