#pragma once
// The least a reader of the maker's containers does, shared by the plain programs the
// benchmarks measure against: it walks a folder and the folders below it and opens each file
// with the container extension, reads its header and closes it. Plain POSIX, nothing of the
// project's own, so that the yardstick stays the least.

#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <string>
#include <unistd.h>

namespace Quillmark::Bench {

// Calls found(path) for each container below the folder whose header is the resource file's.
template<class Found>
void readContainersBelow(const std::string& folder, Found&& found)
{
	DIR* listing = ::opendir(folder.c_str());
	if(!listing)
		return;
	while(dirent* item = ::readdir(listing))
	{
		const char* name = item->d_name;
		if(name[0] == '.' && (!name[1] || (name[1] == '.' && !name[2])))
			continue;
		const std::string path = folder + "/" + name;
		if(item->d_type == DT_DIR)
		{
			readContainersBelow(path, found);
			continue;
		}
		const size_t length = std::strlen(name);
		if(item->d_type != DT_REG || length < 9 || std::strcmp(name + length - 9, ".kpxsound") != 0)
			continue;
		const int file = ::openat(::dirfd(listing), name, O_RDONLY | O_CLOEXEC);
		if(file < 0)
			continue;
		char header[25];
		if(::pread(file, header, sizeof(header), 0) == ssize_t(sizeof(header)) && std::memcmp(header, "Quillmark Resource File", 23) == 0)
			found(path);
		::close(file);
	}
	::closedir(listing);
}

} // namespace Quillmark::Bench
