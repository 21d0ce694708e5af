#include "platform/host/HostFileIO.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

namespace Quillmark::Host {

bool dropFileCache(int fd)
{
	return posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED) == 0;
}

int64_t reserveFileSpace(int fd, int64_t length)
{
	struct stat info;
	if(length <= 0 || fstat(fd, &info) != 0)
		return 0;
	// Keeping the size means the reserved tail stays invisible until it is written.
	if(fallocate(fd, FALLOC_FL_KEEP_SIZE, info.st_size, length) != 0)
		return 0;
	return length;
}

int32_t volumeBlockSize(int fd)
{
	struct statfs info;
	if(fstatfs(fd, &info) != 0 || info.f_bsize <= 0 || info.f_bsize > (1 << 30))
		return 0;
	return int32_t(info.f_bsize);
}

} // namespace Quillmark::Host
