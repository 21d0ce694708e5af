/*
 * Turns the host's raw change events into batches of changes for a monitor's listeners. Watched
 * paths are counted, and when the set of paths changes, rebuild points the running watcher at the
 * new set, or starts or stops one. The watcher's callback takes the process mutex and runs
 * deliverLocked, which settles contradictory flags, joins rename and clone pairs and sends the
 * batch through the internal listener to the registered ones. A stopped watcher is let go only
 * after the block that locks the mutex, since its thread may be waiting for that mutex.
 */
#include "files/fs/NativeMonitor.h"

#include "files/fs/FilesystemBase.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>

namespace Quillmark::FS::Detail {

namespace {

namespace Flags = Host::ChangeFlags;
constexpr uint32 kItemCloned = 0x400000;
constexpr uint32 kModifiedFlags = Flags::kItemInodeMetaMod | Flags::kItemModified | Flags::kItemXattrMod;

// Set while this thread delivers a batch: it holds the process mutex already.
thread_local bool insideDelivery = false;

// The first pass fills the stack buffer and also yields the full length; longer text takes a
// second pass into a string of the right size. A formatting error gives an empty text.
Core::String formatted(const char* format, va_list arguments)
{
	// vsnprintf uses up the list it is given, so the first pass gets a copy and the original is
	// left for the second.
	va_list copy;
	va_copy(copy, arguments);
	char small[512];
	int length = std::vsnprintf(small, sizeof(small), format, copy);
	va_end(copy);
	if(length < 0)
		return Core::String();
	// The length leaves out the terminator: 511 characters fit the buffer, while 512 need the
	// second pass, which gets 513 bytes and is cut back to 512.
	if(static_cast<size_t>(length) < sizeof(small))
		return Core::String(small, static_cast<size_t>(length));
	Core::String text(static_cast<size_t>(length) + 1, '\0');
	std::vsnprintf(text.data(), text.size(), format, arguments);
	text.resize(static_cast<size_t>(length));
	return text;
}

void writeTo(ILogSink* sink, const char* format, ...)
{
	if(!sink)
		return;
	va_list arguments;
	va_start(arguments, format);
	Core::String text = formatted(format, arguments);
	va_end(arguments);
	sink->writeLine(0, text.c_str());
}

// One event may carry several flags and the first match wins: created with modified gives
// Modified, created with renamed gives Moved. deliverLocked strips flags beforehand where this
// order would hide a creation.
ChangeKind classify(uint32 flags)
{
	if(flags & Flags::kItemRemoved)
		return ChangeKind::Removed;
	if(flags & kModifiedFlags)
		return ChangeKind::Modified;
	if(flags & Flags::kItemRenamed)
		return ChangeKind::Moved;
	if(flags & Flags::kItemCreated)
		return ChangeKind::Added;
	if(flags & kItemCloned)
		return ChangeKind::Cloned;
	return ChangeKind::Other;
}

// Held by a running watcher's callback; cleared (under the process mutex) when its stream stops,
// so that a batch already on its way finds no one to deliver to.
struct StreamToken
{
	std::atomic<NativeMonitor*> client{nullptr};
};

// Ends a watcher whose token was cleared. Waiting for its thread is safe only when this thread
// holds no lock that thread may wait for: inside a delivery the process mutex is held.
void letGo(std::unique_ptr<Host::ChangeWatcher> watcher)
{
	if(watcher && insideDelivery)
		watcher->stopWithoutWaiting();
	watcher.reset();
}

} // namespace

class NativeMonitor::EventStream
{
public:
	// Only the monitor's address is kept here: its listener set is declared after the stream and
	// is not constructed yet.
	EventStream(const FilesystemBase& filesystem, NativeMonitor& monitor)
	    : filesystem(filesystem),
	      internalListener(std::make_unique<GenericChangeListener<Forwarder>>(Forwarder{&monitor})),
	      queueLabel("com.quillmark.monitor"),
	      owner(monitor)
	{
	}
	~EventStream() { setSink(nullptr); }

	// Holds one reference to the current sink; null gives it up.
	void setSink(ILogSink* newSink)
	{
		if(newSink == sink)
			return;
		if(newSink)
			newSink->retain();
		if(sink)
			sink->release();
		sink = newSink;
	}

