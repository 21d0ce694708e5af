#include "helper/AuthorizedClientRecord.h"

#include "helper/HelperFileManager.h"
#include "helper/KeptProgramDigest.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <openssl/evp.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace Quillmark {

namespace {

constexpr size_t kMaxRecordSize = 64 * 1024;

// A decimal number of digits only, no sign, no leading blanks, within the limit.
bool parseRecordNumber(const std::string& text, uint64_t limit, uint64_t& value)
{
	if(text.empty() || text.size() > 20)
		return false;
	value = 0;
	for(char c : text)
	{
		if(c < '0' || c > '9')
			return false;
		uint64_t digit = static_cast<uint64_t>(c - '0');
		if(value > (limit - digit) / 10)
			return false;
		value = value * 10 + digit;
	}
	return true;
}

constexpr size_t kHashCheckInterval = 16; // blocks of 64 KiB between two questions: one mebibyte

// The digest library's functions, loaded at the first hash rather than with the program: the
// helper hashes the application only when no kept digest fits it, and loading the library took
// a good part of every helper process's start, which each run of the application waits for.
// It is looked up by the name the linker would have recorded, the way the loader would.
struct DigestFunctions
{
	decltype(&EVP_MD_CTX_new) newContext = nullptr;
	decltype(&EVP_MD_CTX_free) freeContext = nullptr;
	decltype(&EVP_sha256) sha256 = nullptr;
	decltype(&EVP_DigestInit_ex) init = nullptr;
	decltype(&EVP_DigestUpdate) update = nullptr;
	decltype(&EVP_DigestFinal_ex) finish = nullptr;
};

template<typename Function>
bool bind(void* library, const char* name, Function& function)
{
	function = reinterpret_cast<Function>(::dlsym(library, name));
	return function != nullptr;
}

// Null when the library or one of its functions cannot be had.
const DigestFunctions* digestFunctions()
{
	static const DigestFunctions* const loaded = []() -> const DigestFunctions* {
		void* library = ::dlopen(SW_CRYPTO_LIBRARY, RTLD_NOW | RTLD_LOCAL);
		if(!library)
			return nullptr;
		static DigestFunctions functions;
		if(!bind(library, "EVP_MD_CTX_new", functions.newContext) || !bind(library, "EVP_MD_CTX_free", functions.freeContext) ||
		   !bind(library, "EVP_sha256", functions.sha256) || !bind(library, "EVP_DigestInit_ex", functions.init) ||
		   !bind(library, "EVP_DigestUpdate", functions.update) || !bind(library, "EVP_DigestFinal_ex", functions.finish))
			return nullptr;
		return &functions;
	}();
	return loaded;
}

} // namespace

bool AuthorizedClientRecord::hashFile(int fd, std::string& sha256, const std::function<bool()>& keepGoing)
{
	const DigestFunctions* evp = digestFunctions();
	if(!evp)
	{
		errno = ELIBACC;
		return false;
	}
	EVP_MD_CTX* context = evp->newContext();
	if(!context)
		return false;
	bool ok = evp->init(context, evp->sha256(), nullptr) == 1;
	std::vector<unsigned char> buffer(1 << 16);
	off_t offset = 0;
	size_t blocks = 0;
	while(ok)
	{
		if(keepGoing && ++blocks % kHashCheckInterval == 0 && !keepGoing())
		{
			evp->freeContext(context);
			errno = ECANCELED;
			return false;
		}
		ssize_t n = ::pread(fd, buffer.data(), buffer.size(), offset);
		if(n < 0)
		{
			if(errno == EINTR)
				continue;
			ok = false;
			break;
		}
		if(n == 0)
			break;
		ok = evp->update(context, buffer.data(), static_cast<size_t>(n)) == 1;
		offset += n;
	}
	unsigned char digest[EVP_MAX_MD_SIZE];
	unsigned int length = 0;
	if(ok)
		ok = evp->finish(context, digest, &length) == 1;
	evp->freeContext(context);
	if(!ok)
	{
		if(!errno)
			errno = EIO;
		return false;
	}
	static const char kHex[] = "0123456789abcdef";
	sha256.clear();
	for(unsigned int i = 0; i < length; i++)
	{
		sha256.push_back(kHex[digest[i] >> 4]);
		sha256.push_back(kHex[digest[i] & 15]);
	}
	return true;
}

