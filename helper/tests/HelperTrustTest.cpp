// The launcher starts the helper as root and the installation makes programs that root runs
// and trusts: neither goes on when a user could swap a folder on the way from "/" to what it
// starts, installs or records, or could change the bundle the set-group-id application loads
// its code from.

#include "helper/protocol/HelperProtocol.h"
#include "helper/protocol/HelperSocket.h"

#include "HelperTestRoot.h"

using namespace Quillmark;
using namespace Quillmark::HelperTest;

namespace {

bool exists(const std::string& path)
{
	struct stat info;
	return ::lstat(path.c_str(), &info) == 0;
}

// Gives an item to the test user for the time it lives.
class GivenToUser
{
public:
	explicit GivenToUser(const std::string& path) : path(path)
	{
		::lstat(path.c_str(), &before);
		EXPECT_EQ(::lchown(path.c_str(), kUserId, kUserGroup), 0) << path;
	}
	~GivenToUser() { ::lchown(path.c_str(), before.st_uid, before.st_gid); }

private:
	std::string path;
	struct stat before{};
};

} // namespace

class HelperTrust : public HelperTestRoot
{
protected:
	// While no helper runs, the user is given the folder above the record: the launcher's next
	// start of the helper is refused, and the launcher ends with status 1.
	void expectTheLauncherToLookAgainBeforeTheNextStart()
	{
		ClientRun quit = run({"quit"});
		ASSERT_EQ(quit.status, 0);
		ASSERT_TRUE(waitForLauncher("exited with status 0")) << launcherLog();

		GivenToUser given(root + "/Library");
		// A connection that waits has the launcher start the helper.
		const int waiting = HelperSocket::connectTo(HelperPaths::socketPath());
		ASSERT_GE(waiting, 0) << std::strerror(errno);
		int status = 0;
		pid_t ended = 0;
		StateWait::waitUntil([&] { return (ended = ::waitpid(launcher, &status, WNOHANG)) != 0; }, std::chrono::milliseconds(5));
		::close(waiting);
		ASSERT_EQ(ended, launcher) << launcherLog();
		launcher = -1;
		EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << launcherLog();
		EXPECT_NE(launcherLog().find("refusing to start the helper: the record of the application " + HelperPaths::clientRecordPath()),
		          std::string::npos)
		    << launcherLog();
		EXPECT_EQ(countOf(launcherLog(), "started the helper"), 1) << launcherLog();
	}
};

// The launcher as systemd runs it, on the socket the service manager hands it.
class HelperTrustUnderAServiceManager : public HelperTrust
{
protected:
	HelperTrustUnderAServiceManager() { socketFromServiceManager = true; }
};

TEST_F(HelperTrust, TheLauncherRefusesToStartWhatAUserCouldHaveSwapped)
{
	stopLauncher();
	// The helper named through a link that leads into a folder of the user's.
	std::string userFolder = root + "/home/user";
	ASSERT_TRUE(HelperFileManager::createDirectory(userFolder).ok());
	installProgram(userFolder + "/helper", HELPER_PROGRAM);
	ASSERT_EQ(::symlink((userFolder + "/helper").c_str(), (root + "/opt/linked-helper").c_str()), 0);

	struct Case
	{
		const char* what;
		std::string givenToUser;
		std::string helper;
		const char* refused;
	};
	const Case cases[] = {
	    {"the root's Library belongs to the user", root + "/Library", helperProgram, "the record of the application"},
	    {"the programs' folder belongs to the user", root + "/opt/helper", helperProgram, "the launcher"},
	    {"the helper leads into the user's folder", userFolder, root + "/opt/linked-helper", "the helper"},
	};
	for(const Case& c : cases)
	{
		SCOPED_TRACE(c.what);
		GivenToUser given(c.givenToUser);
		Ended ended = runToEnd(launcherProgram, {"--helper", c.helper}, root + "/refused.err");
		EXPECT_EQ(ended.status, 1) << ended.errors;
		EXPECT_NE(ended.errors.find(std::string("refusing to start the helper: ") + c.refused), std::string::npos) << ended.errors;
		EXPECT_FALSE(exists(HelperPaths::socketPath())) << "nothing listens";
	}
	// Root's alone again, the same launcher serves.
	startLauncher();
	EXPECT_EQ(run({"version"}).output, "version 1 14\n");
}

