// A local user's attack on a caller check made after the connect, for the tests:
//
//   helper_test_attacker TRIES SOCKET APPLICATION
//
// Each try connects to the socket (not closed on exec), forks a child that keeps the socket and
// calls getVersion on it, and then execs the application, so that the application runs at the
// peer's process id when the helper looks. Prints "running" once every try runs the
// application, then "replies N" once every call has a reply or none. A small program of its own,
// so that a hundred tries start quickly.
#define _GNU_SOURCE
#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

static int connectTo(const char* path)
{
	struct sockaddr_un address;
	memset(&address, 0, sizeof(address));
	address.sun_family = AF_UNIX;
	if(strlen(path) >= sizeof(address.sun_path))
		return -1;
	strcpy(address.sun_path, path);
	int fd = socket(AF_UNIX, SOCK_STREAM, 0);
	if(fd >= 0 && connect(fd, (struct sockaddr*)&address, sizeof(address)) < 0)
	{
		close(fd);
		return -1;
	}
	return fd;
}

// The name the process runs under, from /proc/<pid>/stat (readable even where the process
// itself may not be looked into).
static int runsAs(pid_t pid, const char* name)
{
	char path[64], text[512];
	snprintf(path, sizeof(path), "/proc/%d/stat", (int)pid);
	int fd = open(path, O_RDONLY | O_CLOEXEC);
	if(fd < 0)
		return 0;
	ssize_t n = read(fd, text, sizeof(text) - 1);
	close(fd);
	if(n <= 0)
		return 0;
	text[n] = 0;
	char* nameStart = strchr(text, '(');
	char* nameEnd = strrchr(text, ')');
	return nameStart && nameEnd && (size_t)(nameEnd - nameStart - 1) == strlen(name) && strncmp(nameStart + 1, name, strlen(name)) == 0;
}

static void speak(int fd, int verdicts)
{
	const unsigned char getVersion[5] = {1, 0, 0, 0, 5};
	struct timeval limit = {30, 0};
	setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof(limit));
	unsigned char reply[16];
	char verdict = 'N';
	if(write(fd, getVersion, sizeof(getVersion)) == (ssize_t)sizeof(getVersion) && read(fd, reply, 4) == 4)
		verdict = 'R';
	if(write(verdicts, &verdict, 1) != 1)
		_exit(1);
	_exit(0);
}

int main(int argc, char** argv)
{
	if(argc != 4)
		return 2;
	int tries = atoi(argv[1]);
	const char* socketPath = argv[2];
	const char* application = argv[3];
	const char* name = strrchr(application, '/') ? strrchr(application, '/') + 1 : application;
	if(tries <= 0 || tries > 1000)
		return 2;
	// Every process of the tries ends up a child of this one, which reaps them all.
	prctl(PR_SET_CHILD_SUBREAPER, 1);
	int verdicts[2];
	if(pipe2(verdicts, O_CLOEXEC) < 0)
		return 1;
	pid_t* attackers = calloc((size_t)tries, sizeof(pid_t));
	for(int i = 0; i < tries; i++)
	{
		attackers[i] = fork();
		if(attackers[i] == 0)
		{
			int fd = connectTo(socketPath);
			if(fd < 0)
				_exit(1);
			if(fork() == 0)
				speak(fd, verdicts[1]);
			execl(application, application, "60", (char*)0);
			_exit(127);
		}
	}
	close(verdicts[1]);

	struct timespec start, now;
	clock_gettime(CLOCK_MONOTONIC, &start);
	for(int i = 0; i < tries; i++)
		while(!runsAs(attackers[i], name))
		{
			clock_gettime(CLOCK_MONOTONIC, &now);
			if(now.tv_sec - start.tv_sec > 30 || waitpid(attackers[i], NULL, WNOHANG) == attackers[i])
			{
				printf("not running\n");
				return 1;
			}
			usleep(1000);
		}
	printf("running\n");
	fflush(stdout);

	int replies = 0;
	char verdict;
	for(int i = 0; i < tries && read(verdicts[0], &verdict, 1) == 1; i++)
		replies += verdict == 'R';
	printf("replies %d\n", replies);
	fflush(stdout);
	for(int i = 0; i < tries; i++)
		kill(attackers[i], SIGKILL);
	while(waitpid(-1, NULL, 0) > 0 || errno == EINTR)
	{
	}
	free(attackers);
	return 0;
}
