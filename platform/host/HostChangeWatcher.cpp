#include "platform/host/HostChangeWatcher.h"

#include "platform/host/HostClock.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <dirent.h>
#include <map>
#include <mutex>
#include <poll.h>
#include <pthread.h>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>
#include <unordered_map>

namespace Quillmark::Host {

namespace {

std::atomic<uint64_t> lastEventId{0};

constexpr uint32_t kFolderMask = IN_CREATE | IN_DELETE | IN_MODIFY | IN_CLOSE_WRITE | IN_ATTRIB | IN_MOVED_FROM |
                                 IN_MOVED_TO | IN_DELETE_SELF | IN_MOVE_SELF;

bool isBelow(const std::string& folder, const std::string& path)
{
	if(folder == "/")
		return !path.empty() && path[0] == '/';
	return path.compare(0, folder.size(), folder) == 0 && (path.size() == folder.size() || path[folder.size()] == '/');
}

std::string normalisedRoot(std::string root)
{
	while(root.size() > 1 && root.back() == '/')
		root.pop_back();
	return root;
}

int64_t nowMilliseconds()
{
	return static_cast<int64_t>(monotonicMilliseconds());
}

std::string joined(const std::string& folder, const char* name)
{
	return folder == "/" ? folder + name : folder + "/" + name;
}

} // namespace

struct ChangeWatcher::State
{
	// One raw record of the batch being gathered.
	struct Record
	{
		std::string path;
		uint32_t flags = 0;
		uint32_t cookie = 0;
		bool movedFrom = false;
		bool movedTo = false;
		int partner = -1; // index of the other half of a paired rename
	};

	Callback callback;
	int64_t latency = 1000;
	int inotifyFd = -1;
	int wakeFd = -1;
	pthread_t worker{};
	bool running = false;
	std::atomic<bool> stopping{false};

	mutable std::mutex lock; // guards everything below
	std::vector<std::string> roots;
	std::map<int, std::string> pathOfWatch;
	std::vector<Record> pending;
	std::unordered_map<std::string, size_t> latestOfPath;
	int64_t deadline = 0;

	~State()
	{
		if(inotifyFd >= 0)
			::close(inotifyFd);
		if(wakeFd >= 0)
			::close(wakeFd);
	}

	void wake()
	{
		uint64_t one = 1;
		if(wakeFd >= 0)
			(void)!::write(wakeFd, &one, sizeof(one));
	}

	void record(const std::string& path, uint32_t flags, uint32_t cookie = 0, bool from = false, bool to = false)
	{
		if(pending.empty())
			deadline = nowMilliseconds() + latency;
		// Events of one path merge into its latest record unless that record is half of a rename
		// pair, and the halves of a rename never merge into an earlier record (except a move
		// away of an item that appeared within the batch).
		auto latest = latestOfPath.find(path);
		if(!to && latest != latestOfPath.end())
		{
			Record& earlier = pending[latest->second];
			if(earlier.partner < 0 && !earlier.movedFrom && !earlier.movedTo)
			{
				earlier.flags |= flags;
				if(from)
				{
					earlier.movedFrom = true;
					earlier.cookie = cookie;
				}
				return;
			}
		}
		Record entry;
		entry.path = path;
		entry.flags = flags;
		entry.cookie = cookie;
		entry.movedFrom = from;
		entry.movedTo = to;
		if(to && cookie)
		{
			for(size_t i = 0; i < pending.size(); ++i)
				if(pending[i].movedFrom && pending[i].partner < 0 && pending[i].cookie == cookie)
				{
					entry.partner = static_cast<int>(i);
					pending[i].partner = static_cast<int>(pending.size());
					break;
				}
		}
		latestOfPath[path] = pending.size();
		pending.push_back(std::move(entry));
	}

	// Drops the watches of a folder and everything below it. With keepRoots, folders that also
	// lie below another watched root stay watched (a root was removed, the folders are still there).
	void forgetWatchesBelow(const std::string& folder, bool keepRoots = false)
	{
		for(auto it = pathOfWatch.begin(); it != pathOfWatch.end();)
		{
			bool drop = isBelow(folder, it->second);
			if(drop && keepRoots)
				for(const std::string& root : roots)
					if(isBelow(root, it->second))
						drop = false;
			if(drop)
			{
				::inotify_rm_watch(inotifyFd, it->first);
				it = pathOfWatch.erase(it);
			}
			else
				++it;
		}
	}

	void renameWatchesBelow(const std::string& from, const std::string& to)
	{
		for(auto& entry : pathOfWatch)
			if(isBelow(from, entry.second))
				entry.second = to + entry.second.substr(from.size());
	}

