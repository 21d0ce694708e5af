#include "files/fs/LegacyFilesystemWrapper.h"

#include "base/CmDate.h"
#include "base/CmTime.h"
#include "files/FFileSystem.h"
#include "files/FNPath.h"
#include "files/FStream.h"
#include "files/IPath.h"
#include "files/fs/FStreamWrapper.h"
#include "files/fs/IMonitor.h"
#include "platform/host/HostText.h"

#include <ctime>

namespace Quillmark::FS {

namespace {

Error notImplemented()
{
	return genericError(1, ErrorText::notImplemented);
}

Error readOnly()
{
	return genericError(3, ErrorText::readOnly);
}

Error internalFailure()
{
	return genericError(2, ErrorText::internalFailure);
}

// A classic path of type file for the text, released when the holder goes.
class ClassicPath
{
public:
	explicit ClassicPath(const Core::Path& path) : path(new FNPath(path.text(), FPath::kFile)) {}
	~ClassicPath() { path->release(); }
	ClassicPath(const ClassicPath&) = delete;
	ClassicPath& operator=(const ClassicPath&) = delete;
	FNPath* get() const { return path; }

private:
	FNPath* path;
};

// The path part of the item's full text read as a URI; empty when the text cannot be read.
Core::String entryPath(FPath* item)
{
	IPath2* face = nullptr;
	if(item->queryInterface(IPath2::iid, reinterpret_cast<void**>(&face)) != ResultOk || !face)
		return Core::String();
	String text;
	const bool whole = getPathText(face, text);
	face->release();
	if(!whole)
		return Core::String();
	text.toWideString();
	std::string utf8;
	Host::encodeText(Host::kTextEncodingUTF8, text.text16(), size_t(text.length()), utf8, true);
	return Core::URI(Core::StringView(utf8)).path();
}

// True when the entry names something inside the listed folder. An archive's entry names come
// from its data: a folder entry named "." or ".." (or holding such segments) names the listed
// folder or one above it, and descending into it would list the same folders forever.
bool liesBelow(const Core::String& entry, const Core::Path& folder)
{
	Core::String base = Core::URI::fromPath(folder.text()).path();
	if(base.empty() || base.back() != '/')
		base += '/';
	return entry.size() > base.size() && entry.compare(0, base.size(), base) == 0;
}

FileType entryType(FPath* item)
{
	if(item->isPlainFile())
		return FileType::regular;
	if(item->isFolder())
		return FileType::directory;
	if(item->isLink())
		return FileType::symlink;
	return FileType::unknown;
}

} // namespace

TimePoint toTimePoint(CmTime& time)
{
	CmDate date;
	date.setFromTime(time);
	std::tm calendar{};
	calendar.tm_sec = static_cast<int>(time.getSecond());
	calendar.tm_min = static_cast<int>(time.getMinute());
	calendar.tm_hour = static_cast<int>(time.getHour());
	calendar.tm_mday = static_cast<int>(date.getDay());
	calendar.tm_mon = static_cast<int>(date.getMonth()) - 1;
	calendar.tm_year = static_cast<int>(date.getYear()) - 1900;
	calendar.tm_isdst = time.isDaylightSavingTime() ? 1 : 0;
	std::time_t seconds = std::mktime(&calendar);
	return std::chrono::system_clock::from_time_t(seconds);
}

LegacyFilesystemWrapper::LegacyFilesystemWrapper(FFileSystem* archive, const Core::URI& baseURI) : classic(archive), base(baseURI)
{
}

Core::URI LegacyFilesystemWrapper::toURI(const Core::Path& path) const
{
	Core::URI uri = base;
	uri.setPath(path.text());
	return uri;
}

const Core::String& LegacyFilesystemWrapper::invalidFileNameCharacters() const
{
	static const Core::String none;
	return none;
}

Result<Core::Path> LegacyFilesystemWrapper::canonical(const Core::Path&) const
{
	return notImplemented();
}

Result<FileType> LegacyFilesystemWrapper::status(const Core::Path&, bool) const
{
	return notImplemented();
}

Result<uint64> LegacyFilesystemWrapper::fileSize(const Core::Path& path) const
{
	ClassicPath classicPath(path);
	int64 size = classic->getFileSize(classicPath.get());
	return static_cast<uint64>(size > 0 ? size : 0);
}

Result<TimePoint> LegacyFilesystemWrapper::lastWriteTime(const Core::Path& path) const
{
	ClassicPath classicPath(path);
	auto* modified = new CmTime;
	auto* created = new CmTime;
	bool got = classic->getFileTimes(classicPath.get(), modified, created);
	Result<TimePoint> result = got ? Result<TimePoint>(toTimePoint(*modified)) : Result<TimePoint>(internalFailure());
	modified->release();
	created->release();
	return result;
}

Result<bool> LegacyFilesystemWrapper::exists(const Core::Path& path) const
{
	ClassicPath classicPath(path);
	return classic->fileExists(classicPath.get());
}

Result<bool> LegacyFilesystemWrapper::isInTrash(const Core::Path&) const
{
	return notImplemented();
}

Result<Core::Path> LegacyFilesystemWrapper::readSymlink(const Core::Path&) const
{
	return notImplemented();
}

Result<void> LegacyFilesystemWrapper::iterate(const Core::Path& path, IterationOption options, const IterationCallback& callback) const
{
	if(!callback)
		return genericError(EINVAL, "empty listing callback");
	ClassicPath folder(path);
	FFileIterator* iterator = classic->createIterator(folder.get(), hasOption(options, IterationOption::followSymlinks), false);
	if(!iterator)
		return internalFailure();
	while(FPath* item = iterator->next())
	{
		DirectoryEntry entry{Core::Path(entryPath(item)), entryType(item)};
		if(!callback(*this, entry))
			break;
		// An inner listing's outcome is not used; a stop inside it ends only that listing.
		if(hasOption(options, IterationOption::recursive) && entry.type == FileType::directory && liesBelow(entry.path.text(), absolute(path)))
			iterate(entry.path, options, callback);
	}
	iterator->release();
	return Result<void>();
}

Result<std::vector<Core::Path>> LegacyFilesystemWrapper::volumes() const
{
	return notImplemented();
}

Result<Core::Path> LegacyFilesystemWrapper::volumeOf(const Core::Path&) const
{
	return notImplemented();
}

Result<VolumeInfo> LegacyFilesystemWrapper::volumeInfo(const Core::Path&) const
{
	return notImplemented();
}

Result<std::shared_ptr<IMonitor>> LegacyFilesystemWrapper::monitor()
{
	return notImplemented();
}

Result<void> LegacyFilesystemWrapper::setCurrentDirectory(const Core::Path&)
{
	return readOnly();
}

Result<void> LegacyFilesystemWrapper::createFile(const Core::Path&)
{
	return readOnly();
}

Result<std::shared_ptr<IStream>> LegacyFilesystemWrapper::open(const Core::Path& path, OpenMode mode, bool)
{
	if(hasMode(mode, OpenMode::write))
		return readOnly();
	ClassicPath classicPath(path);
	FStream* stream = classic->openFile(classicPath.get(), 5, nullptr);
	if(!stream)
		return internalFailure();
	// The wrapper adds its own reference; closing it hands the opener's back through closeFile.
	return std::shared_ptr<IStream>(std::make_shared<FStreamWrapper>(classic, stream, mode));
}

Result<void> LegacyFilesystemWrapper::createDirectory(const Core::Path&)
{
	return readOnly();
}

Result<void> LegacyFilesystemWrapper::createDirectories(const Core::Path&)
{
	return readOnly();
}

Result<void> LegacyFilesystemWrapper::createHardLink(const Core::Path&, const Core::Path&)
{
	return readOnly();
}

Result<Core::Path> LegacyFilesystemWrapper::createSymlink(const Core::Path&, const Core::Path&)
{
	return readOnly();
}

Result<void> LegacyFilesystemWrapper::copy(const Core::Path&, const Core::Path&)
{
	return readOnly();
}

Result<void> LegacyFilesystemWrapper::copyRecursive(const Core::Path&, const Core::Path&)
{
	return readOnly();
}

Result<void> LegacyFilesystemWrapper::rename(const Core::Path&, const Core::Path&)
{
	return readOnly();
}

Result<void> LegacyFilesystemWrapper::remove(const Core::Path&)
{
	return readOnly();
}

Result<void> LegacyFilesystemWrapper::removeAll(const Core::Path&)
{
	return readOnly();
}

Result<void> LegacyFilesystemWrapper::setLastWriteTime(const Core::Path&, TimePoint)
{
	return readOnly();
}

Result<void> LegacyFilesystemWrapper::moveToTrash(const Core::Path&)
{
	return readOnly();
}

} // namespace Quillmark::FS
