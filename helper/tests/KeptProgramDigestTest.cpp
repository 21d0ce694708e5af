// The program's digest kept from one helper process to the next: each check here is a new
// HelperCallerCheck, as a new helper process has, and the test takes the program's connection
// itself on a socket of its own, so that it can count what each check hashed.

#include "HelperTestRoot.h"

#include "helper/HelperCallerCheck.h"
#include "helper/KeptProgramDigest.h"
#include "helper/protocol/HelperProtocol.h"
#include "helper/protocol/HelperSocket.h"

#include <cstring>
#include <functional>
#include <sys/socket.h>

using namespace Quillmark;
using namespace Quillmark::HelperTest;

namespace {

class KeptProgramDigestTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		if(::geteuid() != 0)
			GTEST_SKIP() << "the caller check needs root";
		root = protectedTemporaryFolder("swk");
		ASSERT_FALSE(root.empty()) << "no folder that only root can change for the path root";
		::setenv("SHELFWRIGHT_ROOT", root.c_str(), 1);
		tools = root + "/Library/PrivilegedHelperTools";
		ASSERT_TRUE(HelperFileManager::createDirectory(tools).ok());
		ASSERT_TRUE(HelperFileManager::createDirectory(root + "/opt").ok());
		program = root + "/opt/Shelfwright";
		ASSERT_TRUE(HelperFileManager::copyItem(HELPER_TEST_CLIENT, program).ok());
		::chmod(program.c_str(), 0755);
		// Bytes behind the program that it never reads, so that a test can change them and
		// still run it.
		struct stat info;
		ASSERT_EQ(::stat(program.c_str(), &info), 0);
		padAt = info.st_size;
		ASSERT_EQ(::truncate(program.c_str(), padAt + 4096), 0);
		recordFile = HelperPaths::clientRecordPath();
		std::string error;
		ASSERT_TRUE(AuthorizedClientRecord::write(recordFile, program, applicationGroup(), error)) << error;
		keptFile = KeptProgramDigest::pathFor(recordFile);
		ASSERT_TRUE(HelperFileManager::createDirectory(HelperPaths::socketFolder(HelperProtocol::kMachServiceName)).ok());
		listening = HelperSocket::listenAt(HelperPaths::socketPath(), 4);
		ASSERT_GE(listening, 0) << std::strerror(errno);
	}

	void TearDown() override
	{
		if(listening >= 0)
			::close(listening);
		if(!root.empty() && !HasFailure())
			HelperFileManager::removeItem(root);
		::unsetenv("SHELFWRIGHT_ROOT");
	}

	// Runs the program, which connects, and checks its connection with the check.
	HelperCallerCheckOutcome checkCaller(HelperCallerCheck& check)
	{
		HelperCallerCheckOutcome outcome;
		Spawned caller = spawn(program, {"version"});
		pollfd waiting{listening, POLLIN, 0};
		EXPECT_EQ(::poll(&waiting, 1, 10000), 1) << "the program did not connect";
		int connection = ::accept4(listening, nullptr, nullptr, SOCK_CLOEXEC);
		EXPECT_GE(connection, 0);
		if(connection < 0)
			return outcome;
		outcome = check.check(connection, recordFile);
		::close(connection);
		caller.finish();
		return outcome;
	}

	KeptProgramDigest::Identity programIdentity() const
	{
		struct stat info{};
		EXPECT_EQ(::stat(program.c_str(), &info), 0);
		return KeptProgramDigest::Identity::of(info);
	}

	std::string root;
	std::string tools;
	std::string program;
	off_t padAt = 0;
	std::string recordFile;
	std::string keptFile;
	int listening = -1;
};

// A digest that would refuse the program, kept for it in its present state.
const std::string kWrongDigest(64, '0');

} // namespace

TEST_F(KeptProgramDigestTest, ANewCheckTakesTheDigestKeptByTheRecordingOrAnEarlierCheck)
{
	HelperCallerCheck afterRecording;
	EXPECT_TRUE(checkCaller(afterRecording).admitted());
	EXPECT_EQ(afterRecording.programsHashed(), 0u);

	ASSERT_EQ(::unlink(keptFile.c_str()), 0);
	HelperCallerCheck first;
	EXPECT_TRUE(checkCaller(first).admitted());
	EXPECT_EQ(first.programsHashed(), 1u);
	HelperCallerCheck next;
	EXPECT_TRUE(checkCaller(next).admitted());
	EXPECT_EQ(next.programsHashed(), 0u);
}

