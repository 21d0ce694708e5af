/*
 * Puts LegacyFilesystemWrapper over a classic FFileSystem held in a map and checks what the newer
 * interface makes of it. Reads, listings, sizes and times go down to the archive, changes are
 * refused with one fixed error, and queries the wrapper cannot answer report that they are not
 * implemented. A stream opened through the wrapper belongs to the archive and has to go back
 * through its closeFile, which the archive counts. The tests also settle how entry names, end of
 * stream and the 0xFF byte come through.
 */
#include "base/CmDate.h"
#include "base/CmTime.h"
#include "files/FFileSystem.h"
#include "files/FMemoryStream.h"
#include "files/FPath.h"
#include "files/fs/FStreamWrapper.h"
#include "files/fs/LegacyFilesystemWrapper.h"
#include "files/tests/FilesTestSupport.h"
#include "files/tests/FsFakeFilesystem.h"

#include <algorithm>
#include <map>
#include <set>

namespace Quillmark::FS {

using Testing::P;

namespace {

// Items by full path ("/dir/name"); a folder's entries are the items directly below it.
class MapArchive : public FFileSystem
{
public:
	struct Item
	{
		std::string content;
		uint16 type = FPath::kFile;
	};

	// Walks a list of entries fixed when the iterator is made. The FPath it returns is its own
	// member, overwritten by the following next(), so a caller has to take what it needs before
	// moving on.
	class Lister : public FFileIterator
	{
	public:
		explicit Lister(std::vector<std::pair<std::string, uint16>> entries) : entries(std::move(entries)) {}
		FPath* next() override
		{
			if(index >= entries.size())
				return nullptr;
			auto& [full, type] = entries[index++];
			// The slash stays with the folder part: "/top/a.txt" becomes the folder "/top/" and
			// the name "a.txt".
			size_t slash = full.rfind('/');
			std::string folderText = full.substr(0, slash + 1);
			entry = FPath(Quillmark::Testing::u16(full.substr(slash + 1)).c_str(), Quillmark::Testing::u16(folderText).c_str(), type);
			return &entry;
		}
		std::vector<std::pair<std::string, uint16>> entries;
		size_t index = 0;
		FPath entry;
	};

	// The map is sorted by full path, and listings come out in that order; the expected lists in
	// the tests rely on it.
	std::map<std::string, Item> items;
	// Streams handed out by openFile and not yet given back.
	std::set<FStream*> open;
	int closed = 0;
	bool lastResolveAliases = false;

	// Gives the key for a path. A folder's text may end in a slash but the keys do not, so one is
	// cut off; the root "/" is left alone, as it would become empty.
	static std::string textOf(FPath* path)
	{
		std::string text = Quillmark::Testing::u8(path->getFullText());
		if(text.size() > 1 && text.back() == '/')
			text.pop_back();
		return text;
	}

	CmObject* clone() const override { return nullptr; }
	FStream* openFile(FPath* path, int32, int32*) override
	{
		auto found = items.find(textOf(path));
		if(found == items.end() || found->second.type != FPath::kFile)
			return nullptr;
		auto* stream = new FMemoryStream;
		stream->writeRaw(found->second.content.data(), static_cast<int64>(found->second.content.size()));
		// Writing leaves the position behind the content, so without the rewind the reader would
		// start at the end.
		stream->rewind();
		open.insert(stream);
		return stream;
	}
	// The one place where a stream's reference is given up. The tests read closed to see that each
	// stream comes back once.
	bool closeFile(FStream* stream) override
	{
		open.erase(stream);
		closed++;
		stream->release();
		return true;
	}
	bool fileExists(FPath* path) override { return items.count(textOf(path)) != 0; }
	// A missing item has size 0 and no error, and the wrapper's fileSize passes that on as a valid
	// answer.
	int64 getFileSize(FPath* path) override
	{
		auto found = items.find(textOf(path));
		return found == items.end() ? 0 : static_cast<int64>(found->second.content.size());
	}
	bool getFileTimes(FPath* path, CmTime* modified, CmTime*) override
	{
		// Each existing item has the same time, 17 December 2026, 10:20:30, with no time zone
		// attached.
		if(!items.count(textOf(path)))
			return false;
		*modified = CmTime(CmDate(17, 12, 2026), 10, 20, 30);
		return true;
	}
	FFileIterator* createIterator(FPath* folder, bool resolveAliases, bool) override
	{
		lastResolveAliases = resolveAliases;
		std::string prefix = textOf(folder);
		// count() comes first because operator[] would add an empty item for a missing folder.
		if(!items.count(prefix) || items[prefix].type != FPath::kFolder)
			return nullptr;
		prefix += '/';
		std::vector<std::pair<std::string, uint16>> entries;
		// Direct children start with the prefix and have no further slash. For "/top/" that takes
		// "/top/sub" but not "/top/sub/b.txt", and "/top" itself does not start with the prefix.
		for(auto& [full, item] : items)
			if(full.compare(0, prefix.size(), prefix) == 0 && full.find('/', prefix.size()) == std::string::npos)
				entries.emplace_back(full, item.type);
		return new Lister(entries);
	}
};

class FsLegacyWrapper : public ::testing::Test
{
protected:
	void SetUp() override
	{
		archive.items["/top"] = {"", FPath::kFolder};
		archive.items["/top/a.txt"] = {"alpha", FPath::kFile};
		archive.items["/top/sub"] = {"", FPath::kFolder};
		archive.items["/top/sub/b.txt"] = {std::string("b\xFF", 2), FPath::kFile};
		archive.items["/top/sub/c.bin"] = {"c", FPath::kFile};
		archive.items["/top/link"] = {"", FPath::kLink};
	}

