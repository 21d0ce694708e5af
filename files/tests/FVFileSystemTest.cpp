#include "files/FVFileSystem.h"

#include "files/FFileStream.h"
#include "files/FFileType.h"
#include "files/FNFileSystem.h"
#include "files/FNPath.h"
#include "files/FVfsHandler.h"
#include "files/tests/FilesTestSupport.h"

#include <gtest/gtest.h>

#include <set>
#include <sys/stat.h>
#include <vector>

namespace Quillmark {
namespace {

using Testing::u8;

bool onDisk(const std::string& path)
{
	struct stat info;
	return ::lstat(path.c_str(), &info) == 0;
}

// A container's file system that records what reaches it.
class RecordingFileSystem : public FFileSystem
{
public:
	CmObject* clone() const override { return nullptr; }
	bool fileExists(FPath* path) override
	{
		calls.push_back("exists " + u8(path->getFullText()));
		return true;
	}
	bool deleteFile(FPath* path) override
	{
		calls.push_back("delete " + u8(path->getFullText()));
		return true;
	}
	FPath* copy(FPath* source, FPath* target, ProgressHook*, int32*) override
	{
		calls.push_back("copy " + u8(source->getFullText()) + " " + u8(target->getFullText()));
		return target;
	}
	FStream* openFile(FPath* path, int32, int32*) override
	{
		calls.push_back("open " + u8(path->getFullText()));
		FFileStream* stream = new FFileStream(0);
		opened = new FNPath(*path);
		stream->setPath(opened);
		return stream;
	}
	bool closeFile(FStream* stream) override
	{
		calls.push_back("close");
		stream->release();
		return true;
	}
	std::vector<std::string> calls;
	FNPath* opened = nullptr;
};

RecordingFileSystem* lastOpened = nullptr;
int firstHandlerUses = 0;
int secondHandlerUses = 0;

FFileSystem* openFirst(FPath*)
{
	firstHandlerUses++;
	lastOpened = new RecordingFileSystem;
	return lastOpened;
}

FFileSystem* openSecond(FPath*)
{
	secondHandlerUses++;
	return new RecordingFileSystem;
}

FFileSystem* openNothing(FPath*)
{
	return nullptr;
}

class FVFileSystemTest : public Testing::TemporaryRoot
{
protected:
	void SetUp() override
	{
		TemporaryRoot::SetUp();
		skin = folder + "/Skins/Default";
		std::system(("mkdir -p '" + skin + "/graphics'").c_str());
		touch(skin + "/graphics/knob.png", "png");
		touch(skin + "/skin.xml", "<skin/>");
		touch(folder + "/Skins/outside.txt", "secret");
	}
	FVFileSystem* onSkin(bool readOnly)
	{
		FNPath root(skin, FPath::kFolder);
		return new FVFileSystem(&root, readOnly);
	}
	std::string skin;
};

TEST_F(FVFileSystemTest, FolderPathsMapOntoTheRoot)
{
	FVFileSystem* vfs = onSkin(true);
	ASSERT_TRUE(vfs->isValid());
	FPath knob(u"knob.png", u"/graphics/", FPath::kFile);
	FPath* inner = vfs->toInnerPath(&knob);
	ASSERT_NE(inner, nullptr);
	EXPECT_EQ(static_cast<FNPath*>(inner)->getPosixText(), skin + "/graphics/knob.png");
	EXPECT_TRUE(inner->isPlainFile());
	FPath* outer = vfs->toOuterPath(inner);
	EXPECT_EQ(u8(outer->getFolder()), "/graphics/");
	EXPECT_EQ(u8(outer->getName()), "knob.png");
	outer->release();
	inner->release();

	FPath rootPath(u"/", FPath::kFolder);
	FPath* innerRoot = vfs->toInnerPath(&rootPath);
	EXPECT_EQ(static_cast<FNPath*>(innerRoot)->getPosixText(), skin);
	innerRoot->release();

	EXPECT_TRUE(vfs->fileExists(&knob));
	EXPECT_EQ(vfs->getFileSize(&knob), 3);
	FPath missing(u"none.png", u"/graphics/", FPath::kFile);
	EXPECT_FALSE(vfs->fileExists(&missing));
	vfs->release();
}

TEST_F(FVFileSystemTest, ComponentsThatLeaveTheRootAreRefused)
{
	FVFileSystem* vfs = onSkin(false);
	struct Case
	{
		const char16* name;
		const char16* folder;
	};
	const Case cases[] = {
	    {u"outside.txt", u"/../"},
	    {u"outside.txt", u"/graphics/../../"},
	    {u"knob.png", u"/./graphics/"},
	    {u"..", u"/"},
	    {u".", u"/graphics/"},
	};
	for(const Case& c : cases)
	{
		FPath path(c.name, c.folder, FPath::kFile);
		SCOPED_TRACE(u8(path.getFullText()));
		EXPECT_EQ(vfs->toInnerPath(&path), nullptr);
		EXPECT_FALSE(vfs->fileExists(&path));
		EXPECT_FALSE(vfs->deleteFile(&path));
		EXPECT_EQ(vfs->getFileSize(&path), 0);
		EXPECT_EQ(vfs->createIterator(&path, false, false), nullptr);
	}
	EXPECT_TRUE(onDisk(folder + "/Skins/outside.txt"));
	EXPECT_TRUE(onDisk(skin + "/graphics/knob.png"));
	FPath escape(u"Skins", u"/../../", FPath::kFolder);
	EXPECT_FALSE(vfs->removeFolder(&escape, true));
	EXPECT_TRUE(onDisk(folder + "/Skins"));
	vfs->release();

	// Without a root the paths go through as they are, but still not upward.
	RecordingFileSystem* recorder = new RecordingFileSystem;
	FVFileSystem* wrapped = new FVFileSystem(recorder, false);
	FPath up(u"x", u"/a/../", FPath::kFile);
	EXPECT_FALSE(wrapped->deleteFile(&up));
	FPath fine(u"x", u"/a/", FPath::kFile);
	EXPECT_TRUE(wrapped->deleteFile(&fine));
	EXPECT_EQ(recorder->calls, std::vector<std::string>{"delete /a/x"});
	wrapped->release();
	recorder->release();
}

TEST_F(FVFileSystemTest, ReadOnlyRefusesEveryWriteIncludingCopy)
{
	RecordingFileSystem* recorder = new RecordingFileSystem;
	FVFileSystem* vfs = new FVFileSystem(recorder, true);
	FPath a(u"a", u"/", FPath::kFile);
	FPath b(u"b", u"/", FPath::kFile);
	EXPECT_EQ(vfs->copy(&a, &b, nullptr, nullptr), nullptr);
	EXPECT_FALSE(vfs->deleteFile(&a));
	EXPECT_EQ(vfs->createFile(&a, 2, nullptr), nullptr);
	EXPECT_TRUE(recorder->calls.empty());
	EXPECT_TRUE(vfs->fileExists(&a));

	vfs->setWritable(true);
	EXPECT_EQ(vfs->copy(&a, &b, nullptr, nullptr), &b);
	EXPECT_EQ(recorder->calls.back(), "copy /a /b");
	vfs->release();
	recorder->release();

	// On a folder: reading works, writing does not touch the disk.
	FVFileSystem* skinSystem = onSkin(true);
	FPath xml(u"skin.xml", u"/", FPath::kFile);
	FPath copyTarget(u"copy.xml", u"/", FPath::kFile);
	FPath newFolder(u"new", u"/", FPath::kFolder);
	EXPECT_TRUE(skinSystem->fileExists(&xml));
	FStream* opened = skinSystem->openFile(&xml, 1, nullptr);
	ASSERT_NE(opened, nullptr);
	char text[16] = {};
	EXPECT_EQ(opened->readRaw(text, sizeof text), 7);
	EXPECT_EQ(std::string(text), "<skin/>");
	EXPECT_TRUE(skinSystem->closeFile(opened));
	EXPECT_EQ(skinSystem->createFile(&copyTarget, 2, nullptr), nullptr);
	EXPECT_EQ(skinSystem->copy(&xml, &copyTarget, nullptr, nullptr), nullptr);
	EXPECT_FALSE(skinSystem->createFolder(&newFolder));
	EXPECT_FALSE(skinSystem->deleteFile(&xml));
	EXPECT_FALSE(skinSystem->rename(&xml, u"other.xml"));
	EXPECT_TRUE(onDisk(skin + "/skin.xml"));
	EXPECT_FALSE(onDisk(skin + "/new"));
	skinSystem->setWritable(true);
	EXPECT_TRUE(skinSystem->createFolder(&newFolder));
	EXPECT_TRUE(onDisk(skin + "/new"));
	skinSystem->release();
}

TEST_F(FVFileSystemTest, IterationShowsPathsBelowTheRoot)
{
	FVFileSystem* vfs = onSkin(true);
	FPath rootPath(u"/", FPath::kFolder);
	FFileIterator* iterator = vfs->createIterator(&rootPath, false, true);
	ASSERT_NE(iterator, nullptr);
	std::set<std::string> top;
	FPath* graphics = nullptr;
	while(FPath* entry = iterator->next())
	{
		top.insert(u8(entry->getFullText()) + (entry->isFolder() ? " folder" : " file"));
		if(entry->isFolder())
			graphics = static_cast<FPath*>(entry->clone());
	}
	EXPECT_EQ(top, (std::set<std::string>{"/graphics folder", "/skin.xml file"}));
	// The iterator may outlive the file system's own reference.
	vfs->release();
	iterator->reset();
	EXPECT_NE(iterator->next(), nullptr);
	iterator->release();

	vfs = onSkin(true);
	ASSERT_NE(graphics, nullptr);
	iterator = vfs->createIterator(graphics, false, true);
	ASSERT_NE(iterator, nullptr);
	FPath* knob = iterator->next();
	ASSERT_NE(knob, nullptr);
	EXPECT_EQ(u8(knob->getFolder()), "/graphics/");
	EXPECT_EQ(u8(knob->getName()), "knob.png");
	EXPECT_EQ(iterator->next(), nullptr);
	iterator->release();
	FPath missing(u"nothing", u"/", FPath::kFolder);
	EXPECT_EQ(vfs->createIterator(&missing, false, true), nullptr);
	graphics->release();
	vfs->release();
}

TEST_F(FVFileSystemTest, ContainersOpenThroughTheFirstMatchingHandler)
{
	static FFileType packed(u"Packed Skin", 0, u"swpack");
	static FFileType unopenable(u"Broken", 0, u"swbroken");
	FVfsHandler::registerHandler(&packed, openFirst);
	FVfsHandler::registerHandler(&packed, openSecond);
	FVfsHandler::registerHandler(&unopenable, openNothing);

	touch(folder + "/Default.swpack", "x");
	FNPath container(folder + "/Default.swpack", FPath::kFile);
	FVFileSystem* vfs = new FVFileSystem(&container, true);
	EXPECT_TRUE(vfs->isValid());
	EXPECT_EQ(firstHandlerUses, 1);
	EXPECT_EQ(secondHandlerUses, 0);

	// A stream keeps its path while it is open.
	FPath xml(u"skin.xml", u"/", FPath::kFile);
	FStream* stream = vfs->openFile(&xml, 1, nullptr);
	ASSERT_NE(stream, nullptr);
	FNPath* kept = lastOpened->opened;
	kept->addRef();
	EXPECT_EQ(kept->getRefCount(), 3);
	EXPECT_TRUE(vfs->closeFile(stream));
	EXPECT_EQ(kept->getRefCount(), 1);
	kept->release();
	EXPECT_EQ(lastOpened->calls, (std::vector<std::string>{"open /skin.xml", "close"}));
	vfs->release();

	for(const char* name : {"/Default.swbroken", "/Default.unknowntype"})
	{
		touch(folder + name, "x");
		FNPath other(folder + name, FPath::kFile);
		FVFileSystem* invalid = new FVFileSystem(&other, false);
		EXPECT_FALSE(invalid->isValid());
		EXPECT_FALSE(invalid->fileExists(&xml));
		String volume(u"keep");
		EXPECT_FALSE(invalid->getVolumeName(&xml, volume));
		EXPECT_TRUE(volume.isEmpty());
		invalid->release();
	}
}

} // namespace
} // namespace Quillmark