	// Watches a folder and everything below it; with reportContents each item found is recorded
	// as created (items made before the watch existed would otherwise go unseen).
	void watchTree(const std::string& top, bool isRoot, bool reportContents)
	{
		std::vector<std::string> folders{top};
		while(!folders.empty())
		{
			std::string folder = std::move(folders.back());
			folders.pop_back();
			uint32_t mask = kFolderMask;
			if(!(isRoot && folder == top))
				mask |= IN_ONLYDIR | IN_DONT_FOLLOW;
			int watch = ::inotify_add_watch(inotifyFd, folder.c_str(), mask);
			if(watch < 0)
				continue;
			// The same folder reached twice (a bind mount of an ancestor) is not descended again.
			if(pathOfWatch.count(watch))
				continue;
			pathOfWatch[watch] = folder;
			DIR* listing = ::opendir(folder.c_str());
			if(!listing)
				continue;
			while(dirent* item = ::readdir(listing))
			{
				if(item->d_name[0] == '.' && (!item->d_name[1] || (item->d_name[1] == '.' && !item->d_name[2])))
					continue;
				std::string path = joined(folder, item->d_name);
				unsigned char type = item->d_type;
				if(type == DT_UNKNOWN)
				{
					struct stat info;
					if(::lstat(path.c_str(), &info) == 0)
						type = S_ISDIR(info.st_mode) ? DT_DIR : S_ISLNK(info.st_mode) ? DT_LNK : DT_REG;
				}
				if(reportContents)
					record(path, ChangeFlags::kItemCreated |
					                 (type == DT_DIR   ? ChangeFlags::kItemIsDir
					                  : type == DT_LNK ? ChangeFlags::kItemIsSymlink
					                                   : ChangeFlags::kItemIsFile));
				if(type == DT_DIR)
					folders.push_back(std::move(path));
			}
			::closedir(listing);
		}
	}

	bool isRootPath(const std::string& path) const
	{
		for(const std::string& root : roots)
			if(root == path)
				return true;
		return false;
	}

	void handle(const inotify_event& event)
	{
		if(event.mask & IN_Q_OVERFLOW)
		{
			for(const std::string& root : roots)
			{
				record(root, ChangeFlags::kMustScanSubDirs);
				watchTree(root, true, false); // picks up folders whose creation was lost
			}
			return;
		}
		auto found = pathOfWatch.find(event.wd);
		if(found == pathOfWatch.end())
			return;
		const std::string folder = found->second;
		if(event.mask & IN_IGNORED)
		{
			pathOfWatch.erase(found);
			return;
		}
		const bool named = event.len > 0 && event.name[0];
		const std::string path = named ? joined(folder, event.name) : folder;
		uint32_t kind = (event.mask & IN_ISDIR) ? ChangeFlags::kItemIsDir : ChangeFlags::kItemIsFile;
		if(!named && !(event.mask & IN_ISDIR))
		{
			struct stat info;
			if(::lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode))
				kind = ChangeFlags::kItemIsDir;
		}
		if(event.mask & IN_UNMOUNT)
		{
			record(folder, ChangeFlags::kUnmount);
			return;
		}
		if(event.mask & (IN_DELETE_SELF | IN_MOVE_SELF))
		{
			// The parent folder's watch reports the item itself, except for a root.
			if(isRootPath(folder))
			{
				record(folder, ((event.mask & IN_DELETE_SELF) ? ChangeFlags::kItemRemoved : ChangeFlags::kItemRenamed) | kind);
				if(event.mask & IN_MOVE_SELF)
					forgetWatchesBelow(folder);
			}
			return;
		}
		if(event.mask & IN_CREATE)
		{
			if(!(event.mask & IN_ISDIR))
			{
				struct stat info;
				if(::lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode))
					kind = ChangeFlags::kItemIsSymlink;
			}
			record(path, ChangeFlags::kItemCreated | kind);
			if(event.mask & IN_ISDIR)
				watchTree(path, false, true);
		}
		if(event.mask & IN_DELETE)
			record(path, ChangeFlags::kItemRemoved | kind);
		if(event.mask & (IN_MODIFY | IN_CLOSE_WRITE))
			record(path, ChangeFlags::kItemModified | kind);
		if(event.mask & IN_ATTRIB)
			record(path, ChangeFlags::kItemInodeMetaMod | kind);
		if(event.mask & IN_MOVED_FROM)
			record(path, ChangeFlags::kItemRenamed | kind, event.cookie, true, false);
		if(event.mask & IN_MOVED_TO)
		{
			record(path, ChangeFlags::kItemRenamed | kind, event.cookie, false, true);
			if(event.mask & IN_ISDIR)
			{
				const Record& to = pending.back();
				if(to.partner >= 0)
					renameWatchesBelow(pending[static_cast<size_t>(to.partner)].path, path);
				else
					watchTree(path, false, false);
			}
		}
	}

	// The gathered batch in delivery order. The halves of a rename stay together with
	// consecutive ids; other events are two apart, so that only real pairs look like one.
	std::vector<ChangeEvent> takeBatch()
	{
		std::vector<ChangeEvent> batch;
		std::vector<bool> done(pending.size(), false);
		uint64_t next = lastEventId.fetch_add(3 * pending.size() + 2);
		for(size_t i = 0; i < pending.size(); ++i)
		{
			if(done[i])
				continue;
			Record& entry = pending[i];
			next += 2;
			batch.push_back({entry.path, entry.flags, next});
			done[i] = true;
			if(entry.movedFrom && entry.partner >= 0)
			{
				Record& to = pending[static_cast<size_t>(entry.partner)];
				batch.push_back({to.path, to.flags, ++next});
				done[static_cast<size_t>(entry.partner)] = true;
			}
			else if(entry.movedFrom && (entry.flags & ChangeFlags::kItemIsDir))
				forgetWatchesBelow(entry.path); // moved away from everything watched
		}
		pending.clear();
		latestOfPath.clear();
		return batch;
	}

	static void* run(void* argument)
	{
		// The worker keeps the state alive for as long as it runs.
		std::shared_ptr<State> self(*static_cast<std::shared_ptr<State>*>(argument));
		delete static_cast<std::shared_ptr<State>*>(argument);
		alignas(inotify_event) char buffer[64 * 1024];
		while(!self->stopping)
		{
			int timeout = -1;
			{
				std::lock_guard<std::mutex> guard(self->lock);
				if(!self->pending.empty())
				{
					int64_t left = self->deadline - nowMilliseconds();
					timeout = left > 0 ? static_cast<int>(left) : 0;
				}
			}
			pollfd fds[2] = {{self->inotifyFd, POLLIN, 0}, {self->wakeFd, POLLIN, 0}};
			int ready = ::poll(fds, 2, timeout);
			if(self->stopping)
				break;
			if(ready < 0 && errno != EINTR)
				break;
			if(ready > 0 && (fds[1].revents & POLLIN))
			{
				uint64_t count = 0;
				(void)!::read(self->wakeFd, &count, sizeof(count));
			}
			std::vector<ChangeEvent> batch;
			{
				std::lock_guard<std::mutex> guard(self->lock);
				if(ready > 0 && (fds[0].revents & POLLIN))
				{
					ssize_t length = ::read(self->inotifyFd, buffer, sizeof(buffer));
					for(ssize_t offset = 0; length > 0 && offset + static_cast<ssize_t>(sizeof(inotify_event)) <= length;)
					{
						const auto* event = reinterpret_cast<const inotify_event*>(buffer + offset);
						self->handle(*event);
						offset += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
					}
				}
				if(!self->pending.empty() && nowMilliseconds() >= self->deadline)
					batch = self->takeBatch();
			}
			if(!batch.empty() && !self->stopping)
				self->callback(batch);
		}
		return nullptr;
	}
};

