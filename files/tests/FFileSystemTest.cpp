/*
 * Tests the generic copying and counting of FFileSystem against in-memory file systems.
 * MapFileSystem hands out VectorStreams that refer straight to the byte vectors in its map, which
 * lets a test inspect a target or make a read fail partway. CancellingHook raises the abort flag
 * from inside a progress call, and TreeFileSystem serves folder listings by name for the recursive
 * count.
 */
#include "files/FFileSystem.h"

#include "files/FPath.h"
#include "files/FStream.h"
#include "core/ProgressHook.h"
#include "files/tests/FilesTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <vector>

namespace Quillmark {
namespace {

using Testing::u8;

// A stream over a byte vector that can be told to fail its reads from a given offset.
class VectorStream : public FStream
{
public:
	// Keeps a reference to the vector, which must outlive the stream. A negative failReadAt
	// switches the failure off.
	explicit VectorStream(std::vector<uint8>& bytes, int64 failReadAt = -1) : bytes(bytes), failReadAt(failReadAt) {}

	void rewind() override { position = 0; }
	int64 readRaw(void* buffer, int64 size) override
	{
		// Only the start of a read is compared, so a read that begins below the offset succeeds
		// even if it runs past it.
		if(failReadAt >= 0 && position >= failReadAt)
			return -1;
		int64 count = std::min<int64>(size, int64(bytes.size()) - position);
		if(count <= 0)
			return 0;
		std::memcpy(buffer, bytes.data() + position, size_t(count));
		position += count;
		return count;
	}
	int64 writeRaw(const void* buffer, int64 size) override
	{
		// Appends whatever the position is and leaves the position alone, which is enough for a
		// copy that writes front to back.
		bytes.insert(bytes.end(), static_cast<const uint8*>(buffer), static_cast<const uint8*>(buffer) + size);
		return size;
	}
	using FStream::seek;
	using FStream::tell;
	// The mode is ignored: pos is taken as an offset from the start.
	int64 seek(int64 pos, int32 mode) override { return position = pos; }
	int64 tell() override { return position; }

private:
	std::vector<uint8>& bytes;
	int64 failReadAt;
	int64 position = 0;
};

// Files by full path text, and folders as a list of child paths.
class MapFileSystem : public FFileSystem
{
public:
	CmObject* clone() const override { return nullptr; }

	FStream* createFile(FPath* path, int32 mode, int32* error) override
	{
		// The key is the name without its folder. Indexing creates the entry, and std::map keeps
		// the reference valid while others are added, but the entry must not be erased while the
		// stream is in use.
		auto& bytes = files[u8(path->getName())];
		bytes.clear();
		return new VectorStream(bytes);
	}
	FStream* openFile(FPath* path, int32 mode, int32* error) override
	{
		// Uses find rather than indexing, so that a failed open does not create an empty file.
		auto found = files.find(u8(path->getName()));
		if(found == files.end())
			return nullptr;
		return new VectorStream(found->second, failReadAt);
	}
	bool closeFile(FStream* stream) override
	{
		stream->release();
		return true;
	}
	bool deleteFile(FPath* path) override { return files.erase(u8(path->getName())) == 1; }
	bool fileExists(FPath* path) override { return files.count(u8(path->getName())) != 0; }
	int64 getFileSize(FPath* path) override
	{
		auto found = files.find(u8(path->getName()));
		return found == files.end() ? 0 : int64(found->second.size());
	}