	// Under the process mutex. The watcher, if any, is handed back to be let go outside it.
	std::unique_ptr<Host::ChangeWatcher> stop()
	{
		writeTo(sink, "FSEvent: EventStream::stop\n");
		// A batch that gets the mutex after this finds a null client and returns. That works even
		// when the monitor is gone by then, because the callback shares ownership of the token.
		if(token)
		{
			token->client = nullptr;
			token.reset();
		}
		return std::move(watcher);
	}

	void start(const std::vector<std::string>& paths)
	{
		// Each watcher gets its own token, so clearing the token of a stopped one cannot silence
		// its successor.
		auto newToken = std::make_shared<StreamToken>();
		newToken->client = &owner;
		auto newWatcher = std::make_unique<Host::ChangeWatcher>(
		    [newToken](const std::vector<Host::ChangeEvent>& events)
		    {
			    std::lock_guard<std::mutex> guard(processMutex());
			    NativeMonitor* monitor = newToken->client;
			    if(!monitor)
				    return;
			    // While this is set, stop, isRunning and the destructor skip locking: this thread
			    // owns the mutex, and a std::mutex cannot be locked twice by one thread.
			    insideDelivery = true;
			    monitor->deliverLocked(events);
			    insideDelivery = false;
		    },
		    kLatencyMilliseconds);
		// Token and watcher are stored only after a successful start; on failure both stay null
		// and isRunning gives false.
		if(!newWatcher->start())
		{
			writeTo(sink, "FSEvent: Unable to create FSEventStream!\n");
			return;
		}
		newWatcher->setRoots(paths);
		token = std::move(newToken);
		watcher = std::move(newWatcher);
	}

	struct Forwarder
	{
		NativeMonitor* monitor;
		void operator()(const ChangeBatch& batch) const
		{
			// A copy: the set must not be walked while a listener runs.
			std::vector<IChangeListener*> listeners(monitor->listeners.begin(), monitor->listeners.end());
			for(IChangeListener* listener : listeners)
				listener->onChanges(batch);
		}
	};