TEST_F(KeptProgramDigestTest, AChangedProgramIsHashedAgainAndRefusedWhenItsBytesDiffer)
{
	// Touched only: the same bytes, another state.
	timespec times[2] = {{1000000000, 0}, {1000000000, 0}};
	ASSERT_EQ(::utimensat(AT_FDCWD, program.c_str(), times, 0), 0);
	HelperCallerCheck touched;
	EXPECT_TRUE(checkCaller(touched).admitted());
	EXPECT_EQ(touched.programsHashed(), 1u);

	// One byte changed in place: the size is the recorded one, the bytes are not.
	int fd = ::open(program.c_str(), O_WRONLY | O_CLOEXEC);
	ASSERT_GE(fd, 0);
	ASSERT_EQ(::pwrite(fd, "x", 1, padAt + 100), 1);
	::close(fd);
	HelperCallerCheck changed;
	HelperCallerCheckOutcome outcome = checkCaller(changed);
	EXPECT_EQ(outcome.logCode, 4);
	EXPECT_EQ(outcome.status, HelperCallerCheck::kOtherContent);
	EXPECT_EQ(changed.programsHashed(), 1u);
	// What the next process finds kept is the digest of the changed bytes.
	HelperCallerCheck later;
	EXPECT_EQ(checkCaller(later).status, HelperCallerCheck::kOtherContent);
	EXPECT_EQ(later.programsHashed(), 0u);
}

TEST_F(KeptProgramDigestTest, AKeptDigestNoOneButRootCouldHaveWrittenAloneIsBelieved)
{
	const std::string elsewhere = root + "/elsewhere";
	const std::string tooLong = std::string(2000, 'x');
	struct Case
	{
		const char* what;
		std::function<void()> plant;
		bool believed = false;
	};
	const Case cases[] = {
	    {"as it was kept", [] {}, true},
	    {"a link to it",
	     [&] {
		     ASSERT_EQ(::rename(keptFile.c_str(), elsewhere.c_str()), 0);
		     ASSERT_EQ(::symlink(elsewhere.c_str(), keptFile.c_str()), 0);
	     }},
	    {"the user's", [&] { ASSERT_EQ(::chown(keptFile.c_str(), kUserId, kUserGroup), 0); }},
	    {"writable by its group", [&] { ASSERT_EQ(::chmod(keptFile.c_str(), 0664), 0); }},
	    {"with a second link", [&] { ASSERT_EQ(::link(keptFile.c_str(), elsewhere.c_str()), 0); }},
	    {"in a folder others may write", [&] { ASSERT_EQ(::chmod(tools.c_str(), 0777), 0); }},
	    {"truncated", [&] { ASSERT_EQ(::truncate(keptFile.c_str(), 100), 0); }},
	    {"garbage", [&] { writeFile(keptFile, "sha256 " + kWrongDigest + "\n"); }},
	    {"too long", [&] { writeFile(keptFile, readFile(keptFile) + tooLong); }},
	    {"with a line more", [&] { writeFile(keptFile, readFile(keptFile) + "sha256 " + kWrongDigest + "\n"); }},
	    {"for another inode",
	     [&] {
		     KeptProgramDigest::Identity other = programIdentity();
		     other.inode++;
		     writeFile(keptFile, KeptProgramDigest::text(other, kWrongDigest));
	     }},
	    {"for another change time",
	     [&] {
		     KeptProgramDigest::Identity other = programIdentity();
		     other.changed.tv_nsec = (other.changed.tv_nsec + 1) % 1000000000;
		     writeFile(keptFile, KeptProgramDigest::text(other, kWrongDigest));
	     }},
	    {"for another boot",
	     [&] {
		     std::string text = readFile(keptFile);
		     size_t boot = text.find("\nboot ");
		     ASSERT_NE(boot, std::string::npos) << text;
		     text.replace(boot + 6, 36, "00000000-0000-0000-0000-000000000000");
		     writeFile(keptFile, text);
	     }},
	};
	for(const Case& c : cases)
	{
		SCOPED_TRACE(c.what);
		::unlink(keptFile.c_str());
		::unlink(elsewhere.c_str());
		std::string error;
		ASSERT_TRUE(KeptProgramDigest::write(keptFile, programIdentity(), kWrongDigest, error)) << error;
		c.plant();
		HelperCallerCheck check;
		HelperCallerCheckOutcome outcome = checkCaller(check);
		::chmod(tools.c_str(), 0755);
		if(c.believed)
		{
			// Believed: the wrong digest refuses the program unread.
			EXPECT_EQ(outcome.status, HelperCallerCheck::kOtherContent);
			EXPECT_EQ(check.programsHashed(), 0u);
			continue;
		}
		struct stat kept{};
		::lstat(keptFile.c_str(), &kept);
		EXPECT_TRUE(outcome.admitted()) << outcome.logCode << " " << outcome.status << "; the kept file now: mode " << std::oct
		                                << kept.st_mode << std::dec << ", owner " << kept.st_uid << ", links " << kept.st_nlink;
		EXPECT_EQ(check.programsHashed(), 1u);
	}
}
