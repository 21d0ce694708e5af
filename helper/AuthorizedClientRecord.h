#pragma once
// The record, written at installation, of the one application program the helper serves:
// its absolute path and the SHA-256 of its bytes. The record is a root-owned text file that
// only root may change:
//
//     path /absolute/path/of/the/application/program
//     sha256 <64 lowercase hexadecimal digits>

#include <string>

namespace Quillmark {

struct AuthorizedClientRecord
{
	std::string path;
	std::string sha256; // lowercase hexadecimal

	// Reads and checks the record file; on failure status holds an errno value (EPERM for a
	// file that is not root's alone, EINVAL for a malformed one).
	static bool read(const std::string& recordFile, AuthorizedClientRecord& record, int& status);
	// Records the program at the path (made absolute) with its current hash, replacing the
	// record file whole.
	static bool write(const std::string& recordFile, const std::string& programPath, std::string& error);
	// The record file's text.
	std::string text() const;
	// The SHA-256 of everything the descriptor holds, read from its start.
	static bool hashFile(int fd, std::string& sha256);
};

} // namespace Quillmark
