/*
 * Turns a file identity, the boot id and a digest into a small text record, and gives the digest
 * back only when a record on disk matches the identity asked for. Writing and reading build the
 * identity lines with the same function, so a match is a plain text comparison and no field is
 * parsed back into a number. Reading checks the open file first, then its folders, then the form
 * of the text, and last its content; writing checks the folders before it replaces the file.
 */
#include "helper/KeptProgramDigest.h"

#include "helper/HelperFileManager.h"
#include "helper/HelperProtectedPath.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace Quillmark {

namespace {

// Checked before the buffer is sized, so an oversized file costs no memory.
constexpr size_t kMaxKeptSize = 1024;
// The order is the one in which identityLines() and text() write the lines; a key added or moved
// here must change there too, or every record is refused.
constexpr const char* kKeys[] = {"device", "inode", "size", "modified", "changed", "boot", "sha256"};

bool sameTime(const timespec& a, const timespec& b)
{
	return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

std::string timeText(const timespec& time)
{
	char text[48];
	// Nanoseconds are padded to nine digits, so 5 s and 42 ns give "5.000000042" and equal times
	// always give equal text.
	std::snprintf(text, sizeof(text), "%lld.%09ld", static_cast<long long>(time.tv_sec), static_cast<long>(time.tv_nsec));
	return text;
}

// Every line before the digest's, for the identity in this boot.
std::string identityLines(const KeptProgramDigest::Identity& identity, const std::string& boot)
{
	return "device " + std::to_string(static_cast<unsigned long long>(identity.device)) + "\ninode " +
	       std::to_string(static_cast<unsigned long long>(identity.inode)) + "\nsize " +
	       std::to_string(static_cast<long long>(identity.size)) + "\nmodified " + timeText(identity.modified) + "\nchanged " +
	       timeText(identity.changed) + "\nboot " + boot + "\n";
}

// The lines the file must have, each "<key> <value>" with a line feed, in order, and a digest.
bool wellFormed(const std::string& text)
{
	size_t position = 0;
	std::string value;
	for(const char* key : kKeys)
	{
		size_t end = text.find('\n', position);
		if(end == std::string::npos)
			return false;
		size_t keyLength = std::strlen(key);
		// The value needs at least one character: "boot " alone is 5 long, which is not more than
		// the key's 4 plus 1, and is refused.
		if(end - position <= keyLength + 1 || text.compare(position, keyLength, key) != 0 || text[position + keyLength] != ' ')
			return false;
		value = text.substr(position + keyLength + 1, end - position - keyLength - 1);
		position = end + 1;
	}
	// The loop leaves the last key's value, the digest, in value; text after its line feed makes
	// the record malformed.
	return position == text.size() && KeptProgramDigest::isDigestText(value);
}

std::string folderOf(const std::string& file)
{
	// "/a" gives "/" and "a" gives ".", which the folder check then refuses because it is not
	// absolute.
	size_t slash = file.rfind('/');
	if(slash == std::string::npos)
		return ".";
	return slash == 0 ? "/" : file.substr(0, slash);
}

} // namespace

const std::string& KeptProgramDigest::bootId()
{
	// Initialised once per process, so a failure is kept as well: from then on no record is
	// believed or written.
	static const std::string id = [] {
		std::string text;
		int fd = ::open("/proc/sys/kernel/random/boot_id", O_RDONLY | O_CLOEXEC);
		if(fd < 0)
			return text;
		char buffer[64];
		ssize_t n;
		do
			n = ::read(fd, buffer, sizeof(buffer));
		while(n < 0 && errno == EINTR);
		::close(fd);
		if(n <= 0)
			return text;
		text.assign(buffer, static_cast<size_t>(n));
		if(!text.empty() && text.back() == '\n')
			text.pop_back();
		if(text.size() != 36)
			return std::string();
		for(char c : text)
			if(!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || c == '-'))
				return std::string();
		return text;
	}();
	return id;
}

bool KeptProgramDigest::Identity::operator==(const Identity& other) const
{
	return device == other.device && inode == other.inode && size == other.size && sameTime(modified, other.modified) &&
	       sameTime(changed, other.changed);
}