	// Has to be declared before the wrapper, which is built with its address and must be destroyed
	// first.
	MapArchive archive;
	LegacyFilesystemWrapper wrapper{&archive, Core::URI(Core::StringView("vqa://host/x?archive=/a.vqa#frag"))};
};

} // namespace

TEST_F(FsLegacyWrapper, EveryChangeIsRefused)
{
	const Error readOnly = genericError(3, "filesystem is readonly");
	EXPECT_EQ(wrapper.createFile(P("/n")).error(), readOnly);
	EXPECT_EQ(wrapper.createDirectories(P("/n")).error(), readOnly);
	EXPECT_EQ(wrapper.copy(P("/top/a.txt"), P("/n")).error(), readOnly);
	EXPECT_EQ(wrapper.rename(P("/top/a.txt"), P("/n")).error(), readOnly);
	EXPECT_EQ(wrapper.removeAll(P("/top")).error(), readOnly);
	EXPECT_EQ(wrapper.createSymlink(P("/top/a.txt"), P("/n")).error(), readOnly);
	EXPECT_EQ(wrapper.setLastWriteTime(P("/top/a.txt"), TimePoint()).error(), readOnly);
	EXPECT_EQ(wrapper.moveToTrash(P("/top/a.txt")).error(), readOnly);
	// All four modes contain the write bit 16: alone, with append (1), with read (8) and with
	// truncate (32). That bit is enough for a refusal, although the file exists.
	for(uint32 mode : {16u, 17u, 24u, 48u})
		EXPECT_EQ(wrapper.open(P("/top/a.txt"), static_cast<OpenMode>(mode), false).error(), readOnly) << mode;
	EXPECT_TRUE(wrapper.isReadOnly());
	EXPECT_FALSE(wrapper.isValidFileName("a"));
}

TEST_F(FsLegacyWrapper, QueriesAnswerOrSayNotImplemented)
{
	const Error notImplemented = genericError(1, "not implemented");
	EXPECT_EQ(wrapper.isDirectory(P("/top")).error(), notImplemented);
	EXPECT_EQ(wrapper.status(P("/top"), true).error(), notImplemented);
	EXPECT_EQ(wrapper.volumeInfo(P("/top")).error(), notImplemented);
	EXPECT_EQ(wrapper.monitor().error(), notImplemented);
	EXPECT_TRUE(wrapper.exists(P("/top/a.txt")).value());
	EXPECT_FALSE(wrapper.exists(P("/top/none")).value());
	// isOther answers false for a missing item before it needs the kind.
	Result<bool> other = wrapper.isOther(P("/top/none"));
	ASSERT_TRUE(other);
	EXPECT_FALSE(other.value());
	EXPECT_EQ(wrapper.fileSize(P("/top/a.txt")).value(), 5u);
	EXPECT_EQ(wrapper.fileSize(P("/top/none")).value(), 0u);
	EXPECT_EQ(wrapper.absolute(P("rel")).text(), "/rel");

	// Only the path is exchanged; scheme, authority, query and fragment come from the URI the
	// wrapper was made with.
	Core::URI uri = wrapper.toURI(P("/top/a.txt"));
	EXPECT_EQ(uri.scheme(), "vqa");
	EXPECT_EQ(uri.authority(), "host");
	EXPECT_EQ(uri.path(), "/top/a.txt");
	EXPECT_EQ(uri.query(), "archive=/a.vqa");
	EXPECT_EQ(uri.fragment(), "frag");

	const char8* zone = std::getenv("TZ");
	// Copied before setenv, which may invalidate the text zone points to. Later zone only serves
	// to tell whether TZ was set at all.
	std::string saved = zone ? zone : "";
	// The archive's time is read as local time. With the zone fixed to UTC it can be compared with
	// timegm, whatever the machine is set to.
	setenv("TZ", "UTC", 1);
	tzset();
	Result<TimePoint> written = wrapper.lastWriteTime(P("/top/a.txt"));
	ASSERT_TRUE(written);
	std::tm expected{};
	// std::tm counts years from 1900 and months from 0, so December is 11.
	expected.tm_year = 2026 - 1900;
	expected.tm_mon = 11;
	expected.tm_mday = 17;
	expected.tm_hour = 10;
	expected.tm_min = 20;
	expected.tm_sec = 30;
	EXPECT_EQ(std::chrono::system_clock::to_time_t(written.value()), timegm(&expected));
	EXPECT_EQ(wrapper.lastWriteTime(P("/none")).error(), genericError(2, "internal filesystem returned error"));
	if(zone)
		setenv("TZ", saved.c_str(), 1);
	else
		unsetenv("TZ");
	tzset();
}

TEST_F(FsLegacyWrapper, Listing)
{
	std::vector<std::pair<Core::String, FileType>> seen;
	// Returning true keeps the listing going. The callback is given the wrapper itself, not the
	// classic archive below it.
	auto collect = [&](const FilesystemBase& fs, const DirectoryEntry& entry) {
		EXPECT_EQ(&fs, &wrapper);
		seen.emplace_back(entry.path.text(), entry.type);
		return true;
	};
	ASSERT_TRUE(wrapper.iterate(P("/top"), IterationOption::recursive | IterationOption::followSymlinks, collect));
	// followSymlinks reaches the archive as its resolveAliases flag; the link is still reported as
	// a symlink.
	EXPECT_TRUE(archive.lastResolveAliases);
	std::vector<std::pair<Core::String, FileType>> expected = {
	    {"/top/a.txt", FileType::regular},
	    {"/top/link", FileType::symlink},
	    {"/top/sub", FileType::directory},
	    {"/top/sub/b.txt", FileType::regular},
	    {"/top/sub/c.bin", FileType::regular},
	};
	EXPECT_EQ(seen, expected);

	// A stop inside an inner listing ends only that listing.
	seen.clear();
	ASSERT_TRUE(wrapper.iterate(P("/top"), IterationOption::recursive, [&](const FilesystemBase&, const DirectoryEntry& entry) {
		seen.emplace_back(entry.path.text(), entry.type);
		return entry.path.text() != "/top/sub/b.txt";
	}));
	// a.txt, link, sub and sub/b.txt are seen, and sub/c.bin is not. The call as a whole still
	// succeeds.
	EXPECT_EQ(seen.size(), 4u);
	EXPECT_FALSE(archive.lastResolveAliases);

	Result<std::vector<DirectoryEntry>> texts = wrapper.glob(P("/top"), "*.txt", IterationOption::recursive);
	ASSERT_TRUE(texts);
	EXPECT_EQ(texts->size(), 2u);

	EXPECT_EQ(wrapper.iterate(P("/missing"), IterationOption::none, collect).error(), genericError(2, "internal filesystem returned error"));

	// Folder entries named "." and ".." (an archive's names are its data) name the listed folder
	// and its parent: they are reported, but the recursive listing does not go round in them.
	archive.items["/top/sub/."] = {"", FPath::kFolder};
	archive.items["/top/sub/.."] = {"", FPath::kFolder};
	seen.clear();
	ASSERT_TRUE(wrapper.iterate(P("/top/"), IterationOption::recursive, collect));
	// "/top/sub/." is reported as "/top/sub" and "/top/sub/.." as "/top", so both look like
	// folders already seen. They come before b.txt because '.' sorts before letters.
	expected = {
	    {"/top/a.txt", FileType::regular},
	    {"/top/link", FileType::symlink},
	    {"/top/sub", FileType::directory},
	    {"/top/sub", FileType::directory},
	    {"/top", FileType::directory},
	    {"/top/sub/b.txt", FileType::regular},
	    {"/top/sub/c.bin", FileType::regular},
	};
	EXPECT_EQ(seen, expected);
}

// An entry's name is its bytes from the archive's data: a '%', a '?', a '#' or a "://" in it is
// part of the name, and the listed path opens that very entry.
TEST_F(FsLegacyWrapper, AListedEntryIsNamedByItsBytes)
{
	archive.items["/odd"] = {"", FPath::kFolder};
	// Each file holds its own name as content, so reading it back shows which entry was really
	// opened.
	const std::vector<std::string> names = {"/odd/a%41.txt", "/odd/q?x.txt", "/odd/h#1.txt", "/odd/s:"};
	for(const std::string& name : names)
		archive.items[name] = {name, FPath::kFile};
	// The name "a%41.txt" would turn into if %41 were decoded to 'A'. Opening this one by mistake
	// would show in the content.
	archive.items["/odd/aA.txt"] = {"another entry", FPath::kFile};
	std::vector<Core::String> seen;
	ASSERT_TRUE(wrapper.iterate(P("/odd"), IterationOption::none, [&](const FilesystemBase&, const DirectoryEntry& entry) {
		seen.push_back(entry.path.text());
		return true;
	}));
	std::vector<Core::String> expected = names;
	expected.push_back("/odd/aA.txt");
	std::sort(expected.begin(), expected.end());
	EXPECT_EQ(seen, expected);
	for(const Core::String& path : seen)
	{
		Result<std::shared_ptr<IStream>> opened = wrapper.open(P(path.c_str()), OpenMode::read, true);
		ASSERT_TRUE(opened) << path;
		char8 bytes[32] = {};
		const size_t count = opened.value()->read(bytes, sizeof bytes);
		EXPECT_EQ(std::string(bytes, count), archive.items[path].content) << path;
	}
}

TEST_F(FsLegacyWrapper, StreamsGoBackThroughTheArchive)
{
	Result<std::shared_ptr<IStream>> opened = wrapper.open(P("/top/sub/b.txt"), OpenMode::read, true);
	ASSERT_TRUE(opened);
	// Moved out of the Result so that this is the only owner; a copy would keep the stream open
	// past the reset below.
	std::shared_ptr<IStream> stream = std::move(opened.value());
	EXPECT_TRUE(stream->isGood());
	EXPECT_FALSE(stream->isEof());
	EXPECT_EQ(stream->get(), 'b');
	// 0xFF comes out as -1 through get.
	EXPECT_EQ(stream->get(), -1);
	// The position decides: both bytes have been read. The -1 from get could not tell, as the byte
	// 0xFF gives the same.
	EXPECT_TRUE(stream->isEof());
	EXPECT_FALSE(stream->unget('x'));
	EXPECT_TRUE(stream->seekTo(0));
	char8 bytes[4];
	EXPECT_EQ(stream->read(bytes, 4), 2u);
	EXPECT_EQ(stream->flush(), 0);
	EXPECT_EQ(archive.open.size(), 1u);
	// Dropping the last owner is enough to send the classic stream back to the archive, without a
	// call to close().
	stream.reset();
	EXPECT_EQ(archive.closed, 1);
	EXPECT_TRUE(archive.open.empty());

	EXPECT_EQ(wrapper.open(P("/top/none"), OpenMode::read, false).error(), genericError(2, "internal filesystem returned error"));

	Result<std::shared_ptr<IStream>> second = wrapper.open(P("/top/a.txt"), OpenMode::read, false);
	ASSERT_TRUE(second);
	second.value()->close();
	EXPECT_FALSE(second.value()->isOpen());
	EXPECT_EQ(second.value()->get(), -1);
	EXPECT_EQ(archive.closed, 2);
	second = Result<std::shared_ptr<IStream>>();
	// The stream was closed by hand before its last owner went, and it is not given back a second
	// time.
	EXPECT_EQ(archive.closed, 2);
}

TEST_F(FsLegacyWrapper, EndIsMeasuredOnce)
{
	Result<std::shared_ptr<IStream>> opened = wrapper.open(P("/top/a.txt"), OpenMode::read, false);
	ASSERT_TRUE(opened);
	std::shared_ptr<IStream> stream = opened.value();
	// This question is asked before anything is added, so the end is already measured at 5, the
	// length of "alpha".
	EXPECT_FALSE(stream->isEof());
	// Someone else adds to the classic stream afterwards: the wrapper's end stays where it was.
	ASSERT_EQ(archive.open.size(), 1u);
	FStream* classic = *archive.open.begin();
	classic->seek(0, 2);
	classic->writeRaw("more", 4);
	// The wrapper reads through this same stream and shares its position, so it has to be back at
	// the start.
	classic->seek(0, 0);
	char8 bytes[16];
	EXPECT_EQ(stream->read(bytes, 5), 5u);
	// The content is now "alphamore", but after 5 bytes the measured end is reached. The end only
	// answers isEof and does not limit reading: the next get still returns 'm'.
	EXPECT_TRUE(stream->isEof());
	EXPECT_EQ(stream->get(), 'm');
}

} // namespace Quillmark::FS
