#pragma once
// The change monitor of the native file system: one change watcher over the union of the
// watched folders (kept per path with a count), whose event batches are classified into
// changes and handed to the listeners. One mutex serves every monitor of the process: batches
// of all monitors and all changes of their watched paths and listener sets are serialised.
// Listeners run on the watcher's thread with that mutex held; they must not watch, unwatch,
// add or remove listeners, or destroy a monitor.

#include "files/fs/IMonitor.h"
#include "platform/host/HostChangeWatcher.h"

#include <map>
#include <memory>
#include <mutex>
#include <set>

namespace Quillmark::FS::Detail {

class NativeMonitor : public IMonitor
{
public:
	explicit NativeMonitor(const FilesystemBase& filesystem);
	~NativeMonitor() override;

	void setLogger(ILogSink* sink) override;
	void stop() override;
	bool watch(const Core::String& path) override;
	bool unwatch(const Core::String& path) override;
	bool watch(const PathList& paths) override;
	bool unwatch(const PathList& paths) override;
	void addListener(IChangeListener* listener) override;
	void removeListener(IChangeListener* listener) override;

	// What the watcher delivers: classifies one batch of events and tells the listeners.
	// Tests feed recorded batches through it.
	void deliver(const std::vector<Host::ChangeEvent>& events);

	// The watcher's window in which events of one path merge.
	static constexpr int64 kLatencyMilliseconds = 1000;
	// The mutex of all monitors.
	static std::mutex& processMutex();
	// The flag-name text of an event's flags ("  ItemCreated  ItemIsFile").
	static Core::String flagNames(uint32 flags);
	bool isRunning() const;

	class EventStream;

private:
	std::unique_ptr<EventStream> stream;
	std::map<Core::String, int32> watched;
	std::set<IChangeListener*> listeners;
	ILogSink* logSink = nullptr;
	mutable std::mutex sinkLock; // the sink pointer only

	void log(const char* format, ...) const;
	void deliverLocked(const std::vector<Host::ChangeEvent>& events);
	std::unique_ptr<Host::ChangeWatcher> rebuild();
};

} // namespace Quillmark::FS::Detail
