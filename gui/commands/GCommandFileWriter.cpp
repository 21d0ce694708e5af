#include "gui/commands/GCommandFileWriter.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Quillmark::GCommandFileWriter {

bool replaceFile(const std::string& path, const void* data, size_t size)
{
	if(path.empty())
		return false;
	std::string temporary = path + ".XXXXXX";
	const int descriptor = ::mkstemp(temporary.data());
	if(descriptor < 0)
		return false;
	::fchmod(descriptor, 0644);
	const auto* bytes = static_cast<const char*>(data);
	bool ok = true;
	for(size_t done = 0; ok && done < size;)
	{
		const ssize_t written = ::write(descriptor, bytes + done, size - done);
		ok = written > 0;
		done += ok ? size_t(written) : 0;
	}
	ok = ::fsync(descriptor) == 0 && ok;
	ok = ::close(descriptor) == 0 && ok;
	if(ok && ::rename(temporary.c_str(), path.c_str()) == 0)
		return true;
	::unlink(temporary.c_str());
	return false;
}

} // namespace Quillmark::GCommandFileWriter
