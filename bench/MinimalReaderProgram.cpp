// The scan's yardstick: the least a reader of the same containers does, as a program of its
// own. It walks the maker's content folders under SHELFWRIGHT_ROOT and HOME, and opens each
// file with the container extension, reads its header and closes it; it prints how many it read
// as soon as it is done, so that the benchmark can tell a reader that found nothing from a fast one.
// Given a path, it also makes a file there: the least a list-only run of an empty tree writes.
#include "bench/ContainerWalk.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <string>
#include <unistd.h>

int main(int argc, char** argv)
{
	const char* root = std::getenv("SHELFWRIGHT_ROOT");
	const char* home = std::getenv("HOME");
	long long read = 0;
	for(const char* base : {root, home})
		if(base && *base)
			Quillmark::Bench::readContainersBelow(std::string(base) + "/Library/Application Support/Quillmark/Rodarid",
			                                      [&read](const std::string&) { read++; });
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
