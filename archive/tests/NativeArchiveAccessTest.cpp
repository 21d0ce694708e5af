// The native file system hands paths inside archives to the archive that the manager holds.

#include "archive/FArchiveManager.h"
#include "base/CmArray.h"
#include "files/FNFileSystem.h"
#include "files/FNPath.h"
#include "files/FStream.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <string>
#include <unistd.h>

using namespace Quillmark;

namespace {

// Converts a copy, since toMultiByte works in place, and turns a null text into an empty string.
std::string nativeUtf8(const String& text)
{
	String copy(text);
	copy.toMultiByte(kCP_UTF8);
	return copy.text8() ? copy.text8() : "";
}

// Reads from its own copy of the bytes, so an open stream does not depend on the archive's map.
// Writing is refused with -1.
class TextStream : public FStream
{
public:
	explicit TextStream(std::string bytes) : bytes(std::move(bytes)) {}
	void rewind() override { position = 0; }
	int64 readRaw(void* buffer, int64 size) override
	{
		// Limits the read to what is left: with 6 bytes, position 0 and size 16 the count is 6,
		// and the next call gets 0. A position past the end makes the count negative, which has to
		// be caught before the cast to size_t turns it into a huge length.
		int64 count = std::min<int64>(size, int64(bytes.size()) - position);
		if(count <= 0)
			return 0;
		std::memcpy(buffer, bytes.data() + position, size_t(count));
		position += count;
		return count;
	}
	int64 writeRaw(const void*, int64) override { return -1; }
	using FStream::seek;
	using FStream::tell;
	int64 seek(int64 pos, int32) override { return position = pos; }
	int64 tell() override { return position; }

	std::string bytes;
	int64 position = 0;
};

// Files by inner path text; "/dir" is a folder.
class MapArchive : public FFileSystem
{
public:
	CmObject* clone() const override { return nullptr; }
	FStream* openFile(FPath* path, int32 mode, int32*) override
	{
		// Stored before the lookup, so a failed open records its mode too. The test reads it to
		// see which mode reached the archive.
		lastMode = mode;
		auto found = files.find(nativeUtf8(path->getFullText()));
		return found == files.end() ? nullptr : new TextStream(found->second);
	}
	bool closeFile(FStream* stream) override
	{
		stream->release();
		return true;
	}
	bool fileExists(FPath* path) override
	{
		std::string text = nativeUtf8(path->getFullText());
		// The folder answers only to a path of folder kind; a file path with the text /dir is not
		// found.
		return files.count(text) || (path->isFolder() && text == "/dir");
	}
	int64 getFileSize(FPath* path) override
	{
		auto found = files.find(nativeUtf8(path->getFullText()));
		return found == files.end() ? 0 : int64(found->second.size());
	}
	bool pathQuery2(FPath*) override { return true; }

	std::map<std::string, std::string> files{{"/a.txt", "inside"}};
	int32 lastMode = 0;
};

// Each request names the whole URI, while MapArchive knows only inner paths such as /a.txt, so a
// right answer shows that the file system found the archive by its key and passed on the rest.
TEST(NativeArchiveAccess, ArchivePathsGoToTheirArchive)
{
	FNFileSystem& fs = *FNFileSystem::instance();
	FArchiveManager* manager = FArchiveManager::instance();
	auto* archive = new MapArchive;
	ASSERT_TRUE(manager->registerArchive(archive, String(u"archive"), String(u"NATIVEKEY")));

	FNPath file(u"archive://NATIVEKEY/a.txt", FPath::kFile);
	FNPath folder(u"archive://NATIVEKEY/dir/", FPath::kFolder);
	FNPath missing(u"archive://NATIVEKEY/none.txt", FPath::kFile);
	EXPECT_TRUE(fs.fileExists(&file));
	EXPECT_FALSE(fs.fileExists(&missing));
	EXPECT_FALSE(fs.fileExists(&folder)) << "folders in archives are asked with folderExists";
	EXPECT_TRUE(fs.folderExists(&folder));
	EXPECT_EQ(fs.getFileSize(&file), 6);
	EXPECT_EQ(fs.getDriveKind(&file), 64);
	EXPECT_TRUE(fs.pathQuery2(&file));
	EXPECT_FALSE(fs.isWritable(&file));
	String root;
	EXPECT_TRUE(fs.getVolumeName(&file, root));
	EXPECT_EQ(nativeUtf8(root), "archive://NATIVEKEY");
	// Starts at 1 so that the 0 checked below can only come from the call.
	uint64 free = 1;
	EXPECT_TRUE(fs.getVolumeSpace(&file, &free, nullptr));
	EXPECT_EQ(free, 0u);

	// Reading: always mode 5 inside the archive; never unbuffered.
	EXPECT_EQ(fs.openFile(&file, 0x21, nullptr), nullptr);
	FStream* stream = fs.openFile(&file, 1, nullptr);
	ASSERT_NE(stream, nullptr);
	// The caller opened with mode 1, yet the archive must have been given 5.
	EXPECT_EQ(archive->lastMode, 5);
	// Zero-filled because readRaw adds no terminator: the bytes after the six that are read end
	// the text for EXPECT_STREQ.
	char buffer[16] = {};
	EXPECT_EQ(stream->readRaw(buffer, sizeof buffer), 6);
	EXPECT_STREQ(buffer, "inside");
	// Closing gives up the stream's reference through release(), so the stream must not be used
	// afterwards.
	EXPECT_TRUE(fs.closeFile(stream));
	EXPECT_EQ(fs.createFile(&file, 2, nullptr), nullptr) << "archives are not written through here";

	// Copying out of the archive onto the disk.
	char pattern[] = "/tmp/sw-native-archive-XXXXXX";
	// mkdtemp writes the unique name into the pattern itself, which therefore has to be a writable
	// array.
	std::string place = ::mkdtemp(pattern);
	FNPath target(place + "/out.txt", FPath::kFile);
	FPath* copied = fs.copyFileTo(&file, &target, nullptr, 0, false);
	ASSERT_NE(copied, nullptr);
	// The returned path belongs to the caller, who has to release it.
	copied->release();
	std::ifstream in(place + "/out.txt");
	EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "inside");
	std::system(("rm -rf '" + place + "'").c_str());

	// The archive leaves the manager before its last use here is released. The file path object
	// outlives both, and asking it again shows that the archive is looked up anew for each
	// request.
	EXPECT_TRUE(manager->unregisterArchive(archive));
	archive->release();
	EXPECT_FALSE(fs.fileExists(&file)) << "an archive nobody serves holds nothing";
}

} // namespace
