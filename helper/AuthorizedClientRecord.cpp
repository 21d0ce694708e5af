#include "helper/AuthorizedClientRecord.h"

#include "helper/HelperFileManager.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <openssl/evp.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace Quillmark {

namespace {

constexpr size_t kMaxRecordSize = 64 * 1024;

bool isHexDigest(const std::string& text)
{
	if(text.size() != 64)
		return false;
	for(char c : text)
		if(!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')))
			return false;
	return true;
}

} // namespace

bool AuthorizedClientRecord::hashFile(int fd, std::string& sha256)
{
	EVP_MD_CTX* context = EVP_MD_CTX_new();
	if(!context)
		return false;
	bool ok = EVP_DigestInit_ex(context, EVP_sha256(), nullptr) == 1;
	std::vector<unsigned char> buffer(1 << 16);
	off_t offset = 0;
	while(ok)
	{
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
		ok = EVP_DigestUpdate(context, buffer.data(), static_cast<size_t>(n)) == 1;
		offset += n;
	}
	unsigned char digest[EVP_MAX_MD_SIZE];
	unsigned int length = 0;
	if(ok)
		ok = EVP_DigestFinal_ex(context, digest, &length) == 1;
	EVP_MD_CTX_free(context);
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

bool AuthorizedClientRecord::read(const std::string& recordFile, AuthorizedClientRecord& record, int& status)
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
	}
	if(record.path.empty() || record.path.front() != '/' || !isHexDigest(record.sha256))
	{
		status = EINVAL;
		return false;
	}
	return true;
}

std::string AuthorizedClientRecord::text() const
{
	return "path " + path + "\nsha256 " + sha256 + "\n";
}

bool AuthorizedClientRecord::write(const std::string& recordFile, const std::string& programPath, std::string& error)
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
	bool hashed = hashFile(fd, digest);
	int hashError = errno;
	::close(fd);
	if(!hashed)
	{
		error = path + ": " + std::strerror(hashError);
		return false;
	}
	size_t written = 0;
	AuthorizedClientRecord record{path, digest};
	HelperFileResult result = HelperFileManager::replaceFileContent(recordFile, record.text(), written);
	if(!result.ok())
	{
		error = recordFile + ": " + result.description;
		return false;
	}
	return true;
}

} // namespace Quillmark
