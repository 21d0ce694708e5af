/*
 * User folders are looked up here in a throwaway home, with XDG_CONFIG_HOME pointed at a folder
 * the test fills itself. The first test covers the parsing of user-dirs.dirs, where each call sees
 * the file as it is then. The second covers the folder getters, which keep their first answer for
 * the rest of the process, so its steps depend on their order.
 */
#include "files/FNPath.h"
#include "files/fs/NativeUserFolders.h"
#include "files/tests/FilesTestSupport.h"
#include "platform/host/HostFiles.h"

#include <gtest/gtest.h>

#include <fstream>

using namespace Quillmark;

namespace {

class UserFoldersTest : public Testing::TemporaryRoot
{
protected:
	void SetUp() override
	{
		TemporaryRoot::SetUp();
		const char* config = std::getenv("XDG_CONFIG_HOME");
		// The optional keeps an unset variable apart from one set to an empty text, so that
		// TearDown can put back exactly what was there.
		savedConfig = config ? std::optional<std::string>(config) : std::nullopt;
		setenv("XDG_CONFIG_HOME", (folder + "/config").c_str(), 1);
		Host::makeFolders(folder + "/config");
	}
	void TearDown() override
	{
		if(savedConfig)
			setenv("XDG_CONFIG_HOME", savedConfig->c_str(), 1);
		else
			unsetenv("XDG_CONFIG_HOME");
		TemporaryRoot::TearDown();
	}
	std::optional<std::string> savedConfig;
};

} // namespace

TEST_F(UserFoldersTest, XdgUserFoldersAndTheirFallbacks)
{
	const std::string home = folder + "/home";
	// No user-dirs.dirs exists yet, so the fallback name is placed under the home.
	EXPECT_EQ(SystemFolders::xdgUserFolder("XDG_VIDEOS_DIR", "Videos"), home + "/Videos");
	// The unnamed stream is destroyed at the end of this statement, which closes the file before
	// the lookups below read it.
	std::ofstream(folder + "/config/user-dirs.dirs") << "# written by a tool\n"
	                                                 << "XDG_VIDEOS_DIR=\"$HOME/Filme\"\n"
	                                                 << "XDG_MUSIC_DIR=\"/srv/music/\"\n"
	                                                 << "XDG_PICTURES_DIR=relative\n"
	                                                 << "XDG_DESKTOP_DIR=\"$HOMEWARD\"\n";
	EXPECT_EQ(SystemFolders::xdgUserFolder("XDG_VIDEOS_DIR", "Videos"), home + "/Filme");
	// The closing slash of "/srv/music/" is dropped.
	EXPECT_EQ(SystemFolders::xdgUserFolder("XDG_MUSIC_DIR", "Music"), "/srv/music");
	// A value that is neither absolute nor based on $HOME is ignored in favour of the fallback.
	EXPECT_EQ(SystemFolders::xdgUserFolder("XDG_PICTURES_DIR", "Pictures"), home + "/Pictures");
	// "$HOMEWARD" merely begins like $HOME and must not be expanded to the home followed by
	// "WARD".
	EXPECT_EQ(SystemFolders::xdgUserFolder("XDG_DESKTOP_DIR", "Desktop"), home + "/Desktop");
}

TEST_F(UserFoldersTest, FoldersAreFoundOnceAndKeptAndNoneIsMade)
{
	// The first call of each getter decides for the whole run: this test is their only user.
	ASSERT_TRUE(Host::makeFolders(folder + "/home/Videos"));
	FNPath movies = SystemFolders::getMoviesFolder();
	EXPECT_EQ(movies.getPosixText(), folder + "/home/Videos");
	EXPECT_TRUE(movies.isFolder());
	// A home without them: looking for a user's folder makes none (a chooser opened for want of
	// a path does not give the user a Documents folder).
	for(const FNPath& missing : {SystemFolders::getPicturesFolder(), SystemFolders::getUserMusicFolder(),
	                             SystemFolders::getDocumentsFolder(), SystemFolders::getDownloadsFolder(),
	                             SystemFolders::getDesktopFolder()})
		EXPECT_EQ(missing.getPosixText(), "");
	for(const char* name : {"Pictures", "Music", "Documents", "Downloads", "Desktop"})
		EXPECT_FALSE(Host::isDirectory((folder + "/home/" + name).c_str())) << name;
	// The home changes after the first lookup, and the movies folder still has to be the one found
	// in the old home.
	setenv("HOME", (folder + "/root").c_str(), 1);
	EXPECT_EQ(SystemFolders::getMoviesFolder().getPosixText(), movies.getPosixText());

	FNPath trash = SystemFolders::getTrashFolder();
	// Unlike the user folders above, the trash is present on disk once it has been asked for.
	EXPECT_TRUE(Host::isDirectory((trash.getPosixText() + "/files").c_str())) << trash.getPosixText();

	FNPath empty = SystemFolders::getEmptyFolder();
	EXPECT_TRUE(empty.isFolder());
	// The empty folder is of the folder kind although it has neither a name nor a parent.
	EXPECT_TRUE(empty.getName().isEmpty());
	EXPECT_TRUE(empty.getFolder().isEmpty());
}