ChangeWatcher::ChangeWatcher(Callback callback, int64_t latencyMilliseconds) : state(std::make_shared<State>())
{
	state->callback = std::move(callback);
	state->latency = latencyMilliseconds < 0 ? 0 : latencyMilliseconds;
}

ChangeWatcher::~ChangeWatcher()
{
	if(!state->running)
		return;
	state->stopping = true;
	state->wake();
	if(pthread_equal(pthread_self(), state->worker))
		pthread_detach(state->worker);
	else
		pthread_join(state->worker, nullptr);
}

void ChangeWatcher::stopWithoutWaiting()
{
	if(!state->running)
		return;
	state->stopping = true;
	state->wake();
	pthread_detach(state->worker);
	state->running = false;
}

bool ChangeWatcher::start()
{
	if(state->running)
		return true;
	if(state->inotifyFd < 0)
		state->inotifyFd = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
	if(state->wakeFd < 0)
		state->wakeFd = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
	if(state->inotifyFd < 0 || state->wakeFd < 0)
		return false;
	auto* argument = new std::shared_ptr<State>(state);
	int error = pthread_create(&state->worker, nullptr, &State::run, argument);
	if(error != 0)
	{
		delete argument;
		errno = error;
		return false;
	}
	state->running = true;
	return true;
}

void ChangeWatcher::setRoots(const std::vector<std::string>& newRoots)
{
	std::vector<std::string> wanted;
	for(const std::string& root : newRoots)
		if(!root.empty())
			wanted.push_back(normalisedRoot(root));
	std::lock_guard<std::mutex> guard(state->lock);
	if(state->inotifyFd < 0)
	{
		state->roots = wanted;
		return;
	}
	std::vector<std::string> old = state->roots;
	state->roots = wanted;
	for(const std::string& root : old)
		if(std::find(wanted.begin(), wanted.end(), root) == wanted.end())
			state->forgetWatchesBelow(root, true);
	for(const std::string& root : wanted)
		if(std::find(old.begin(), old.end(), root) == old.end())
			state->watchTree(root, true, false);
	state->wake();
}

uint64_t ChangeWatcher::latestEventId()
{
	return lastEventId;
}

size_t ChangeWatcher::watchCount() const
{
	std::lock_guard<std::mutex> guard(state->lock);
	return state->pathOfWatch.size();
}

} // namespace Quillmark::Host