KeptProgramDigest::Identity KeptProgramDigest::Identity::of(const struct stat& info)
{
	Identity identity;
	identity.device = info.st_dev;
	identity.inode = info.st_ino;
	identity.size = info.st_size;
	identity.modified = info.st_mtim;
	identity.changed = info.st_ctim;
	return identity;
}

bool KeptProgramDigest::isDigestText(const std::string& text)
{
	if(text.size() != 64)
		return false;
	for(char c : text)
		if(!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')))
			return false;
	return true;
}

std::string KeptProgramDigest::pathFor(const std::string& recordFile)
{
	return recordFile + "-digest";
}

bool KeptProgramDigest::read(const std::string& file, const Identity& identity, std::string& digest, std::string& reason)
{
	reason.clear();
	// A link as the last component is not followed, and opening a FIFO does not block; the file's
	// type is checked only afterwards, on the descriptor.
	int fd = ::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
	if(fd < 0)
	{
		if(errno != ENOENT)
			reason = std::string("it cannot be opened: ") + std::strerror(errno);
		return false;
	}
	struct stat info;
	std::string text;
	// Asked of the descriptor, so the checks apply to the very file that is read below, even if
	// the name is replaced meanwhile.
	if(::fstat(fd, &info) < 0)
		reason = std::string("its status cannot be read: ") + std::strerror(errno);
	else if(!S_ISREG(info.st_mode) || info.st_uid != 0 || info.st_nlink != 1 || (info.st_mode & (S_IWGRP | S_IWOTH)))
		reason = "it is not a regular file of root's alone with one link";
	else if(info.st_size < 0 || static_cast<size_t>(info.st_size) > kMaxKeptSize)
		reason = "it is malformed";
	else
	{
		text.resize(static_cast<size_t>(info.st_size));
		ssize_t n;
		do
			n = ::pread(fd, text.data(), text.size(), 0);
		while(n < 0 && errno == EINTR);
		if(n < 0)
			reason = std::string("it cannot be read: ") + std::strerror(errno);
		else
			text.resize(static_cast<size_t>(n));
	}
	::close(fd);
	if(!reason.empty())
		return false;
	// No one but root can have put the file there, or change it, only when the same holds for
	// its folder and every folder above it.
	if(!HelperProtectedPath::isProtectedWay(folderOf(file)))
	{
		reason = "its folder, or one on the way from /, is not root's alone";
		return false;
	}
	if(!wellFormed(text))
	{
		reason = "it is malformed";
		return false;
	}
	const std::string& boot = KeptProgramDigest::bootId();
	std::string expected = identityLines(identity, boot);
	// The 7 is the length of "sha256 ", followed by 64 digits and 1 line feed. The exact size
	// keeps the substr below within the text.
	if(boot.empty() || text.compare(0, expected.size(), expected) != 0 || text.size() != expected.size() + 7 + 64 + 1)
	{
		reason = "it is for another file, state or boot";
		return false;
	}
	// The caller's digest is touched only here, so it keeps its old value on every failure.
	digest = text.substr(expected.size() + 7, 64);
	return true;
}

std::string KeptProgramDigest::text(const Identity& identity, const std::string& digest)
{
	const std::string& boot = KeptProgramDigest::bootId();
	if(boot.empty() || !isDigestText(digest))
		return std::string();
	return identityLines(identity, boot) + "sha256 " + digest + "\n";
}

bool KeptProgramDigest::write(const std::string& file, const Identity& identity, const std::string& digest, std::string& error)
{
	// A file that would not be believed is not written either.
	if(!HelperProtectedPath::isProtectedWay(folderOf(file)))
	{
		error = "its folder, or one on the way from /, is not root's alone";
		return false;
	}
	std::string content = text(identity, digest);
	if(content.empty())
	{
		error = "the boot id cannot be read";
		return false;
	}
	size_t written = 0;
	HelperFileResult result = HelperFileManager::replaceFileContent(file, content, written);
	if(!result.ok())
	{
		error = result.description;
		return false;
	}
	return true;
}

} // namespace Quillmark
