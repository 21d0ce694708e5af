#pragma once
// Watching local folders for changes: the monitor a file system hands out, its listeners and
// the change records they receive.

#include "core/IReference.h"
#include "core/String.h"
#include "files/fs/FileType.h"

#include <utility>
#include <vector>

namespace Quillmark::FS {

class FilesystemBase;

// The names are also the texts of the log lines.
enum class ChangeKind : int32
{
	Added = 0,
	Removed = 1,
	Modified = 2,
	// Renamed or moved from `oldPath` to `path`.
	Moved = 3,
	// Used only while classifying; never delivered.
	Cloned = 4,
	// An event without an item change (for example a request to rescan a folder).
	Other = 5
};

inline const char8* changeKindName(ChangeKind kind)
{
	switch(kind)
	{
		case ChangeKind::Added: return "Added";
		case ChangeKind::Removed: return "Removed";
		case ChangeKind::Modified: return "Modified";
		case ChangeKind::Moved: return "Moved";
		case ChangeKind::Cloned: return "Cloned";
		case ChangeKind::Other: return "Other";
	}
	return "Other";
}

struct Change
{
	ChangeKind kind = ChangeKind::Other;
	Core::String path;
	// Set only for Moved.
	Core::String oldPath;
};

struct ChangeBatch
{
	const FilesystemBase& filesystem;
	std::vector<Change> changes;
	// Taken when the platform delivery began.
	TimePoint time;
};

class IChangeListener
{
public:
	virtual ~IChangeListener() = default;
	virtual void onChanges(const ChangeBatch& batch) = 0;
};

// Forwards each batch to a callable.
template <class F>
class GenericChangeListener : public IChangeListener
{
public:
	explicit GenericChangeListener(F function) : function(std::move(function)) {}
	void onChanges(const ChangeBatch& batch) override { function(batch); }

private:
	F function;
};

// Where a monitor writes its diagnostic lines; reference counted (the count starts at 1).
class ILogSink : public Core::IReference
{
public:
	virtual void writeLine(int32 level, const char8* text) = 0;
};

using PathList = std::vector<Core::String>;

class IMonitor
{
public:
	virtual ~IMonitor() = default;
	// Keeps a counted reference to the sink (none: no lines are written).
	virtual void setLogger(ILogSink* sink) = 0;
	virtual void stop() = 0;
	virtual bool watch(const Core::String& path) = 0;
	virtual bool unwatch(const Core::String& path) = 0;
	virtual bool watch(const PathList& paths) = 0;
	virtual bool unwatch(const PathList& paths) = 0;
	// The monitor does not own its listeners.
	virtual void addListener(IChangeListener* listener) = 0;
	virtual void removeListener(IChangeListener* listener) = 0;
};

} // namespace Quillmark::FS
