/*
 * Real files in a temporary folder are opened, written, globbed and streamed through the URI file
 * system. Most tests take the process-wide file system, build a "file" or a scheme-less URI for a
 * name in that folder, and compare the result with what an independent ifstream reads back. The
 * last test goes through Streamer instead, which takes a plain path.
 */
#include "files/fs/BufferedFileHandle.h"
#include "files/fs/FilesystemBase.h"
#include "files/fs/IStream.h"
#include "files/fs/PathText.h"
#include "files/fs/Resolver.h"
#include "files/fs/Streamer.h"
#include "files/tests/FilesTestSupport.h"

#include <fstream>
#include <set>
#include <sstream>

namespace Quillmark::FS {

namespace {

// The URI file system on real files, reached through "file" URIs and scheme-less ones.
class FsUriOnDisk : public Quillmark::Testing::TemporaryRoot
{
protected:
	Core::URI fileURI(const char8* name) { return Core::URI(Core::String("file://" + folder + "/" + name)); }
	Core::URI plainURI(const char8* name) { return Core::URI::fromPath(folder + "/" + name); }
	std::string contentOf(const char8* name)
	{
		std::ifstream in(folder + "/" + name, std::ios::binary);
		std::stringstream content;
		content << in.rdbuf();
		return content.str();
	}

	IFilesystem* files = getFilesystem();
};

} // namespace

TEST_F(FsUriOnDisk, OpenModesThroughURIs)
{
	struct Case
	{
		uint32 mode;
		const char8* after; // content after writing "new" over "old"
	};
	// Modes 16 and 48 replace the old content, so the added 32 makes no difference to it. Mode 17,
	// which is 16 with the lowest bit set, keeps "old" and puts "new" behind it.
	for(Case test : {Case{16, "new"}, Case{48, "new"}, Case{17, "oldnew"}})
	{
		// Each round has to start from "old" again. Otherwise the append round would find the
		// "new" of the round before and end with "newnew".
		touch(folder + "/m.txt", "old");
		Result<std::shared_ptr<IStream>> opened = files->open(fileURI("m.txt"), static_cast<OpenMode>(test.mode), false);
		ASSERT_TRUE(opened) << test.mode;
		EXPECT_EQ(opened.value()->write("new", 3), 3u);
		opened.value()->close();
		EXPECT_EQ(contentOf("m.txt"), test.after) << test.mode;
	}
	Result<std::shared_ptr<IStream>> refused = files->open(plainURI("m.txt"), static_cast<OpenMode>(4), false);
	ASSERT_FALSE(refused);
	EXPECT_EQ(refused.error(), genericError(1, "unable to open file"));
	// The content left by the last round is still whole, so the refused open did not truncate the
	// file.
	EXPECT_EQ(contentOf("m.txt"), "oldnew");
}

TEST_F(FsUriOnDisk, BufferedBlocksWithFlushes)
{
	Result<std::shared_ptr<IStream>> opened = files->open(fileURI("blocks.bin"), OpenMode::write, true);
	ASSERT_TRUE(opened);
	// The last argument of open asked for buffering, and the cast proves that a buffered handle
	// was made. It also gives access to the block size and flush.
	auto* buffered = dynamic_cast<BufferedFileHandle*>(opened.value().get());
	ASSERT_NE(buffered, nullptr);
	size_t block = buffered->blockSize();
	// Three and a half blocks: three writes fill a block exactly and the last one leaves it half
	// full.
	std::string data(block * 3 + block / 2, '\0');
	// i * 31 alone repeats every 256 bytes and would make blocks of such a multiple identical. The
	// i / 977 term shifts the pattern, so a block that is lost, doubled or swapped shows up in the
	// comparison.
	for(size_t i = 0; i < data.size(); i++)
		data[i] = static_cast<char8>(i * 31 + i / 977);
	for(size_t at = 0; at < data.size(); at += block)
	{
		size_t count = std::min(block, data.size() - at);
		EXPECT_EQ(buffered->write(data.data() + at, count), count);
		// A flush after each full block must neither write it twice nor move the place where the
		// next one goes.
		EXPECT_EQ(buffered->flush(), 0);
	}
	opened.value()->close();
	EXPECT_EQ(contentOf("blocks.bin"), data);
}

TEST_F(FsUriOnDisk, GlobOnAFolder)
{
	for(const char8* name : {"a.txt", ".txt", "atxt", "b.TXT"})
		touch(folder + "/" + name);
	Result<std::vector<DirectoryEntry>> matched = files->glob(Core::URI(Core::String("file://" + folder)), "*.txt", IterationOption::none);
	ASSERT_TRUE(matched);
	// A set makes the comparison independent of the order in which the folder is listed.
	std::set<Core::String> names;
	for(const DirectoryEntry& entry : matched.value())
	{
		names.insert(pathFileName(entry.path.text()));
		EXPECT_EQ(entry.type, FileType::regular);
	}
	// The star also matches nothing, so ".txt" is found. "atxt" lacks the dot, and "b.TXT" differs
	// in case.
	EXPECT_EQ(names, (std::set<Core::String>{"a.txt", ".txt"}));

	Result<std::vector<DirectoryEntry>> invalid = files->glob(Core::URI::fromPath(folder), "[a", IterationOption::none);
	ASSERT_FALSE(invalid);
	EXPECT_EQ(invalid.error().message, "invalid pattern");
}

TEST_F(FsUriOnDisk, StreamerOnTheLocalFilesystem)
{
	touch(folder + "/s.txt", "0123456789");
	Streamer* streamer = Streamer::open(folder + "/s.txt", OpenMode::read);
	ASSERT_NE(streamer, nullptr);
	char8 buffer[100];
	int32 count = 0;
	// Asking for 100 bytes where 10 exist is a short read, not an error.
	EXPECT_EQ(streamer->read(buffer, 100, &count), ResultOk);
	EXPECT_EQ(count, 10);
	streamer->release();
	EXPECT_EQ(openBStream(folder + "/missing", OpenMode::read), nullptr);
}

} // namespace Quillmark::FS
