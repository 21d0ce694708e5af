#pragma once
// A file system held in memory for tests of the URI layer: items by path with their kind and
// size, a listing in path order, and a record of the last modifying call.

#include "files/fs/FilesystemBase.h"
#include "files/fs/IHandler.h"

#include <map>

namespace Quillmark::FS::Testing {

inline Core::Path P(const char8* text)
{
	return Core::Path(Core::String(text));
}

class FakeFilesystem : public FilesystemBase
{
public:
	struct Item
	{
		FileType type = FileType::regular;
		uint64 size = 0;
	};

	std::map<Core::String, Item> items;
	Core::String workingDirectory;
	// When set, listing fails with this error after `failAfter` entries.
	bool failListing = false;
	size_t failAfter = 0;
	// The last modifying call: its name and paths.
	mutable Core::String lastCall;
	mutable Core::String lastFirst;
	mutable Core::String lastSecond;

	void add(const Core::String& path, FileType type, uint64 size = 0) { items[path] = Item{type, size}; }

	Core::URI toURI(const Core::Path& path) const override
	{
		Core::URI uri;
		uri.setScheme("fake");
		uri.setPath(path.text());
		return uri;
	}
	bool isReadOnly() const override { return false; }
	Core::Path currentDirectory() const override { return Core::Path(workingDirectory); }
	Core::Path temporaryDirectory() const override { return Core::Path(); }
	const Core::String& invalidFileNameCharacters() const override
	{
		static const Core::String none;
		return none;
	}
	bool isValidFileName(const Core::String&) const override { return true; }
	Core::String makeValidFileName(const Core::String& name, char8) const override { return name; }
	Result<Core::Path> canonical(const Core::Path& path) const override { return Core::Path(path.text() + "/canon"); }
	Result<FileType> status(const Core::Path& path, bool) const override
	{
		auto found = items.find(path.text());
		if(found == items.end())
			return systemError(2, "missing");
		return found->second.type;
	}
	Result<uint64> fileSize(const Core::Path& path) const override
	{
		auto found = items.find(path.text());
		if(found == items.end())
			return systemError(2, "missing");
		return found->second.size;
	}
	Result<TimePoint> lastWriteTime(const Core::Path&) const override { return genericError(1, ErrorText::notImplemented); }
	Result<bool> exists(const Core::Path& path) const override { return items.count(path.text()) != 0; }
	Result<bool> isInTrash(const Core::Path&) const override { return false; }
	Result<Core::Path> readSymlink(const Core::Path& path) const override { return Core::Path("target-of-" + path.text()); }
	Result<void> iterate(const Core::Path& path, IterationOption options, const IterationCallback& callback) const override
	{
		Core::String prefix = path.text();
		if(prefix.empty() || prefix.back() != '/')
			prefix += '/';
		size_t seen = 0;
		for(const auto& [itemPath, item] : items)
		{
			if(itemPath.compare(0, prefix.size(), prefix) != 0 || itemPath.size() == prefix.size())
				continue;
			bool direct = itemPath.find('/', prefix.size()) == Core::String::npos;
			if(!direct && !hasOption(options, IterationOption::recursive))
				continue;
			if(failListing && seen == failAfter)
				return systemError(13, "denied");
			seen++;
			if(!callback(*this, DirectoryEntry{Core::Path(itemPath), item.type}))
				return Result<void>();
		}
		if(failListing && seen == failAfter)
			return systemError(13, "denied");
		return Result<void>();
	}
	Result<std::vector<Core::Path>> volumes() const override { return std::vector<Core::Path>{P("/")}; }
	Result<Core::Path> volumeOf(const Core::Path&) const override { return P("/"); }
	Result<VolumeInfo> volumeInfo(const Core::Path&) const override { return VolumeInfo(); }
	Result<void> setCurrentDirectory(const Core::Path& path) override { return record("setCurrentDirectory", path); }
	Result<void> createFile(const Core::Path& path) override { return record("createFile", path); }
	Result<std::shared_ptr<IStream>> open(const Core::Path&, OpenMode, bool) override { return genericError(1, ErrorText::unableToOpen); }
	Result<void> createDirectory(const Core::Path& path) override { return record("createDirectory", path); }
	Result<void> createDirectories(const Core::Path& path) override
	{
		record("createDirectories", path);
		return systemError(13, "denied");
	}
	Result<void> createHardLink(const Core::Path& a, const Core::Path& b) override { return record("createHardLink", a, b); }
	Result<Core::Path> createSymlink(const Core::Path& a, const Core::Path& b) override
	{
		record("createSymlink", a, b);
		return b;
	}
	Result<void> copy(const Core::Path& a, const Core::Path& b) override { return record("copy", a, b); }
	Result<void> copyRecursive(const Core::Path& a, const Core::Path& b) override { return record("copyRecursive", a, b); }
	Result<void> rename(const Core::Path& a, const Core::Path& b) override { return record("rename", a, b); }
	Result<void> remove(const Core::Path& path) override { return record("remove", path); }
	Result<void> removeAll(const Core::Path& path) override { return record("removeAll", path); }
	Result<void> setLastWriteTime(const Core::Path& path, TimePoint) override { return record("setLastWriteTime", path); }
	Result<void> moveToTrash(const Core::Path& path) override { return record("moveToTrash", path); }

private:
	Result<void> record(const char8* call, const Core::Path& first, const Core::Path& second = Core::Path()) const
	{
		lastCall = call;
		lastFirst = first.text();
		lastSecond = second.text();
		return Result<void>();
	}
};

// Serves one file system for every URI.
class FakeHandler : public IHandler
{
public:
	explicit FakeHandler(FilesystemBase& filesystem) : filesystem(filesystem) {}
	Result<FilesystemBase*> getFilesystem(const Core::URI&) override { return &filesystem; }

private:
	FilesystemBase& filesystem;
};

} // namespace Quillmark::FS::Testing
