#include "files/FNFileSystem.h"

#include "files/FNPath.h"
#include "files/tests/FilesTestSupport.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

namespace Quillmark {
namespace {

using Testing::u8;

class FNFileSystemTest : public Testing::TemporaryRoot
{
protected:
	std::string place(const std::string& name, const std::string& content)
	{
		std::string path = folder + "/" + name;
		std::ofstream(path) << content;
		return path;
	}
	static std::string contentOf(const std::string& path)
	{
		std::ifstream in(path);
		return std::string(std::istreambuf_iterator<char>(in), {});
	}
	FNFileSystem& fs = *FNFileSystem::instance();
};

TEST_F(FNFileSystemTest, MakeValidName)
{
	String name(u"a/b*c?");
	EXPECT_TRUE(fs.makeValidName(name, 0, false));
	EXPECT_EQ(u8(name), "a_b_c_");
	String plain(u"abc");
	EXPECT_FALSE(fs.makeValidName(plain, 0, false));
	EXPECT_EQ(u8(plain), "abc");
}

TEST_F(FNFileSystemTest, FileExistsAndFolders)
{
	FNPath dir(folder, FPath::kFolder);
	EXPECT_TRUE(fs.fileExists(&dir));
	EXPECT_TRUE(fs.folderExists(&dir));
	FNPath nested(folder + "/a/b/c", FPath::kFolder);
	EXPECT_TRUE(fs.createFolder(&nested));
	EXPECT_TRUE(Host::isDirectory((folder + "/a/b/c").c_str()));
	FNPath inFile(folder + "/x/y/z.txt", FPath::kFile);
	EXPECT_TRUE(fs.createFolder(&inFile));
	EXPECT_TRUE(Host::isDirectory((folder + "/x/y").c_str()));
	EXPECT_FALSE(Host::isDirectory((folder + "/x/y/z.txt").c_str()));
	place("a/b/c/f", "1");
	FNPath a(folder + "/a", FPath::kFolder);
	EXPECT_FALSE(fs.removeFolder(&a, false));
	EXPECT_TRUE(fs.removeFolder(&a, true));
	EXPECT_FALSE(Host::isDirectory((folder + "/a").c_str()));
}

TEST_F(FNFileSystemTest, RenameReplacesAndRestoresNameOnFailure)
{
	place("one", "1");
	place("two", "2");
	FNPath one(folder + "/one", FPath::kFile);
	EXPECT_TRUE(fs.rename(&one, u"two"));
	EXPECT_EQ(u8(one.getName()), "two");
	EXPECT_EQ(contentOf(folder + "/two"), "1");
	FNPath missing(folder + "/none", FPath::kFile);
	EXPECT_FALSE(fs.rename(&missing, u"other"));
	EXPECT_EQ(u8(missing.getName()), "none");
}

TEST_F(FNFileSystemTest, MoveRefusesExistingTargetsEvenUnreadableOnes)
{
	std::string from = place("from", "source");
	std::string to = place("to", "target");
	FNPath source(from, FPath::kFile), target(to, FPath::kFile);
	EXPECT_FALSE(fs.move(&source, &target, true));
	::chmod(to.c_str(), 0);
	EXPECT_FALSE(fs.move(&source, &target, true));
	::chmod(to.c_str(), 0644);
	EXPECT_EQ(contentOf(from), "source");
	EXPECT_EQ(contentOf(to), "target");

	FNPath fresh(folder + "/moved", FPath::kFile);
	EXPECT_TRUE(fs.move(&source, &fresh, true));
	EXPECT_EQ(contentOf(folder + "/moved"), "source");
	EXPECT_EQ(source.getPosixText(), folder + "/moved");
	EXPECT_FALSE(Host::canOpenForReading(from.c_str()));
}

TEST_F(FNFileSystemTest, ChangeFileTypeKeepsPathWhenRenameFails)
{
	FNPath missing(folder + "/none.wav", FPath::kFile);
	FNPath other(folder + "/x.aif", FPath::kFile);
	EXPECT_FALSE(fs.changeFileType(&missing, &other));
	EXPECT_EQ(u8(missing.getName()), "none.wav");
}

TEST_F(FNFileSystemTest, WritableBits)
{
	std::string path = place("w", "1");
	FNPath item(path, FPath::kFile);
	EXPECT_TRUE(fs.setWritable(&item, false));
	struct stat info;
	::stat(path.c_str(), &info);
	EXPECT_EQ(info.st_mode & S_IWUSR, 0u);
	EXPECT_TRUE(fs.setWritable(&item, true));
	EXPECT_TRUE(fs.isWritable(&item));
	EXPECT_EQ(fs.getFileSize(&item), 1);
}

} // namespace
} // namespace Quillmark