	std::map<std::string, std::vector<uint8>> files;
	int64 failReadAt = -1;
};

// Cancels once the progress passes a value.
class CancellingHook : public ProgressHook
{
public:
	explicit CancellingHook(int32 cancelAt) : cancelAt(cancelAt) {}
	void setProgress(int32 progress) override
	{
		ProgressHook::setProgress(progress);
		// The flag is null unless a caller or a running copy has installed one, hence the check
		// before writing through it.
		if(progress >= cancelAt && getAbortFlag())
			*getAbortFlag() = 1;
	}
	int32 cancelAt;
};

// With i * 7 alone the bytes would repeat every 256; adding i >> 8 shifts each run (byte 0 is 0,
// byte 256 is 1), so the pattern repeats only after 65536 bytes.
std::vector<uint8> pattern(size_t size)
{
	std::vector<uint8> bytes(size);
	for(size_t i = 0; i < size; i++)
		bytes[i] = uint8(i * 7 + (i >> 8));
	return bytes;
}

TEST(FFileSystem, CopyFileCopiesAcrossSystemsAndRespectsOverwrite)
{
	MapFileSystem from, to;
	from.files["a"] = pattern(200000);
	FPath source(u"a", u"/x/", FPath::kFile), target(u"b", u"/y/", FPath::kFile);

	EXPECT_EQ(FFileSystem::copyFile(&from, &source, &to, &target, nullptr, false, nullptr), &target);
	EXPECT_EQ(to.files["b"], from.files["a"]);

	// A shorter target with other content shows both outcomes: without overwrite its 3 bytes
	// survive, with overwrite it is replaced as a whole.
	to.files["b"] = {1, 2, 3};
	EXPECT_EQ(FFileSystem::copyFile(&from, &source, &to, &target, nullptr, false, nullptr), nullptr);
	EXPECT_EQ(to.files["b"].size(), 3u);
	EXPECT_EQ(FFileSystem::copyFile(&from, &source, &to, &target, nullptr, true, nullptr), &target);
	EXPECT_EQ(to.files["b"], from.files["a"]);

	FPath missing(u"none", u"/x/", FPath::kFile);
	EXPECT_EQ(FFileSystem::copyFile(&from, &missing, &to, &target, nullptr, true, nullptr), nullptr);
}

TEST(FFileSystem, EmptyFileIsCopiedWithoutTouchingTheHook)
{
	MapFileSystem system;
	system.files["a"] = {};
	FPath source(u"a", u"/", FPath::kFile), target(u"b", u"/", FPath::kFile);
	// With a threshold of 0, any progress report made while an abort flag is installed would
	// cancel, so this copy would fail if the hook were driven for an empty file.
	CancellingHook hook(0);
	EXPECT_EQ(system.copy(&source, &target, &hook, nullptr), &target);
	EXPECT_EQ(hook.getNesting(), 0);
	EXPECT_EQ(hook.getAbortFlag(), nullptr);
	EXPECT_TRUE(system.files.count("b"));
}

TEST(FFileSystem, CancelInSecondBlockRemovesTarget)
{
	MapFileSystem system;
	system.files["a"] = pattern(4 * 65536);
	FPath source(u"a", u"/", FPath::kFile), target(u"b", u"/", FPath::kFile);
	// One above 65536: a progress of 65536 passes and 131072 cancels, which leaves a partly
	// written target for copy to delete.
	CancellingHook hook(65537);
	EXPECT_EQ(system.copy(&source, &target, &hook, nullptr), nullptr);
	EXPECT_FALSE(system.files.count("b"));
	EXPECT_EQ(hook.getAbortFlag(), nullptr) << "the local cancel flag is removed again";
	EXPECT_EQ(hook.getNesting(), 0);

	// A caller's own flag stays in place.
	char8 own = 0;
	// The threshold is far above the file's 262144 bytes, so this hook does not cancel and only
	// the handling of the caller's flag is tested.
	CancellingHook second(1 << 30);
	second.setAbortFlag(&own);
	EXPECT_EQ(system.copy(&source, &target, &second, nullptr), &target);
	EXPECT_EQ(second.getAbortFlag(), &own);
}

TEST(FFileSystem, ReadErrorFailsTheCopyAndRemovesTheTarget)
{
	MapFileSystem system;
	system.files["a"] = pattern(3 * 65536);
	// A read starting at 0 succeeds and one starting at 65536 returns -1, so the error can arrive
	// after the target has received data.
	system.failReadAt = 65536;
	FPath source(u"a", u"/", FPath::kFile), target(u"b", u"/", FPath::kFile);
	EXPECT_EQ(system.copy(&source, &target, nullptr, nullptr), nullptr);
	EXPECT_FALSE(system.files.count("b"));
	EXPECT_EQ(system.files["a"].size(), 3u * 65536);
}

// A folder tree by name: a folder's entries are listed under its name.
class TreeFileSystem : public FFileSystem
{
public:
	class Iterator : public FFileIterator
	{
	public:
		Iterator(FPath* folder, std::vector<std::pair<std::string, bool>> entries) : FFileIterator(folder), entries(std::move(entries)) {}
		// index is one past the entry that next gave last, so current is null before the first
		// next. At the end next returns null without moving index, and current still gives the
		// last entry.
		FPath* current() override { return index > 0 && index <= entries.size() ? &entry : nullptr; }
		FPath* next() override
		{
			if(index >= entries.size())
				return nullptr;
			auto& item = entries[index++];
			// The same member is overwritten on each call, so a pointer from next shows the new
			// entry after the following call.
			entry = FPath(Testing::u16(item.first).c_str(), u"/", item.second ? FPath::kFolder : FPath::kFile);
			return &entry;
		}
		void reset() override { index = 0; }
		std::vector<std::pair<std::string, bool>> entries;
		size_t index = 0;
		FPath entry;
	};

	CmObject* clone() const override { return nullptr; }
	FFileIterator* createIterator(FPath* folder, bool, bool) override
	{
		// An unknown folder gives a null iterator, which countEntries has to accept.
		auto found = tree.find(u8(folder->getName()));
		return found == tree.end() ? nullptr : new Iterator(folder, found->second);
	}
	int64 getFileSize(FPath* path) override { return 10; }

	std::map<std::string, std::vector<std::pair<std::string, bool>>> tree;
};

TEST(FFileSystem, CountEntries)
{
	TreeFileSystem system;
	system.tree["top"] = {{"f1", false}, {"f2", false}, {"sub", true}};
	system.tree["sub"] = {{"f3", false}};
	FPath top(u"top", u"/", FPath::kFolder);

	struct Case
	{
		bool countFolders, recursive;
		int32 expected;
	};
	// The tree holds files f1, f2 and f3 and the folder sub. Recursion adds f3 and countFolders
	// adds sub: (false, false) gives 2, (true, true) gives 4.
	for(Case c : {Case{false, true, 3}, Case{true, true, 4}, Case{false, false, 2}, Case{true, false, 3}})
		EXPECT_EQ(system.countEntries(&top, c.countFolders, c.recursive, nullptr), c.expected) << c.countFolders << c.recursive;

	// Sizes are added to the caller's value rather than replacing it: 5 + 3 files * 10 = 35.
	int64 total = 5;
	EXPECT_EQ(system.countEntries(&top, false, true, &total), 3);
	EXPECT_EQ(total, 35);

	FPath none(u"none", u"/", FPath::kFolder);
	total = 7;
	EXPECT_EQ(system.countEntries(&none, true, true, &total), 0);
	EXPECT_EQ(total, 7);
}

} // namespace
} // namespace Quillmark
