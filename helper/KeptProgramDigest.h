#pragma once
// The SHA-256 of the recorded program, kept on disk from one helper process to the next. The
// launcher starts a new helper for each run of the application (the application stops it at
// its end), so a digest kept in memory alone would be made again for every run.
//
// The file lies beside the record of the application, in the helper's own folder, and holds the
// program file's identity (device, inode, size, modification and change times), the boot it was
// made in and the digest:
//
//     device <n>
//     inode <n>
//     size <bytes>
//     modified <seconds>.<nanoseconds>
//     changed <seconds>.<nanoseconds>
//     boot <the kernel's boot id>
//     sha256 <64 lowercase hexadecimal digits>
//
// Why this is as safe as the digest kept in memory. The kept digest is a fact about the bytes of
// the file with that identity, which root itself found by hashing them while the file's size and
// times stayed as they were, exactly as the helper keeps one in memory; it says nothing about
// which program is admitted, which remains the record's (its path, size and digest are compared
// on every connection as before). The file is believed only when no one but root can have
// written it: a regular file of root's with one link, writable by neither group nor others, in a
// folder that only root can change all the way from "/" (so no one else can have placed,
// replaced or linked it), well-formed as a whole, and naming the very identity the caller's
// program has now. The identity is compared field by field as the one in memory is, so a program
// changed in any way (bytes, owner, mode, times; a new change time follows every change, and a
// replaced file is another inode) is hashed again. The boot id keeps the digest to the boot
// that made it, within which device numbers, inodes and change times mean what they meant to the
// process that hashed the file: a digest in memory never outlives a boot either. Anything else
// is no kept digest, and the program is hashed as it would be without one.
//
// Root writes it: the helper after each hash it makes, and the recording of the application
// (which hashes the program anyway), each whole under a temporary name, synced, then renamed.

#include <ctime>
#include <string>
#include <sys/stat.h>
#include <sys/types.h>

namespace Quillmark {

struct KeptProgramDigest
{
	// The identity of a file as far as its kept digest goes.
	struct Identity
	{
		dev_t device = 0;
		ino_t inode = 0;
		off_t size = -1;
		timespec modified{};
		timespec changed{};

		bool operator==(const Identity& other) const;
		static Identity of(const struct stat& info);
	};

	// Where the digest of the program in the record file is kept: beside the record.
	static std::string pathFor(const std::string& recordFile);

	// The digest kept in the file for exactly this identity. False when there is none that may
	// be believed; reason then tells why, and is empty when the file simply does not exist.
	static bool read(const std::string& file, const Identity& identity, std::string& digest, std::string& reason);

	// The file's text for the identity and digest; empty when the boot id cannot be read.
	static std::string text(const Identity& identity, const std::string& digest);

	// The kernel's id of this boot (a UUID in text), read once; empty when it cannot be read.
	// What a record on disk says holds only within the boot that wrote it.
	static const std::string& bootId();

	// Whether the text is a SHA-256 digest as the record and this file write it: 64 lower-case
	// hexadecimal digits.
	static bool isDigestText(const std::string& text);

	// Replaces the file whole (temporary name, sync, rename), only in a folder that only root
	// can change; false with the reason otherwise.
	static bool write(const std::string& file, const Identity& identity, const std::string& digest, std::string& error);
};

} // namespace Quillmark
