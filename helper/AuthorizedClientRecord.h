#pragma once
// The record, written at installation, of the one application program the helper serves:
// its absolute path, the SHA-256 of its bytes, its size, and the group the program runs with
// (installed set-group-id to that group; see docs/HELPER.md). The record is a root-owned text
// file that only root may change:
//
//     path /absolute/path/of/the/application/program
//     sha256 <64 lowercase hexadecimal digits>
//     size <bytes>
//     group <numeric group id>

#include <cstdint>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <sys/types.h>

namespace Quillmark {

struct AuthorizedClientRecord
{
	std::string path;
	std::string sha256; // lowercase hexadecimal
	uint64_t size = 0;
	gid_t group = 0;

	// Reads and checks the record file; on failure status holds an errno value (EPERM for a
	// file that is not root's alone, EINVAL for a malformed one). fileInfo, when given, receives
	// the status of the file that was read.
	static bool read(const std::string& recordFile, AuthorizedClientRecord& record, int& status, struct stat* fileInfo = nullptr);
	// Records the program at the path (made absolute) with its current hash and size and the
	// group it runs with, replacing the record file whole.
	static bool write(const std::string& recordFile, const std::string& programPath, gid_t group, std::string& error);
	// The record file's text.
	std::string text() const;
	// The SHA-256 of everything the descriptor holds, read from its start. keepGoing, when set,
	// is asked after every mebibyte; false stops the hash (ECANCELED).
	static bool hashFile(int fd, std::string& sha256, const std::function<bool()>& keepGoing = {});
};

} // namespace Quillmark
