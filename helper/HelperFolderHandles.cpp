#include "helper/HelperFolderHandles.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace Quillmark {

namespace {

// A batch holds at most a few hundred items; a batch that names more folders than this closes
// the ones it holds and starts again, so that it cannot run the helper out of descriptors.
constexpr size_t kMaxHeldFolders = 32;

} // namespace

HelperFolderHandles::~HelperFolderHandles()
{
	forget();
}

int HelperFolderHandles::split(const std::string& path, std::string& folder, std::string& name)
{
	std::string trimmed = path;
	while(trimmed.size() > 1 && trimmed.back() == '/')
		trimmed.pop_back();
	size_t slash = trimmed.rfind('/');
	folder = slash == std::string::npos ? "." : slash == 0 ? "/" : trimmed.substr(0, slash);
	name = slash == std::string::npos ? trimmed : trimmed.substr(slash + 1);
	if(name.empty())
		return ENOENT;
	if(name == "." || name == ".." || name == "/")
		return EINVAL;
	return 0;
}

int HelperFolderHandles::parentOf(const std::string& path, int& folder, std::string& name)
{
	std::string folderPath;
	int error = split(path, folderPath, name);
	if(error)
		return error;
	for(const Held& entry : held)
		if(entry.path == folderPath)
		{
			folder = entry.fd;
			return 0;
		}
	int fd = ::open(folderPath.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
	if(fd < 0)
		return errno;
	if(held.size() >= kMaxHeldFolders)
		forget();
	Held entry;
	entry.path = std::move(folderPath);
	entry.fd = fd;
	held.push_back(std::move(entry));
	folder = fd;
	return 0;
}

int HelperFolderHandles::statusOf(int folder, struct stat& info)
{
	for(Held& entry : held)
		if(entry.fd == folder)
		{
			if(!entry.statusKnown)
			{
				if(::fstat(folder, &entry.status) < 0)
					return errno;
				entry.statusKnown = true;
			}
			info = entry.status;
			return 0;
		}
	return ::fstat(folder, &info) < 0 ? errno : 0;
}

void HelperFolderHandles::forget()
{
	forgotten++;
	for(const Held& entry : held)
		::close(entry.fd);
	held.clear();
}

} // namespace Quillmark
