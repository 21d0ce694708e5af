/* The yardstick of the whole-program benchmarks: the least a reader of the maker's containers
 * does, in C with nothing beyond the C library. It walks the maker's content folders under
 * SHELFWRIGHT_ROOT and HOME with nftw, without following links and from within each folder it
 * walks (a file is opened by its name, not by its whole path, as a reader of the folder would),
 * and opens each regular file with the container extension, reads its header and closes it;
 * with a path given it then writes the list of an empty tree there as the program writes one:
 * into a temporary file beside it, renamed over it. It prints how many containers it read, so
 * that the benchmark can tell a walk that found nothing from a fast one. */
#define _XOPEN_SOURCE 700
#include <fcntl.h>
#include <ftw.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

static long long read_containers;

static int visit(const char* path, const struct stat* info, int kind, struct FTW* where)
{
	(void)info;
	const char* name = path + where->base;
	const size_t length = strlen(name);
	if(kind != FTW_F || length < 9 || strcmp(name + length - 9, ".kpxsound") != 0)
		return 0;
	const int file = open(name, O_RDONLY | O_CLOEXEC);
	if(file < 0)
		return 0;
	char header[25];
	if(pread(file, header, sizeof header, 0) == (ssize_t)sizeof header && memcmp(header, "Quillmark Resource File", 23) == 0)
		read_containers++;
	close(file);
	return 0;
}

int main(int argc, char** argv)
{
	const char* bases[] = {getenv("SHELFWRIGHT_ROOT"), getenv("HOME")};
	char folder[4096];
	for(int i = 0; i < 2; i++)
		if(bases[i] && *bases[i] &&
		   snprintf(folder, sizeof folder, "%s/Library/Application Support/Quillmark/Rodarid", bases[i]) < (int)sizeof folder)
			nftw(folder, visit, 64, FTW_PHYS | FTW_CHDIR);
	if(argc > 1)
	{
		static const char list[] = "{\n\t\"vendors\" :\n\t[\n\t]\n}";
		char beside[4096];
		if(snprintf(beside, sizeof beside, "%s.writing", argv[1]) >= (int)sizeof beside)
			return 1;
		const int file = open(beside, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
		if(file < 0)
			return 1;
		const int written = write(file, list, sizeof list - 1) == (ssize_t)(sizeof list - 1);
		if(close(file) != 0 || !written || rename(beside, argv[1]) != 0)
			return 1;
	}
	printf("%lld\n", read_containers);
	fflush(stdout);
	return 0;
}