bool AuthorizedClientRecord::read(const std::string& recordFile, AuthorizedClientRecord& record, int& status, struct stat* fileInfo)
{
	record = AuthorizedClientRecord();
	int fd = ::open(recordFile.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
	if(fd < 0)
	{
		status = errno;
		return false;
	}
	struct stat info;
	std::string text;
	status = 0;
	if(::fstat(fd, &info) < 0)
		status = errno;
	else if(!S_ISREG(info.st_mode) || info.st_uid != 0 || (info.st_mode & (S_IWGRP | S_IWOTH)))
		status = EPERM;
	else if(info.st_size < 0 || static_cast<size_t>(info.st_size) > kMaxRecordSize)
		status = EFBIG;
	else
	{
		text.resize(static_cast<size_t>(info.st_size));
		ssize_t n = ::pread(fd, text.data(), text.size(), 0);
		if(n < 0)
			status = errno;
		else
			text.resize(static_cast<size_t>(n));
	}
	::close(fd);
	if(status)
		return false;
	if(fileInfo)
		*fileInfo = info;

	std::string sizeText, groupText;
	size_t position = 0;
	while(position < text.size())
	{
		size_t end = text.find('\n', position);
		if(end == std::string::npos)
			end = text.size();
		std::string line = text.substr(position, end - position);
		position = end + 1;
		if(line.rfind("path ", 0) == 0)
			record.path = line.substr(5);
		else if(line.rfind("sha256 ", 0) == 0)
			record.sha256 = line.substr(7);
		else if(line.rfind("size ", 0) == 0)
			sizeText = line.substr(5);
		else if(line.rfind("group ", 0) == 0)
			groupText = line.substr(6);
	}
	uint64_t group = 0;
	// (gid_t)-1 is no group: it stands for "unchanged" in the calls that take one.
	if(record.path.empty() || record.path.front() != '/' || !KeptProgramDigest::isDigestText(record.sha256) ||
	   !parseRecordNumber(sizeText, UINT64_MAX, record.size) || !parseRecordNumber(groupText, UINT32_MAX - 1, group))
	{
		status = EINVAL;
		return false;
	}
	record.group = static_cast<gid_t>(group);
	return true;
}

std::string AuthorizedClientRecord::text() const
{
	return "path " + path + "\nsha256 " + sha256 + "\nsize " + std::to_string(size) + "\ngroup " + std::to_string(group) + "\n";
}

bool AuthorizedClientRecord::write(const std::string& recordFile, const std::string& programPath, gid_t group, std::string& error)
{
	char resolved[PATH_MAX];
	if(!::realpath(programPath.c_str(), resolved))
	{
		error = programPath + ": " + std::strerror(errno);
		return false;
	}
	std::string path = resolved;
	if(path.find('\n') != std::string::npos)
	{
		error = "the program path holds a line feed";
		return false;
	}
	int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
	if(fd < 0)
	{
		error = path + ": " + std::strerror(errno);
		return false;
	}
	std::string digest;
	struct stat info, after;
	bool hashed = ::fstat(fd, &info) == 0 && hashFile(fd, digest);
	int hashError = errno;
	// The digest is a fact about the file only when it stayed as it was while it was read.
	bool stable = hashed && ::fstat(fd, &after) == 0 && KeptProgramDigest::Identity::of(after) == KeptProgramDigest::Identity::of(info);
	::close(fd);
	if(!hashed)
	{
		error = path + ": " + std::strerror(hashError);
		return false;
	}
	if(group == static_cast<gid_t>(-1))
	{
		error = "no group given";
		return false;
	}
	AuthorizedClientRecord record;
	record.path = path;
	record.sha256 = digest;
	record.size = static_cast<uint64_t>(info.st_size);
	record.group = group;
	size_t written = 0;
	HelperFileResult result = HelperFileManager::replaceFileContent(recordFile, record.text(), written);
	if(!result.ok())
	{
		error = recordFile + ": " + result.description;
		return false;
	}
	// The program was just hashed: the first helper process after the recording need not read it
	// again. Without the kept digest it does, so a failure here changes nothing else.
	std::string keptError;
	if(stable)
		KeptProgramDigest::write(KeptProgramDigest::pathFor(recordFile), KeptProgramDigest::Identity::of(info), digest, keptError);
	return true;
}

} // namespace Quillmark