TEST_F(HelperTrust, TheLauncherLooksAgainBeforeEveryStartOfTheHelper)
{
	expectTheLauncherToLookAgainBeforeTheNextStart();
	EXPECT_FALSE(exists(HelperPaths::socketPath())) << "the launcher removes its own socket";
}

// On the service manager's socket the launcher trusts no more than on its own, and leaves that
// socket to the service manager.
TEST_F(HelperTrustUnderAServiceManager, TheLauncherLooksAgainBeforeEveryStartOfTheHelper)
{
	const ino_t socket = inodeOf(HelperPaths::socketPath());
	expectTheLauncherToLookAgainBeforeTheNextStart();
	EXPECT_EQ(inodeOf(HelperPaths::socketPath()), socket);
}

TEST_F(HelperTrust, TheInstallationRefusesFoldersAndBundlesAUserCouldChange)
{
	std::string tools = root + "/Library/PrivilegedHelperTools/";
	std::string units = root + "/etc/systemd/system";
	ASSERT_TRUE(HelperFileManager::createDirectory(root + "/etc").ok());
	std::string macos = client.substr(0, client.rfind('/'));
	// A library the application would load from its own folder.
	std::string library = macos + "/libflatcanvas.so.2";
	writeFile(library, "code", 0644);
	// As before installation: the application is root's, without the callers' group.
	ASSERT_EQ(::chown(client.c_str(), 0, 0), 0);
	ASSERT_EQ(::chmod(client.c_str(), 0755), 0);
	gid_t group = applicationGroup();
	std::vector<std::string> install = {"--install", client, "--root", root, "--group", std::to_string(group), "--helper", helperProgram};

	struct Case
	{
		const char* what;
		std::string givenToUser;
	};
	const Case cases[] = {
	    {"the root's Library belongs to the user", root + "/Library"},
	    {"the folder of the units belongs to the user", root + "/etc"},
	    {"a bundle folder of the application belongs to the user", macos},
	    {"a library in the application's bundle belongs to the user", library},
	    {"the helper to install lies in a folder of the user's", root + "/opt/helper"},
	};
	for(const Case& c : cases)
	{
		SCOPED_TRACE(c.what);
		GivenToUser given(c.givenToUser);
		Ended ended = runToEnd(launcherProgram, install, root + "/install.err");
		EXPECT_EQ(ended.status, 1) << ended.errors;
		EXPECT_NE(ended.errors.find("not root's alone"), std::string::npos) << ended.errors;
		// Nothing was installed or changed.
		EXPECT_FALSE(exists(tools + HelperProtocol::kLabel));
		EXPECT_FALSE(exists(tools + "CarvelLibraryInstallerHelperLauncher"));
		EXPECT_FALSE(exists(units));
		struct stat program;
		ASSERT_EQ(::stat(client.c_str(), &program), 0);
		EXPECT_EQ(program.st_mode & 07777, 0755u);
		EXPECT_EQ(program.st_gid, 0u);
	}

	// Root's alone, everything is installed, and the missing folders are made root's, 0755.
	Ended ended = runToEnd(launcherProgram, install, root + "/install.err");
	ASSERT_EQ(ended.status, 0) << ended.errors;
	EXPECT_TRUE(exists(tools + HelperProtocol::kLabel));
	struct stat info;
	ASSERT_EQ(::stat(units.c_str(), &info), 0);
	EXPECT_EQ(info.st_uid, 0u);
	EXPECT_EQ(info.st_mode & 07777, 0755u);
	ASSERT_EQ(::stat(client.c_str(), &info), 0);
	EXPECT_EQ(info.st_mode & 07777, 02755u);
	EXPECT_EQ(info.st_gid, group);
}
