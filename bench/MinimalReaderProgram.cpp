// The scan's yardstick: the least a reader of the same containers does, as a program of its
// own. It walks the maker's content folders under SHELFWRIGHT_ROOT and HOME, and opens each
// file with the container extension, reads its header and closes it; it prints how many it read
// as soon as it is done, so that the benchmark can tell a reader that found nothing from a fast one.
// Given a path, it also makes a file there: the least a list-only run of an empty tree writes.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <string>
#include <unistd.h>

namespace {

long long readBelow(const std::string& folder)
{
	DIR* listing = ::opendir(folder.c_str());
	if(!listing)
		return 0;
	long long read = 0;
	while(dirent* item = ::readdir(listing))
	{
		const char* name = item->d_name;
		if(name[0] == '.' && (!name[1] || (name[1] == '.' && !name[2])))
			continue;
		const std::string path = folder + "/" + name;
		if(item->d_type == DT_DIR)
		{
			read += readBelow(path);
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
			read++;
		::close(file);
	}
	::closedir(listing);
	return read;
}

} // namespace

int main(int argc, char** argv)
{
	const char* root = std::getenv("SHELFWRIGHT_ROOT");
	const char* home = std::getenv("HOME");
	long long read = 0;
	for(const char* base : {root, home})
		if(base && *base)
			read += readBelow(std::string(base) + "/Library/Application Support/Quillmark/Rodarid");
	if(argc > 1)
	{
		const int list = ::open(argv[1], O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
		if(list < 0 || ::close(list) != 0)
			return 1;
	}
	std::printf("%lld\n", read);
	std::fflush(stdout);
	return 0;
}
