#include "gui/app/ReplaceFile.h"

#include "archive/Leftovers.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <unistd.h>

namespace Quillmark::ReplaceFile {

namespace ReplaceFileDetail {

// Short and of its own, so that a target whose name is as long as a name may be still gets a
// temporary beside it.
constexpr const char* kPrefix = ".saving.";
constexpr const char* kSuffix = ".tmp";

} // namespace ReplaceFileDetail

bool write(const std::string& target, const void* data, size_t size)
{
	using namespace ReplaceFileDetail;
	if(target.empty() || (size && !data))
		return false;
	const std::filesystem::path folder = std::filesystem::path(target).parent_path();
	// A temporary that a killed process left behind goes with the next save of the same file.
	Leftovers::removeStale(folder.string(), kPrefix, kSuffix);
	const std::string temporary = (folder / Leftovers::nameFor(kPrefix, kSuffix)).string();
	const int handle = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
	if(handle < 0)
		return false;
	const auto* bytes = static_cast<const char*>(data);
	size_t left = size;
	bool ok = true;
	while(ok && left > 0)
	{
		const ssize_t count = ::write(handle, bytes, left);
		if(count < 0 && errno == EINTR)
			continue;
		if(count <= 0)
			ok = false;
		else
		{
			bytes += count;
			left -= size_t(count);
		}
	}
	ok = ok && ::fsync(handle) == 0;
	ok = ::close(handle) == 0 && ok;
	ok = ok && std::rename(temporary.c_str(), target.c_str()) == 0;
	if(!ok)
		::unlink(temporary.c_str());
	return ok;
}

} // namespace Quillmark::ReplaceFile
