// A library the tests preload into the application: when the loader runs it, it leaves a mark
// in the file that SHELFWRIGHT_PRELOAD_MARK names, as a user's injected code would act.
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

__attribute__((constructor)) static void markThatThePreloadRan(void)
{
	const char* mark = getenv("SHELFWRIGHT_PRELOAD_MARK");
	if(!mark)
		return;
	int fd = open(mark, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666);
	if(fd >= 0)
	{
		(void)!write(fd, "ran\n", 4);
		close(fd);
	}
}
