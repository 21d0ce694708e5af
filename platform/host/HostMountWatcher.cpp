/*
 * Reports mounts and unmounts by comparing successive readings of the kernel's mount table.
 * start() takes the first reading and launches a worker, which sleeps in poll until the table
 * changes or the destructor wakes it through an eventfd. The watcher and the worker each hold a
 * reference to the shared state, so it lasts until both have let go.
 */
#include "platform/host/HostMountWatcher.h"

#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <string>
#include <sys/eventfd.h>
#include <unistd.h>

namespace Quillmark::Host {

struct MountWatcher::State
{
	Callback callback;
	int tableFd = -1;
	int wakeFd = -1;
	pthread_t worker{};
	bool running = false;
	std::atomic<bool> stopping{false};
	std::vector<MountEntry> table; // only the worker touches it once it runs

	~State()
	{
		if(tableFd >= 0)
			::close(tableFd);
		if(wakeFd >= 0)
			::close(wakeFd);
	}

	// Reading the table from the start also re-arms the kernel's change flag.
	bool readTable(std::vector<MountEntry>& entries)
	{
		if(::lseek(tableFd, 0, SEEK_SET) < 0)
			return false;
		std::string text;
		char buffer[16 * 1024];
		while(true)
		{
			ssize_t count = ::read(tableFd, buffer, sizeof(buffer));
			if(count < 0)
			{
				if(errno == EINTR)
					continue;
				return false;
			}
			if(count == 0)
				break;
			text.append(buffer, static_cast<size_t>(count));
		}
		entries = parseMountInfo(text);
		return true;
	}

	static void* run(void* argument)
	{
		// The thread takes its own reference and frees the heap copy that carried it, so a
		// callback may destroy the watcher while the state stays alive.
		std::shared_ptr<State> self(*static_cast<std::shared_ptr<State>*>(argument));
		delete static_cast<std::shared_ptr<State>*>(argument);
		while(!self->stopping)
		{
			pollfd fds[2] = {{self->tableFd, POLLPRI, 0}, {self->wakeFd, POLLIN, 0}};
			int ready = ::poll(fds, 2, -1);
			if(self->stopping)
				break;
			if(ready < 0)
			{
				if(errno == EINTR)
					continue;
				break;
			}
			if(fds[1].revents & POLLIN)
			{
				uint64_t count = 0;
				(void)!::read(self->wakeFd, &count, sizeof(count));
			}
			if(!(fds[0].revents & (POLLPRI | POLLERR)))
				continue;
			std::vector<MountEntry> now;
			if(!self->readTable(now))
				break;
			std::vector<MountEntry> mounted, unmounted;
			diffMounts(self->table, now, mounted, unmounted);
			// Stored before the callback runs, so the next comparison starts from this reading.
			self->table = std::move(now);
			if((!mounted.empty() || !unmounted.empty()) && !self->stopping)
				self->callback(mounted, unmounted);
		}
		return nullptr;
	}
};

MountWatcher::MountWatcher(Callback callback) : state(std::make_shared<State>())
{
	state->callback = std::move(callback);
}

MountWatcher::~MountWatcher()
{
	if(!state->running)
		return;
	// Set before the wake-up: a worker woken first could drain the eventfd, see no stop and sleep
	// again, and the join would never end.
	state->stopping = true;
	uint64_t one = 1;
	(void)!::write(state->wakeFd, &one, sizeof(one));
	// A thread cannot join itself, so a watcher destroyed inside its own callback lets the worker
	// go instead.
	if(pthread_equal(pthread_self(), state->worker))
		pthread_detach(state->worker);
	else
		pthread_join(state->worker, nullptr);
}

bool MountWatcher::start()
{
	if(state->running)
		return true;
	if(state->tableFd < 0)
		state->tableFd = ::open("/proc/self/mountinfo", O_RDONLY | O_CLOEXEC);
	if(state->wakeFd < 0)
		state->wakeFd = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
	if(state->tableFd < 0 || state->wakeFd < 0 || !state->readTable(state->table))
		return false;
	auto* argument = new std::shared_ptr<State>(state);
	int error = pthread_create(&state->worker, nullptr, &State::run, argument);
	if(error != 0)
	{
		delete argument;
		// pthread_create returns its error and leaves errno alone, while callers of start() look
		// at errno.
		errno = error;
		return false;
	}
	state->running = true;
	return true;
}

} // namespace Quillmark::Host