namespace Quillmark {
namespace {

TEST_F(FVFileSystemTest, CopiesAFolderBetweenFileSystems)
{
	std::string target = folder + "/Copy";
	mkdir(target.c_str(), 0755);
	FVFileSystem* source = onSkin(true);
	FNPath targetRoot(target, FPath::kFolder);
	FVFileSystem* writable = new FVFileSystem(&targetRoot, false);
	FVFileSystem* readOnly = new FVFileSystem(&targetRoot, true);
	FPath rootPath(u"/", FPath::kFolder);
	FPath graphics(u"graphics", u"/", FPath::kFolder);
	std::system(("mkdir -p '" + target + "/graphics'").c_str());

	EXPECT_FALSE(copyFolderBetweenFileSystems(source, &graphics, readOnly, nullptr));
	EXPECT_FALSE(onDisk(target + "/graphics/knob.png"));
	EXPECT_TRUE(copyFolderBetweenFileSystems(source, &graphics, writable, nullptr));
	EXPECT_TRUE(onDisk(target + "/graphics/knob.png"));
	// A folder entry cannot be copied as a file: the copy stops there.
	EXPECT_FALSE(copyFolderBetweenFileSystems(source, &rootPath, writable, nullptr));
	source->release();
	writable->release();
	readOnly->release();
}

} // namespace
} // namespace Quillmark