	const FilesystemBase& filesystem;
	std::unique_ptr<IChangeListener> internalListener;
	Core::String queueLabel;
	std::unique_ptr<Host::ChangeWatcher> watcher;
	std::shared_ptr<StreamToken> token;
	ILogSink* sink = nullptr;
	NativeMonitor& owner;
};

std::mutex& NativeMonitor::processMutex()
{
	static std::mutex mutex;
	return mutex;
}

NativeMonitor::NativeMonitor(const FilesystemBase& filesystem) : stream(std::make_unique<EventStream>(filesystem, *this)) {}

NativeMonitor::~NativeMonitor()
{
	if(!listeners.empty())
		log("FSEvent: Monitor: there are still registered listeners!\n");
	// The stream has its own reference to its sink, so the stop below can still write to it.
	setLogger(nullptr);
	std::unique_ptr<Host::ChangeWatcher> old;
	{
		std::unique_lock<std::mutex> guard(processMutex(), std::defer_lock);
		if(!insideDelivery)
			guard.lock();
		watched.clear();
		listeners.clear();
		old = stream->stop();
	}
	letGo(std::move(old));
	stream.reset();
}

void NativeMonitor::log(const char* format, ...) const
{
	// Held through writeLine, so that setLogger on another thread cannot release the sink in the
	// middle of a line.
	std::lock_guard<std::mutex> guard(sinkLock);
	if(!logSink)
		return;
	va_list arguments;
	va_start(arguments, format);
	Core::String text = formatted(format, arguments);
	va_end(arguments);
	logSink->writeLine(0, text.c_str());
}

void NativeMonitor::setLogger(ILogSink* sink)
{
	std::lock_guard<std::mutex> guard(sinkLock);
	if(sink == logSink)
		return;
	if(sink)
		sink->retain();
	if(logSink)
		logSink->release();
	logSink = sink;
}

// Path counts and listeners are kept. The next change to the set of paths starts a new watcher if
// any path remains.
void NativeMonitor::stop()
{
	std::unique_ptr<Host::ChangeWatcher> old;
	{
		std::unique_lock<std::mutex> guard(processMutex(), std::defer_lock);
		if(!insideDelivery)
			guard.lock();
		old = stream->stop();
	}
	letGo(std::move(old));
}

bool NativeMonitor::isRunning() const
{
	std::unique_lock<std::mutex> guard(processMutex(), std::defer_lock);
	if(!insideDelivery)
		guard.lock();
	return stream->watcher != nullptr;
}

bool NativeMonitor::watch(const Core::String& path)
{
	log("FSEvent: NativeMonitor::watch: %s\n", path.c_str());
	return watch(PathList{path});
}

bool NativeMonitor::unwatch(const Core::String& path)
{
	log("FSEvent: NativeMonitor::unwatch: %s\n", path.c_str());
	return unwatch(PathList{path});
}

bool NativeMonitor::watch(const PathList& paths)
{
	for(size_t i = 0; i < paths.size(); ++i)
		log("FSEvent: NativeMonitor::watch PathList (%d): %s\n", static_cast<int>(i), paths[i].c_str());
	std::unique_ptr<Host::ChangeWatcher> old;
	{
		std::lock_guard<std::mutex> guard(processMutex());
		bool added = false;
		// Only the first count of a path changes the set: a second watch of the same folder raises
		// its count to 2 and needs no rebuild.
		for(const Core::String& path : paths)
			if(++watched[path] == 1)
				added = true;
		if(added)
			old = rebuild();
	}
	return true; // the replaced watcher, if any, ends here: never while the mutex is held
}

bool NativeMonitor::unwatch(const PathList& paths)
{
	for(size_t i = 0; i < paths.size(); ++i)
		log("FSEvent: NativeMonitor::unwatch PathList (%d): %s\n", static_cast<int>(i), paths[i].c_str());
	std::unique_ptr<Host::ChangeWatcher> old;
	{
		std::lock_guard<std::mutex> guard(processMutex());
		bool removed = false;
		for(const Core::String& path : paths)
		{
			// Paths that are not watched are passed over. A count of 2 drops to 1 and the path
			// stays; a count of 1 removes the entry, so the map holds no count below 1.
			auto found = watched.find(path);
			if(found == watched.end())
				continue;
			if(found->second >= 2)
				--found->second;
			else
			{
				watched.erase(found);
				removed = true;
			}
		}
		if(removed)
			old = rebuild();
	}
	return true;
}

void NativeMonitor::addListener(IChangeListener* listener)
{
	std::lock_guard<std::mutex> guard(processMutex());
	if(listener)
		listeners.insert(listener);
}

// Batches are delivered under the same mutex, so once this returns no call from this monitor into
// the listener is still running.
void NativeMonitor::removeListener(IChangeListener* listener)
{
	std::lock_guard<std::mutex> guard(processMutex());
	listeners.erase(listener);
}

// Called with the process mutex held. Returns the stopped watcher, or null, for the caller to
// destroy after unlocking.
std::unique_ptr<Host::ChangeWatcher> NativeMonitor::rebuild()
{
	std::vector<std::string> paths;
	for(const auto& entry : watched)
		paths.push_back(entry.first);
	{
		// The lock order is process mutex first, then sinkLock; log takes only sinkLock and is
		// called before the process mutex is locked.
		std::lock_guard<std::mutex> guard(sinkLock);
		stream->setSink(logSink);
	}
	// The running watcher takes the new set over, so nothing between the two sets is lost.
	if(stream->watcher && !paths.empty())
	{
		writeTo(stream->sink, "FSEvent: EventStream::stop\n");
		stream->watcher->setRoots(paths);
		return nullptr;
	}
	std::unique_ptr<Host::ChangeWatcher> old = stream->stop();
	if(!paths.empty())
		stream->start(paths);
	return old;
}

void NativeMonitor::deliver(const std::vector<Host::ChangeEvent>& events)
{
	// The same steps as the watcher's callback, so the calling thread must not hold the process
	// mutex.
	std::lock_guard<std::mutex> guard(processMutex());
	insideDelivery = true;
	deliverLocked(events);
	insideDelivery = false;
}

void NativeMonitor::deliverLocked(const std::vector<Host::ChangeEvent>& events)
{
	ChangeBatch batch{stream->filesystem, {}, std::chrono::system_clock::now()};
	ILogSink* sink = stream->sink;
	auto exists = [&](const std::string& path)
	{
		Result<bool> result = stream->filesystem.exists(Core::Path(path));
		return result && *result;
	};
	auto logEvent = [&](size_t index, const Host::ChangeEvent& event, ChangeKind kind)
	{
		writeTo(sink, "FSEvent %d: %s | %s   --->   %s\n", static_cast<int>(index), event.path.c_str(),
		        flagNames(event.flags).c_str(), changeKindName(kind));
	};

	const size_t count = events.size();
	for(size_t i = 0; i < count;)
	{
		const Host::ChangeEvent& event = events[i];
		uint32 fixed = event.flags;
		// Flags of one path merge within the latency window, so created and removed can arrive
		// together without their order. What is on disk now decides: an existing path loses the
		// removed flag, a missing one loses the created flag.
		if(fixed & Flags::kItemCreated)
		{
			if(fixed & Flags::kItemRemoved)
			{
				if(exists(event.path))
					fixed &= ~Flags::kItemRemoved;
				else
					fixed &= ~Flags::kItemCreated;
			}
			// A file created and then written in one window counts as Added; with the modified
			// flags left in, classify would say Modified.
			fixed &= ~kModifiedFlags;
		}
		ChangeKind kind = classify(fixed);
		logEvent(i, event, kind);

		// Two events form a pair only when their ids are consecutive, as 7 and 8. A rename of a to
		// b then becomes one Moved change with path b and old path a, and both events are
		// consumed.
		if(i + 1 < count && events[i + 1].id == event.id + 1)
		{
			const Host::ChangeEvent& next = events[i + 1];
			ChangeKind nextKind = classify(next.flags);
			logEvent(i + 1, next, nextKind);
			// Of a clone pair only the second path is reported, as Added.
			if(kind == ChangeKind::Cloned && nextKind == ChangeKind::Cloned)
			{
				batch.changes.push_back({ChangeKind::Added, next.path, Core::String()});
				i += 2;
				continue;
			}
			if(kind == ChangeKind::Moved && nextKind == ChangeKind::Moved)
			{
				// The first path was itself created in this window, so the final path is reported
				// as Added and not as a move from a path new to the listeners.
				if((fixed & Flags::kItemRenamed) && (fixed & Flags::kItemCreated))
					batch.changes.push_back({ChangeKind::Added, next.path, Core::String()});
				else
					batch.changes.push_back({ChangeKind::Moved, next.path, event.path});
				i += 2;
				continue;
			}
		}

		// A rename without its partner, such as a move into or out of the watched folders: if the
		// path exists it came in, otherwise it left.
		if(kind == ChangeKind::Moved)
			kind = exists(event.path) ? ChangeKind::Added : ChangeKind::Removed;
		// A clone event without a partner yields no change.
		if(kind != ChangeKind::Cloned)
			batch.changes.push_back({kind, event.path, Core::String()});
		i += 1;
	}

	Core::String summary = "FSEvent --- ";
	for(const Change& change : batch.changes)
		summary += Core::String(" [") + changeKindName(change.kind) + "]";
	summary += " -------------------------------------\n";
	if(sink)
		sink->writeLine(0, summary.c_str());

	// Runs even when the batch ended up empty, so listeners must accept a batch without changes.
	stream->internalListener->onChanges(batch);
}

Core::String NativeMonitor::flagNames(uint32 flags)
{
	static const char* const kNames[] = {
	    "MustScanSubDirs", "UserDropped",   "KernelDropped",  "EventIdsWrapped",  "HistoryDone",
	    "RootChanged",     "Mount",         "Unmount",        "ItemCreated",      "ItemRemoved",
	    "ItemInodeMetaMod", "ItemRenamed",  "ItemModified",   "ItemFinderInfoMod", "ItemChangeOwner",
	    "ItemXattrMod",    "ItemIsFile",    "ItemIsDir",      "ItemIsSymlink",    "OwnEvent",
	    "ItemIsHardlink",  "ItemIsLastHardlink", "ItemCloned"};
	Core::String text;
	// A name's position is its bit number: 0x100 is bit 8, ItemCreated, and 0x400000 is bit 22,
	// ItemCloned, the last. Higher bits are left out of the text.
	for(size_t bit = 0; bit < sizeof(kNames) / sizeof(kNames[0]); ++bit)
		if(flags & (1u << bit))
			text += Core::String("  ") + kNames[bit];
	return text;
}

} // namespace Quillmark::FS::Detail
