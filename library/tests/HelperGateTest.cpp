// The gate between the split program and its helper: which calls it lets through for a user
// and for root, how it names the folders it checked to the helper, what a refusal sends back,
// and a connection through a gate channel to the real helper.

#include "library/tests/LibraryTestSupport.h"

#include "files/FNPath.h"
#include "helper/protocol/HelperFrameReader.h"
#include "library/HelperGate.h"
#include "library/HelperGatePolicy.h"
#include "library/HelperSession.h"
#include "platform/host/tests/support/RoundRacer.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <grp.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <atomic>
#include <cstdio>
#include <sys/inotify.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace Quillmark::LibraryTest {

namespace helpergate_test {

namespace fs = std::filesystem;
using WQD::HelperGate;
using WQD::HelperGatePolicy;

HelperRequest twoPaths(HelperMethod method, const std::string& first, const std::string& second, bool doCopy = false)
{
	HelperRequest request;
	request.method = method;
	request.path = first;
	request.secondPath = second;
	request.doCopy = doCopy;
	return request;
}

HelperRequest onePath(HelperMethod method, const std::string& path)
{
	HelperRequest request;
	request.method = method;
	request.path = path;
	return request;
}

// The folder a path the gate named lies in, as the kernel knows it.
std::string folderNamedBy(const std::string& named)
{
	std::string folder = named.substr(0, named.rfind('/'));
	return fs::read_symlink(folder).string();
}

// A root of folders for each kind of place: the maker's folder (managed), one only root may
// write in, and the user's home.
class HelperGateTest : public TemporaryRoot
{
protected:
	void SetUp() override
	{
		if(::geteuid() != 0)
			GTEST_SKIP() << "the user's rights are tried in a child that drops root's";
		TemporaryRoot::SetUp();
		managed = root + "/Library/Application Support/Quillmark";
		registration = managed + "/Rodarid/KPX Sound";
		rootOnly = root + "/disk/RootOnly";
		user = root + "/home/user";
		for(const std::string& folder : {registration, rootOnly, user + "/sub"})
			fs::create_directories(folder);
		writeFile(rootOnly + "/secret.kpxsound", "x", 0600);
		writeFile(rootOnly + "/open.kpxsound", "x", 0644);
		writeFile(user + "/mine.kpxsound", "x", 0644);
		ASSERT_EQ(::symlink(rootOnly.c_str(), (user + "/link").c_str()), 0);
		ASSERT_EQ(::symlink(rootOnly.c_str(), (root + "/disk/ToRootOnly").c_str()), 0);
		for(const std::string& item : {user, user + "/sub", user + "/mine.kpxsound", user + "/link"})
			ASSERT_EQ(::lchown(item.c_str(), kUnprivilegedUser, kUnprivilegedUser), 0) << item;
	}

	std::string managed, registration, rootOnly, user;
};

} // namespace helpergate_test

using namespace helpergate_test;

TEST_F(HelperGateTest, AUserIsAdmittedInTheMakersFolderAndElsewhereOnlyWhereTheUserMayAct)
{
	struct Case
	{
		const char* what;
		HelperRequest request;
		std::string refusal; // empty: admitted
	};
	HelperRequest batch;
	batch.method = HelperMethod::performRodaridBatch;
	batch.items = {{HelperMethod::createLink, user + "/mine.kpxsound", registration + "/a.kpxsound", false},
	               {HelperMethod::moveRodaridFile, user + "/mine.kpxsound", rootOnly + "/a.kpxsound", false}};
	const std::string mayNotWrite = refusedUser() + " may not write in '" + rootOnly + "'";
	// Root's and another user's containers in the maker's folder, and another user's folder there.
	writeFile(registration + "/roots.kpxsound", "x", 0644);
	writeFile(registration + "/theirs.kpxsound", "x", 0644);
	fs::create_directories(registration + "/Theirs");
	for(const std::string& item : {registration + "/theirs.kpxsound", registration + "/Theirs"})
		ASSERT_EQ(::chown(item.c_str(), HelperTest::kOtherUserId, HelperTest::kOtherUserId), 0);
	const Case cases[] = {
	    {"removal of root's container in the maker's folder", onePath(HelperMethod::deleteRodaridFile, registration + "/roots.kpxsound"),
	     "'" + registration + "/roots.kpxsound' belongs to root"},
	    {"move of another user's container out of the maker's folder",
	     twoPaths(HelperMethod::moveRodaridFile, registration + "/theirs.kpxsound", user + "/a.kpxsound"),
	     "'" + registration + "/theirs.kpxsound' belongs to another user"},
	    {"copy of root's container out of the maker's folder",
	     twoPaths(HelperMethod::moveRodaridFile, registration + "/roots.kpxsound", user + "/a.kpxsound", true), ""},
	    {"link in another user's folder in the maker's folder",
	     twoPaths(HelperMethod::createLink, user + "/mine.kpxsound", registration + "/Theirs/a.kpxsound"),
	     refusedUser() + " may not write in '" + registration + "/Theirs'"},
	    {"move into a root-only folder", twoPaths(HelperMethod::moveRodaridFile, user + "/mine.kpxsound", rootOnly + "/a.kpxsound"), mayNotWrite},
	    {"copy into a root-only folder", twoPaths(HelperMethod::moveRodaridFileWithResult, user + "/mine.kpxsound", rootOnly + "/a.kpxsound", true), mayNotWrite},
	    {"copy of a file the user may not read", twoPaths(HelperMethod::moveRodaridFile, rootOnly + "/secret.kpxsound", user + "/a.kpxsound", true),
	     refusedUser() + " may not read '" + rootOnly + "/secret.kpxsound'"},
	    {"move out of a root-only folder", twoPaths(HelperMethod::moveRodaridFile, rootOnly + "/open.kpxsound", user + "/a.kpxsound"), mayNotWrite},
	    {"copy of a readable file", twoPaths(HelperMethod::moveRodaridFile, rootOnly + "/open.kpxsound", user + "/a.kpxsound", true), ""},
	    {"move within the user's folders", twoPaths(HelperMethod::moveRodaridFile, user + "/mine.kpxsound", user + "/sub/a.kpxsound"), ""},
	    {"install into the maker's folder", twoPaths(HelperMethod::moveRodaridFile, user + "/mine.kpxsound", registration + "/a.kpxsound"), ""},
	    {"registration link", twoPaths(HelperMethod::createLink, user + "/mine.kpxsound", registration + "/a.kpxsound"), ""},
	    {"link in a root-only folder", twoPaths(HelperMethod::createLink, user + "/mine.kpxsound", rootOnly + "/a.kpxsound"), mayNotWrite},
	    {"removal in a root-only folder", onePath(HelperMethod::deleteRodaridFile, rootOnly + "/open.kpxsound"), mayNotWrite},
	    {"removal in the maker's folder", onePath(HelperMethod::deleteRodaridFile, registration + "/a.kpxsound"), ""},
	    {"folders below a root-only folder", onePath(HelperMethod::createFolder, rootOnly + "/new/deeper"), mayNotWrite},
	    {"folders below the user's", onePath(HelperMethod::createFolder, user + "/new/deeper"), ""},
	    {"folders below the maker's", onePath(HelperMethod::createFolder, managed + "/Rodarid/New"), ""},
	    {"through the user's link", twoPaths(HelperMethod::moveRodaridFile, user + "/mine.kpxsound", user + "/link/a.kpxsound"),
	     "the way to '" + user + "/link' leads through a link that a user other than root can change"},
	    {"a relative path", onePath(HelperMethod::deleteRodaridFile, "a.kpxsound"), "'a.kpxsound' is not an absolute path of an item"},
	    {"a batch with one refused item", batch, mayNotWrite},
	    {"the version", HelperRequest(), ""},
	};
	int pipeFds[2];
	ASSERT_EQ(::pipe(pipeFds), 0);
	int status = runUnprivileged([&] {
		HelperGatePolicy policy(managed);
		std::string lines;
		for(const Case& c : cases)
		{
			HelperGatePolicy::Decision decision = policy.check(c.request);
			lines += std::string(decision.admitted ? "admitted" : decision.reason) + "\n";
		}
		return ::write(pipeFds[1], lines.data(), lines.size()) == ssize_t(lines.size()) ? 0 : 1;
	});
	::close(pipeFds[1]);
	std::string lines;
	char buffer[4096];
	for(ssize_t n; (n = ::read(pipeFds[0], buffer, sizeof buffer)) > 0;)
		lines.append(buffer, size_t(n));
	::close(pipeFds[0]);
	ASSERT_EQ(status, 0);
	std::istringstream answers(lines);
	for(const Case& c : cases)
	{
		std::string answer;
		std::getline(answers, answer);
		EXPECT_EQ(answer, c.refusal.empty() ? "admitted" : c.refusal) << c.what;
	}
}

TEST_F(HelperGateTest, RootIsAdmittedAnywhereButThroughALinkAUserCouldSwap)
{
	HelperGatePolicy policy(managed);
	HelperGatePolicy::Decision into = policy.check(twoPaths(HelperMethod::moveRodaridFile, user + "/mine.kpxsound", rootOnly + "/a.kpxsound"));
	EXPECT_TRUE(into.admitted) << into.reason;
	// A link in a folder only root can change is followed; the helper is told the folder it leads to.
	HelperGatePolicy::Decision viaRootsLink =
	    policy.check(twoPaths(HelperMethod::moveRodaridFile, user + "/mine.kpxsound", root + "/disk/ToRootOnly/a.kpxsound"));
	ASSERT_TRUE(viaRootsLink.admitted) << viaRootsLink.reason;
	EXPECT_EQ(folderNamedBy(viaRootsLink.request.secondPath), fs::canonical(rootOnly).string());
	HelperGatePolicy::Decision viaUsersLink =
	    policy.check(twoPaths(HelperMethod::moveRodaridFile, user + "/mine.kpxsound", user + "/link/a.kpxsound"));
	EXPECT_FALSE(viaUsersLink.admitted);
	EXPECT_EQ(viaUsersLink.reason, "the way to '" + user + "/link' leads through a link that a user other than root can change");
}

// A folder on a volume mounted read-only refuses root and every user alike: the refusal names
// the volume, not anyone's rights.
TEST_F(HelperGateTest, AReadOnlyVolumeIsRefusedAsOneAndNotAsTheCallersRights)
{
	const std::string readOnly = rootOnly + "/ReadOnly";
	fs::create_directories(readOnly);
	const std::string expected = "'" + readOnly + "' lies on a volume that is mounted read-only";
	for(const bool asUser : {false, true})
	{
		SCOPED_TRACE(asUser ? "a user" : "root");
		int pipeFds[2];
		ASSERT_EQ(::pipe(pipeFds), 0);
		pid_t child = ::fork();
		if(child == 0)
		{
			// The read-only mount lives in the child's own mount namespace and ends with it.
			if(::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
			   ::mount("swl-read-only", readOnly.c_str(), "tmpfs", MS_RDONLY, "size=1m,mode=0755") != 0)
				::_exit(100);
			if(asUser && (::setgroups(0, nullptr) != 0 || ::setgid(kUnprivilegedUser) != 0 || ::setuid(kUnprivilegedUser) != 0))
				::_exit(101);
			HelperGatePolicy policy(managed);
			const std::string reasons =
			    policy.check(twoPaths(HelperMethod::moveRodaridFile, user + "/mine.kpxsound", readOnly + "/a.kpxsound")).reason +
			    "\n" + policy.check(onePath(HelperMethod::createFolder, readOnly + "/new/deeper")).reason;
			::_exit(::write(pipeFds[1], reasons.data(), reasons.size()) == ssize_t(reasons.size()) ? 0 : 102);
		}
		::close(pipeFds[1]);
		std::string reasons;
		char buffer[4096];
		for(ssize_t n; (n = ::read(pipeFds[0], buffer, sizeof buffer)) > 0;)
			reasons.append(buffer, size_t(n));
		::close(pipeFds[0]);
		int status = 0;
		ASSERT_EQ(::waitpid(child, &status, 0), child);
		ASSERT_TRUE(WIFEXITED(status));
		if(WEXITSTATUS(status) == 100)
			GTEST_SKIP() << "no mount namespace of the test's own";
		ASSERT_EQ(WEXITSTATUS(status), 0);
		EXPECT_EQ(reasons, expected + "\n" + expected);
	}
}

TEST_F(HelperGateTest, AFolderSwappedAfterTheCheckLeavesTheHelperInTheCheckedOne)
{
	const std::string destination = user + "/sub";
	HelperGatePolicy policy(managed);
	HelperGatePolicy::Decision decision =
	    policy.check(twoPaths(HelperMethod::moveRodaridFile, rootOnly + "/open.kpxsound", destination + "/a.kpxsound"));
	ASSERT_TRUE(decision.admitted) << decision.reason;
	const std::string& named = decision.request.secondPath;
	EXPECT_EQ(named.rfind("/proc/" + std::to_string(::getpid()) + "/fd/", 0), 0u) << named;
	EXPECT_EQ(named.substr(named.rfind('/')), "/a.kpxsound");
	// The user swaps the folder for a link to a root-only one.
	fs::rename(destination, destination + "-old");
	fs::create_directory_symlink(rootOnly, destination);
	EXPECT_EQ(folderNamedBy(named), fs::canonical(destination + "-old").string());
	ASSERT_EQ(::rename(decision.request.path.c_str(), named.c_str()), 0) << "the helper acts as root would";
	EXPECT_TRUE(fs::exists(destination + "-old/a.kpxsound"));
	EXPECT_FALSE(fs::exists(rootOnly + "/a.kpxsound"));
}

TEST_F(HelperGateTest, ARefusalIsSaidBeforeTheFailedReplyAndAPendingMoveKeepsItsFolders)
{
	std::vector<HelperRequest> forwarded;
	HelperGate gate(
	    [&](const HelperRequest& request, HelperReply& reply) {
		    forwarded.push_back(request);
		    reply.method = request.method;
		    reply.moveId = 77;
		    reply.value = request.method == HelperMethod::getMoveResult ? HelperProtocol::kMoveDone : HelperProtocol::kMovePending;
		    return true;
	    },
	    HelperGatePolicy(managed));
	auto frames = [](const std::string& bytes) {
		HelperFrameReader reader;
		reader.append(bytes.data(), bytes.size());
		std::vector<std::string> payloads;
		std::string payload;
		while(reader.next(payload) == HelperFrameReader::kFrame)
			payloads.push_back(payload);
		return payloads;
	};
	std::string payload, out;

	ASSERT_TRUE(twoPaths(HelperMethod::moveRodaridFileWithResult, "given.kpxsound", rootOnly + "/a.kpxsound").encode(payload));
	ASSERT_TRUE(gate.answer(payload, out));
	std::vector<std::string> refused = frames(out);
	ASSERT_EQ(refused.size(), 2u);
	EXPECT_EQ(refused[0], std::string(1, char(HelperGate::kRefusalFrame)) + "'given.kpxsound' is not an absolute path of an item" + '\0' +
	                          char(WQD::FailureCause::kOther));
	HelperReply reply;
	ASSERT_TRUE(HelperReply::decode(refused[1], reply));
	EXPECT_EQ(reply.method, HelperMethod::moveRodaridFileWithResult);
	EXPECT_EQ(reply.moveId, HelperProtocol::kNoMoveId);
	EXPECT_EQ(reply.value, HelperProtocol::kMoveFailed);
	EXPECT_TRUE(forwarded.empty());

	ASSERT_TRUE(twoPaths(HelperMethod::moveRodaridFile, user + "/mine.kpxsound", rootOnly + "/a.kpxsound").encode(payload));
	ASSERT_TRUE(gate.answer(payload, out));
	ASSERT_EQ(frames(out).size(), 1u);
	ASSERT_EQ(forwarded.size(), 1u);
	const std::string folder = forwarded[0].secondPath.substr(0, forwarded[0].secondPath.rfind('/'));
	EXPECT_EQ(fs::read_symlink(folder), fs::canonical(rootOnly)) << "held while the move runs";
	HelperRequest poll;
	poll.method = HelperMethod::getMoveResult;
	poll.moveId = 77;
	ASSERT_TRUE(poll.encode(payload));
	ASSERT_TRUE(gate.answer(payload, out));
	EXPECT_FALSE(fs::is_symlink(folder)) << "closed once its end was told";

	EXPECT_FALSE(gate.answer(std::string("\x05\x01", 2), out)) << "a request that does not decode ends the connection";
}

// What the parent sends over the channel is the gate's outside input: a message that brings
// anything but one descriptor is no connection, and what it brought must not stay open in the
// gate, however many such messages come.
TEST(HelperGateChannel, AMessageOfOtherThanOneDescriptorIsRefusedAndLeavesNoneOpen)
{
	auto openDescriptors = [] {
		size_t count = 0;
		for(const auto& entry : fs::directory_iterator("/proc/self/fd"))
			count += entry.is_symlink() ? 1 : 0;
		return count;
	};
	int ends[2];
	ASSERT_EQ(::socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, ends), 0);
	int pair[2];
	ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair), 0);
	const size_t before = openDescriptors();
	std::thread gate([&] { HelperGate::serve(ends[1]); });
	// Each message sends the pair's ends again: the gate receives new descriptors every time.
	auto send = [&](const std::vector<size_t>& perHeader) {
		char byte = 0;
		iovec data{&byte, 1};
		alignas(cmsghdr) char control[2 * CMSG_SPACE(3 * sizeof(int))] = {};
		msghdr message{};
		message.msg_iov = &data;
		message.msg_iovlen = 1;
		message.msg_control = control;
		size_t length = 0;
		for(size_t count : perHeader)
			length += CMSG_SPACE(count * sizeof(int));
		message.msg_controllen = length;
		cmsghdr* header = CMSG_FIRSTHDR(&message);
		for(size_t count : perHeader)
		{
			header->cmsg_level = SOL_SOCKET;
			header->cmsg_type = SCM_RIGHTS;
			header->cmsg_len = CMSG_LEN(count * sizeof(int));
			for(size_t i = 0; i < count; i++)
				std::memcpy(CMSG_DATA(header) + i * sizeof(int), &pair[i % 2], sizeof(int));
			header = CMSG_NXTHDR(&message, header);
		}
		return ::sendmsg(ends[0], &message, MSG_NOSIGNAL) == 1;
	};
	const struct
	{
		const char* what;
		std::vector<size_t> perHeader;
	} cases[] = {
	    {"two descriptors, which the gate's buffer takes", {2}},
	    {"two headers of one descriptor each", {1, 1}},
	    {"three descriptors, one more than the buffer takes", {3}},
	};
	size_t sent = 0;
	for(size_t i = 0; i < 1000 && send(cases[i % std::size(cases)].perHeader); i++)
		sent++;
	::close(ends[0]);
	gate.join();
	EXPECT_EQ(sent, 1000u) << "not sent: " << cases[sent % std::size(cases)].what;
	// Only the channel's end this test sent on is gone.
	EXPECT_EQ(openDescriptors(), before - 1);
	::close(pair[0]);
	::close(pair[1]);
	::close(ends[1]);
}

// Each move of a batch keeps its folders until its end is told, also past the end of the
// connection that asked for it: the gate asks the helper for no end itself while the program
// lives, since the helper tells an end once, and the program asks for it again over another
// connection (a finished move it then heard failed would be taken for a copy cut short).
TEST_F(HelperGateTest, EveryPendingMoveOfABatchKeepsItsFoldersUntilItsEndIsToldAlsoOverAnotherConnection)
{
	// The stand-in helper leaves the batch's two moves running until the test ends them.
	std::mutex lock;
	std::set<int64_t> ended;
	std::vector<HelperRequest> forwarded;
	auto helper = [&](const HelperRequest& request, HelperReply& reply) {
		std::lock_guard<std::mutex> guard(lock);
		forwarded.push_back(request);
		reply.method = request.method;
		for(int64_t id = 1; id <= int64_t(request.items.size()); id++)
			reply.results.push_back({HelperMethod::moveRodaridFile, false, id, HelperProtocol::kMovePending});
		reply.value = ended.count(request.moveId) ? HelperProtocol::kMoveDone : HelperProtocol::kMovePending;
		return true;
	};
	HelperGate gate(helper, HelperGatePolicy(managed));
	HelperGate other(helper, HelperGatePolicy(managed));
	int ends[2], otherEnds[2];
	ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends), 0);
	ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, otherEnds), 0);
	// A test that fails early ends the connections, so that the gate's serving threads end.
	RaceTesting::JoinedThread served([&] { gate.serveConnection(ends[1]); }, [&] { ::shutdown(ends[0], SHUT_RDWR); });
	RaceTesting::JoinedThread servedOther([&] { other.serveConnection(otherEnds[1]); },
	                                      [&] { ::shutdown(otherEnds[0], SHUT_RDWR); });
	const int replyWait = static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(StateWait::kNeverAfter).count());
	auto call = [&](int fd, const HelperRequest& request, HelperReply& reply) {
		std::string payload;
		return request.encode(payload) && HelperFrameReader::writeFrame(fd, payload, replyWait) &&
		       HelperFrameReader::readFrame(fd, payload, replyWait) == HelperFrameReader::kFrame && HelperReply::decode(payload, reply);
	};
	HelperRequest batch;
	batch.method = HelperMethod::performRodaridBatch;
	batch.items = {{HelperMethod::moveRodaridFile, user + "/mine.kpxsound", rootOnly + "/a.kpxsound", true},
	               {HelperMethod::moveRodaridFile, user + "/mine.kpxsound", rootOnly + "/b.kpxsound", true}};
	HelperReply reply;
	ASSERT_TRUE(call(ends[0], batch, reply));
	std::string folder;
	{
		std::lock_guard<std::mutex> guard(lock);
		folder = forwarded[0].items[0].secondPath.substr(0, forwarded[0].items[0].secondPath.rfind('/'));
	}
	auto held = [&] {
		std::error_code error;
		return fs::read_symlink(folder, error) == fs::canonical(rootOnly);
	};
	HelperRequest poll;
	poll.method = HelperMethod::getMoveResult;
	poll.moveId = 1;
	{
		std::lock_guard<std::mutex> guard(lock);
		ended.insert(1);
	}
	ASSERT_TRUE(call(ends[0], poll, reply));
	EXPECT_EQ(reply.value, HelperProtocol::kMoveDone);
	EXPECT_TRUE(held()) << "the second move still runs";
	// The second move ends, and the program's connection ends without asking for that end.
	{
		std::lock_guard<std::mutex> guard(lock);
		ended.insert(2);
	}
	::shutdown(ends[0], SHUT_WR);
	served.join();
	EXPECT_TRUE(held()) << "its end is not told yet";
	{
		std::lock_guard<std::mutex> guard(lock);
		EXPECT_EQ(forwarded.size(), 2u) << "the gate asked for an end itself";
	}
	// The program asks over another connection, and hears the end the helper tells.
	poll.moveId = 2;
	ASSERT_TRUE(call(otherEnds[0], poll, reply));
	EXPECT_EQ(reply.value, HelperProtocol::kMoveDone);
	EXPECT_FALSE(held()) << "closed once both ends were told";
	::shutdown(otherEnds[0], SHUT_RDWR);
	servedOther.join();
	for(int fd : {ends[0], ends[1], otherEnds[0], otherEnds[1]})
		::close(fd);
}

// Through a gate channel served in this process, to the real helper: an admitted call is carried
// out, a refused one fails with its reason.
class HelperGateChannelTest : public HelperRoot
{
};

TEST_F(HelperGateChannelTest, CallsGoThroughTheGateAndARefusalTellsItsReason)
{
	int ends[2];
	ASSERT_EQ(::socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, ends), 0);
	std::thread gate([&] { HelperGate::serve(ends[1]); });
	HelperGate::setChannel(ends[0]);
	const std::string folder = root + "/made/here";
	EXPECT_TRUE(WQD::helperCreateFolder(FNPath(folder, FPath::kFolder)));
	EXPECT_TRUE(fs::is_directory(folder));
	EXPECT_TRUE(WQD::HelperConnection::takeRefusal().empty());
	const std::string link = root + "/home/link";
	ASSERT_EQ(::symlink((root + "/made").c_str(), link.c_str()), 0);
	ASSERT_EQ(::chown((root + "/home").c_str(), kUnprivilegedUser, kUnprivilegedUser), 0);
	writeFile(root + "/given.kpxsound", "x");
	EXPECT_FALSE(WQD::helperMoveFile(FNPath(root + "/given.kpxsound", FPath::kFile), FNPath(link + "/a.kpxsound", FPath::kFile), false));
	EXPECT_EQ(WQD::HelperConnection::takeRefusal(),
	          "the way to '" + link + "' leads through a link that a user other than root can change");
	EXPECT_FALSE(fs::exists(folder + "/../a.kpxsound"));
	HelperGate::setChannel(-1);
	::close(ends[0]);
	gate.join();
	::close(ends[1]);
}

namespace helpergate_test {

constexpr timespec kLongAgo{946684800, 0};

// The real gate in front of the real helper, run as the installed program's gate runs for a
// user: in a child of the test whose real ids are the user's and whose effective group is the
// application's (so that the helper's caller check admits it). The test speaks to it as the
// window process does, over connections it hands through the gate's channel. The scene: the
// maker's folder, a root-only folder with root's secrets in it, the user's folder with a link
// of the user's to the root-only one, and a shared folder that everyone may write in (sticky).
class HelperGateForAUserTest : public SecondVolumeRoot
{
protected:
	void SetUp() override
	{
		SecondVolumeRoot::SetUp();
		if(IsSkipped() || HasFatalFailure())
			return;
		maker = root + "/Library/Application Support/Quillmark";
		rootOnly = root + "/etc";
		user = root + "/home/user";
		shared = root + "/tmp";
		for(const std::string& folder : {maker + "/Rodarid", rootOnly, user})
			fs::create_directories(folder);
		::chmod(shared.c_str(), 01777);
		for(const char* name : {"victim.kpxsound", "victim2.kpxsound"})
		{
			const std::string secret = rootOnly + "/" + name;
			writeFile(secret, "root's secret", 0600);
			const timespec times[2] = {kLongAgo, kLongAgo};
			ASSERT_EQ(::utimensat(AT_FDCWD, secret.c_str(), times, 0), 0);
		}
		writeFile(user + "/mine.kpxsound", "the user's bytes");
		ASSERT_EQ(::symlink(rootOnly.c_str(), (user + "/etc.kpxsound").c_str()), 0);
		for(const std::string& item : {user, user + "/mine.kpxsound", user + "/etc.kpxsound"})
			ASSERT_EQ(::lchown(item.c_str(), kUnprivilegedUser, HelperTest::kUserGroup), 0) << item;
		rootOnlyBefore = entriesOf(rootOnly);
		startGate();
	}

	void TearDown() override
	{
		stopGate();
		SecondVolumeRoot::TearDown();
	}

	void prepareLauncherProcess() override
	{
		SecondVolumeRoot::prepareLauncherProcess();
		if(launcherFiles > 0)
		{
			rlimit files{launcherFiles, launcherFiles};
			::setrlimit(RLIMIT_NOFILE, &files);
		}
	}

	void startGate()
	{
		forkGate(kUnprivilegedUser, HelperTest::kUserGroup, gate, channel);
		HelperGate::setChannel(channel);
	}

	// A gate for the user and group, with their path root (empty: the test's); its channel is
	// the test's to speak on once it is set (HelperGate::setChannel).
	void forkGate(uid_t person, gid_t personsGroup, pid_t& pid, int& ends0, const std::string& pathRoot = std::string())
	{
		int ends[2];
		ASSERT_EQ(::socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, ends), 0);
		pid = ::fork();
		ASSERT_GE(pid, 0);
		if(pid == 0)
		{
			::close(ends[0]);
			const gid_t group = HelperTest::applicationGroup();
			// The gate holds the folders of every move it forwarded: a flood of them is bounded by
			// the helper, not by the test's own limit.
			rlimit files{65536, 65536};
			::setrlimit(RLIMIT_NOFILE, &files);
			if(!pathRoot.empty())
				::setenv("SHELFWRIGHT_ROOT", pathRoot.c_str(), 1);
			if(::setgroups(0, nullptr) != 0 || ::setresgid(personsGroup, group, group) != 0 ||
			   ::setresuid(person, person, person) != 0)
				::_exit(100);
			HelperGate::serve(ends[1]);
			::_exit(0);
		}
		::close(ends[1]);
		ends0 = ends[0];
	}

	static void endGate(pid_t& pid, int& ends0)
	{
		if(ends0 >= 0)
			::close(ends0);
		ends0 = -1;
		if(pid > 0)
		{
			::kill(pid, SIGKILL);
			::waitpid(pid, nullptr, 0);
		}
		pid = -1;
	}

	void stopGate()
	{
		HelperGate::setChannel(-1);
		endGate(gate, channel);
		endGate(otherGate, otherChannel);
	}

	// The other user's home, which the user may list, with the other user's secret in it.
	std::string makeOthersHome()
	{
		const std::string home = root + "/home/other";
		fs::create_directories(home);
		EXPECT_EQ(::chown(home.c_str(), HelperTest::kOtherUserId, HelperTest::kOtherUserId), 0);
		return home;
	}

	// A file of the other user's, mode 0600, holding kOthersSecret.
	static void writeOthers(const std::string& path, mode_t mode = 0600)
	{
		writeFile(path, kOthersSecret, mode);
		EXPECT_EQ(::chown(path.c_str(), HelperTest::kOtherUserId, HelperTest::kOtherUserId), 0) << path;
	}

	void chownToUser(const std::string& path) const
	{
		EXPECT_EQ(::lchown(path.c_str(), kUnprivilegedUser, HelperTest::kUserGroup), 0) << path;
	}

	// The files below the folder that hold the bytes.
	static std::vector<std::string> filesHolding(const std::string& folder, const std::string& bytes)
	{
		std::vector<std::string> found;
		std::error_code error;
		for(auto it = fs::recursive_directory_iterator(folder, error); !error && it != fs::recursive_directory_iterator();
		    it.increment(error))
			if(it->is_regular_file() && readFile(it->path().string()) == bytes)
				found.push_back(it->path().string());
		return found;
	}

	struct Answer
	{
		bool answered = false;
		HelperReply reply;
		std::string refusal; // empty: admitted
	};

	// One call through the gate over the connection.
	static Answer ask(WQD::HelperConnection& connection, const HelperRequest& request)
	{
		Answer answer;
		answer.answered = connection.call(request, answer.reply) == WQD::HelperConnection::Status::kAnswered;
		answer.refusal = WQD::HelperConnection::takeRefusal();
		return answer;
	}
	static Answer ask(const HelperRequest& request)
	{
		WQD::HelperConnection connection;
		return ask(connection, request);
	}

	// Polls the move through the gate until it has ended; its last answer.
	static int32_t waitForMove(int64_t moveId)
	{
		HelperRequest poll;
		poll.method = HelperMethod::getMoveResult;
		poll.moveId = moveId;
		Answer answer;
		StateWait::waitUntil([&] {
			answer = ask(poll);
			return !answer.answered || answer.reply.value != HelperProtocol::kMovePending;
		}, std::chrono::milliseconds(0));
		return answer.reply.value;
	}

	// Waits for the end of every move the answer left pending.
	static void waitForMoves(const Answer& answer)
	{
		if(answer.reply.method == HelperMethod::moveRodaridFileWithResult && answer.reply.value == HelperProtocol::kMovePending)
			waitForMove(answer.reply.moveId);
		for(const HelperBatchResult& result : answer.reply.results)
			if(result.method == HelperMethod::moveRodaridFile && result.value == HelperProtocol::kMovePending)
				waitForMove(result.moveId);
	}

	static HelperRequest batchOf(std::vector<HelperBatchItem> items)
	{
		HelperRequest request;
		request.method = HelperMethod::performRodaridBatch;
		request.items = std::move(items);
		return request;
	}

	// Every item of the folder with what tells that it changed or was read (never reading it: its
	// access time would change): its inode, kind and mode, owner, size and times.
	static std::map<std::string, std::string> entriesOf(const std::string& folder)
	{
		std::map<std::string, std::string> entries;
		std::error_code error;
		for(fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
		{
			struct stat info;
			if(::lstat(it->path().c_str(), &info) != 0)
				continue;
			std::string& entry = entries[it->path().filename().string()];
			for(long long figure : {(long long)info.st_ino, (long long)info.st_mode, (long long)info.st_uid, (long long)info.st_size,
			                        (long long)info.st_atim.tv_sec, (long long)info.st_atim.tv_nsec, (long long)info.st_mtim.tv_nsec,
			                        (long long)info.st_ctim.tv_nsec})
				entry += std::to_string(figure) + " ";
		}
		return entries;
	}

	// What the user's folder holds of root's secrets.
	std::vector<std::string> secretsIn(const std::string& folder) const
	{
		std::vector<std::string> found;
		std::error_code error;
		for(auto it = fs::recursive_directory_iterator(folder, error); !error && it != fs::recursive_directory_iterator();
		    it.increment(error))
			if(it->is_regular_file() && readFile(it->path().string()) == "root's secret")
				found.push_back(it->path().string());
		return found;
	}

	std::string ownerOf(const std::string& path) const
	{
		struct stat info;
		if(::lstat(path.c_str(), &info) != 0)
			return "missing";
		return std::to_string(info.st_uid) + ":" + std::to_string(info.st_gid);
	}

	std::string maker, rootOnly, user, shared;
	std::map<std::string, std::string> rootOnlyBefore;
	pid_t gate = -1;
	int channel = -1;
	// A second user's gate, when a test starts one.
	pid_t otherGate = -1;
	int otherChannel = -1;
	static constexpr const char* kOthersSecret = "uid 47123's secret";
	// The limit of open files the launcher and its helper run with; 0 leaves the test's.
	rlim_t launcherFiles = 0;
};

} // namespace helpergate_test

TEST_F(HelperGateForAUserTest, ABatchThatRemakesAFolderOfTheMakersAsALinkReachesNothingBeyondIt)
{
	const std::string door = maker + "/door.kpxsound";
	const std::string container = maker + "/Content/Door.kpxsound";
	// The link in the maker's folder led to a container there, or the container lay there itself.
	for(bool doorIsALink : {true, false})
	{
		SCOPED_TRACE(doorIsALink ? "a link to a container" : "a container");
		fs::remove_all(door);
		fs::create_directories(doorIsALink ? container : door);
		for(const char* name : {"victim.kpxsound", "victim2.kpxsound"})
			writeFile((doorIsALink ? container : door) + "/" + name, "the container's");
		if(doorIsALink)
			ASSERT_EQ(::symlink(container.c_str(), door.c_str()), 0);
		// The gate checks every item before the helper carries out the first.
		Answer answer = ask(batchOf({{HelperMethod::deleteRodaridFile, door, "", false},
		                             {HelperMethod::createLink, user + "/etc.kpxsound", door, false},
		                             {HelperMethod::moveRodaridFile, door + "/victim.kpxsound", user + "/victim.kpxsound", false},
		                             {HelperMethod::deleteRodaridFile, door + "/victim2.kpxsound", "", false},
		                             {HelperMethod::moveRodaridFile, user + "/mine.kpxsound", door + "/evil.kpxsound", true}}));
		ASSERT_TRUE(answer.answered);
		// What the items could reach they reached before the answer: a rename is done then, a
		// small copy well within the answer's wait. A move that finds its folder gone is tried
		// again for seconds, and is not waited for.
		EXPECT_EQ(entriesOf(rootOnly), rootOnlyBefore);
		EXPECT_EQ(secretsIn(user), std::vector<std::string>());
	}
}

TEST_F(HelperGateForAUserTest, APathWithADotDotOrAnEmptyComponentIsRefusedAndMakesNothing)
{
	const struct
	{
		HelperRequest request;
		std::string made; // what must not be there afterwards
	} cases[] = {
	    {onePath(HelperMethod::createFolder, user + "/ny/../../../etc/made-by-dotdot/deeper"), rootOnly + "/made-by-dotdot"},
	    {onePath(HelperMethod::createFolder, maker + "/nm/../../../../etc/made-via-maker"), rootOnly + "/made-via-maker"},
	    {onePath(HelperMethod::createFolder, user + "/ny/./deeper"), user + "/ny"},
	    {onePath(HelperMethod::createFolder, user + "//ny"), user + "/ny"},
	    {onePath(HelperMethod::createFolder, user + "/ny/"), user + "/ny"},
	    {twoPaths(HelperMethod::moveRodaridFile, user + "/mine.kpxsound", user + "/../user/moved.kpxsound"), user + "/moved.kpxsound"},
	    {twoPaths(HelperMethod::createLink, user + "/mine.kpxsound", maker + "/./link.kpxsound"), maker + "/link.kpxsound"},
	};
	for(const auto& c : cases)
	{
		SCOPED_TRACE(c.request.path + " " + c.request.secondPath);
		Answer answer = ask(c.request);
		ASSERT_TRUE(answer.answered);
		EXPECT_NE(answer.refusal.find("is not an absolute path of"), std::string::npos) << answer.refusal;
		EXPECT_FALSE(fs::exists(fs::symlink_status(c.made)));
	}
	EXPECT_EQ(entriesOf(rootOnly), rootOnlyBefore);
}

TEST_F(HelperGateForAUserTest, AnotherUsersItemInASharedStickyFolderStays)
{
	for(const char* name : {"s.kpxsound", "s2.kpxsound", "own.kpxsound"})
	{
		writeFile(shared + "/" + name, "x");
		ASSERT_EQ(::chown((shared + "/" + name).c_str(), std::string(name) == "own.kpxsound" ? kUnprivilegedUser : HelperTest::kOtherUserId,
		                  HelperTest::kUserGroup),
		          0);
	}
	const std::string stickyRefusal = "another user owns in the sticky folder '" + shared + "'";
	const struct
	{
		HelperRequest request;
		std::string item;
		bool stays;
	} cases[] = {
	    {onePath(HelperMethod::deleteRodaridFile, shared + "/s.kpxsound"), shared + "/s.kpxsound", true},
	    {twoPaths(HelperMethod::moveRodaridFileWithResult, shared + "/s2.kpxsound", user + "/s2.kpxsound"), shared + "/s2.kpxsound", true},
	    {onePath(HelperMethod::deleteRodaridFile, shared + "/own.kpxsound"), shared + "/own.kpxsound", false},
	};
	for(const auto& c : cases)
	{
		SCOPED_TRACE(c.item);
		Answer answer = ask(c.request);
		ASSERT_TRUE(answer.answered);
		EXPECT_EQ(answer.refusal.empty() ? std::string() : answer.refusal.substr(answer.refusal.find("another")),
		          c.stays ? stickyRefusal : std::string());
		EXPECT_EQ(fs::exists(c.item), c.stays);
	}
	EXPECT_FALSE(fs::exists(user + "/s2.kpxsound"));
}

TEST_F(HelperGateForAUserTest, ABatchsQueuedCopyLandsInTheFolderThatWasCheckedAfterItsConnectionEnded)
{
	// Root's, for everyone to read, and a copy of it fails only after two seconds.
	HelperTest::makeSlowlyFailingCopySource(rootOnly + "/slow.kpxsound");
	HelperTest::makeSlowlyFailingCopySource(user + "/slow.kpxsound", kUnprivilegedUser, HelperTest::kUserGroup);
	// What the user installed into the maker's folder.
	writeFile(maker + "/mine.kpxsound", "the user's bytes");
	// Root's own names for the root-only folder: the gate opens it once for each.
	std::vector<HelperBatchItem> copiesOutOfIt;
	for(int i = 0; i < 6; i++)
	{
		const std::string name = root + "/etc-" + std::to_string(i);
		ASSERT_EQ(::symlink(rootOnly.c_str(), name.c_str()), 0);
		copiesOutOfIt.push_back({HelperMethod::moveRodaridFile, name + "/slow.kpxsound", shared + "/out-" + std::to_string(i) + ".kpxsound", true});
	}
	const std::map<std::string, std::string> before = entriesOf(rootOnly);
	{
		// The first copy fails, and is tried twice more, a second apart (that is why the test
		// takes seconds): the batch's second copy waits in the helper's queue meanwhile, and the
		// connection ends before either has ended.
		WQD::HelperConnection connection;
		Answer answer = ask(connection, batchOf({{HelperMethod::moveRodaridFile, user + "/slow.kpxsound", user + "/slow-copy.kpxsound", true},
		                                         {HelperMethod::moveRodaridFile, maker + "/mine.kpxsound", user + "/evil.kpxsound", true}}));
		ASSERT_TRUE(answer.answered);
		ASSERT_EQ(answer.reply.results.size(), 2u);
		ASSERT_EQ(answer.reply.results[1].value, HelperProtocol::kMovePending);
	}
	// Meanwhile the gate opens the root-only folder again and again for another connection,
	// held by copies out of it that run as long.
	std::this_thread::sleep_for(std::chrono::milliseconds(100));
	WQD::HelperConnection other;
	Answer answer = ask(other, batchOf(copiesOutOfIt));
	ASSERT_TRUE(answer.answered && answer.refusal.empty()) << answer.refusal;
	StateWait::waitUntil([&] { return fs::exists(user + "/evil.kpxsound") || fs::exists(rootOnly + "/evil.kpxsound"); },
	                     std::chrono::milliseconds(20));
	// The copies out of the root-only folder read their source.
	std::map<std::string, std::string> after = entriesOf(rootOnly);
	after.erase("slow.kpxsound");
	std::map<std::string, std::string> unread = before;
	unread.erase("slow.kpxsound");
	EXPECT_EQ(after, unread);
	EXPECT_EQ(readFile(user + "/evil.kpxsound"), "the user's bytes");
}

// In the maker's folder too, what is made for the user (a link, an installed copy) is the user's;
// a folder made there is root's, since the registration folders hold every user's links.
TEST_F(HelperGateForAUserTest, WhatTheHelperMakesOrCopiesForTheUserIsTheUsers)
{
	// The copies of moves across file systems need the second volume, which the gate must see.
	stopGate();
	useSecondVolume();
	startGate();
	const std::string elsewhere = volume + "/user";
	fs::create_directories(elsewhere);
	fs::create_directories(user + "/Folder.kpxsound/inner");
	writeFile(user + "/Folder.kpxsound/inner/part.kpxsound", "part");
	for(const char* name : {"moved", "batched"})
		writeFile(user + "/" + name + ".kpxsound", name);
	for(const std::string& item : {elsewhere, user + "/Folder.kpxsound", user + "/Folder.kpxsound/inner",
	                               user + "/Folder.kpxsound/inner/part.kpxsound", user + "/moved.kpxsound", user + "/batched.kpxsound"})
		ASSERT_EQ(::chown(item.c_str(), kUnprivilegedUser, HelperTest::kUserGroup), 0) << item;
	const std::string theUsers = std::to_string(kUnprivilegedUser) + ":" + std::to_string(HelperTest::kUserGroup);
	const std::string roots = "0:0";
	const std::string registration = maker + "/Rodarid";
	const struct
	{
		HelperRequest request;
		std::vector<std::string> made;
		std::string owner;
	} cases[] = {
	    {onePath(HelperMethod::createFolder, user + "/new/deeper"), {user + "/new", user + "/new/deeper"}, theUsers},
	    {onePath(HelperMethod::createFolder, shared + "/.X11-unix"), {shared + "/.X11-unix"}, theUsers},
	    {onePath(HelperMethod::createFolder, shared + "/.ICE-unix/deep/er"),
	     {shared + "/.ICE-unix", shared + "/.ICE-unix/deep", shared + "/.ICE-unix/deep/er"}, theUsers},
	    {twoPaths(HelperMethod::createLink, user + "/mine.kpxsound", user + "/link.kpxsound"), {user + "/link.kpxsound"}, theUsers},
	    {twoPaths(HelperMethod::createLink, user + "/mine.kpxsound", shared + "/link.kpxsound"), {shared + "/link.kpxsound"}, theUsers},
	    {twoPaths(HelperMethod::moveRodaridFileWithResult, user + "/mine.kpxsound", user + "/copy.kpxsound", true),
	     {user + "/copy.kpxsound"}, theUsers},
	    {twoPaths(HelperMethod::moveRodaridFileWithResult, user + "/Folder.kpxsound", user + "/new/Folder.kpxsound", true),
	     {user + "/new/Folder.kpxsound", user + "/new/Folder.kpxsound/inner", user + "/new/Folder.kpxsound/inner/part.kpxsound"},
	     theUsers},
	    {twoPaths(HelperMethod::moveRodaridFileWithResult, user + "/moved.kpxsound", elsewhere + "/moved.kpxsound"),
	     {elsewhere + "/moved.kpxsound"}, theUsers},
	    {batchOf({{HelperMethod::moveRodaridFile, user + "/batched.kpxsound", elsewhere + "/batched.kpxsound", false},
	              {HelperMethod::createLink, user + "/mine.kpxsound", elsewhere + "/link.kpxsound", false}}),
	     {elsewhere + "/batched.kpxsound", elsewhere + "/link.kpxsound"}, theUsers},
	    {onePath(HelperMethod::createFolder, registration + "/New"), {registration + "/New"}, roots},
	    {twoPaths(HelperMethod::createLink, user + "/mine.kpxsound", registration + "/link.kpxsound"), {registration + "/link.kpxsound"}, theUsers},
	    {twoPaths(HelperMethod::moveRodaridFileWithResult, user + "/mine.kpxsound", registration + "/installed.kpxsound", true),
	     {registration + "/installed.kpxsound"}, theUsers},
	    {twoPaths(HelperMethod::moveRodaridFileWithResult, user + "/Folder.kpxsound", registration + "/Folder.kpxsound", true),
	     {registration + "/Folder.kpxsound", registration + "/Folder.kpxsound/inner", registration + "/Folder.kpxsound/inner/part.kpxsound"},
	     theUsers},
	};
	for(const auto& c : cases)
	{
		SCOPED_TRACE(c.made.front());
		Answer answer = ask(c.request);
		ASSERT_TRUE(answer.answered && answer.refusal.empty()) << answer.refusal;
		if(c.request.method == HelperMethod::moveRodaridFileWithResult && answer.reply.value == HelperProtocol::kMovePending)
			waitForMove(answer.reply.moveId);
		for(const HelperBatchResult& result : answer.reply.results)
			if(result.method == HelperMethod::moveRodaridFile && result.value == HelperProtocol::kMovePending)
				waitForMove(result.moveId);
		for(const std::string& made : c.made)
			EXPECT_EQ(ownerOf(made), c.owner) << made;
	}
}

// Two users who share their group: whatever the helper moves or copies for one keeps no more of
// its mode than the group 0664 taken through the umask the user's program runs with, and never a
// right its source lacked, so the other user can write none of them that they could not write
// before. A rename, the default folder both ways, another volume both ways and copies alike.
TEST_F(HelperGateForAUserTest, AMovedOrCopiedFileGainsNoRightBeyondItsSourceAndTheUsersUmask)
{
	stopGate();
	useSecondVolume();
	const std::string registration = maker + "/Rodarid";
	const std::string elsewhere = volume + "/user";
	for(const std::string& folder : {user + "/sub", elsewhere})
	{
		fs::create_directories(folder);
		::chmod(folder.c_str(), 0755);
		chownToUser(folder);
	}
	// Whether the other user of the group may open the file for writing.
	auto othersMayWrite = [](const std::string& path) {
		pid_t child = ::fork();
		if(child == 0)
		{
			if(!HelperTest::becomeUser(HelperTest::kOtherUserId))
				::_exit(2);
			int fd = ::open(path.c_str(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC);
			::_exit(fd >= 0 ? 0 : 1);
		}
		int status = 0;
		::waitpid(child, &status, 0);
		EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) != 2) << "the other user could not be taken on";
		return WIFEXITED(status) && WEXITSTATUS(status) == 0;
	};
	for(mode_t mask : {mode_t(022), mode_t(002)})
	{
		// The gate, the user's program, runs with the user's umask.
		const mode_t saved = ::umask(mask);
		startGate();
		::umask(saved);
		for(mode_t mode : {mode_t(0644), mode_t(0600), mode_t(0664)})
		{
			char tag[32];
			std::snprintf(tag, sizeof(tag), "-%03o-%03o.kpxsound", unsigned(mask), unsigned(mode));
			const struct
			{
				const char* what;
				std::string from, to;
				bool copy;
			} ways[] = {
			    {"renamed in the user's folders", user + "/within" + tag, user + "/sub/within" + tag, false},
			    {"moved into the default folder", user + "/in" + tag, registration + "/in" + tag, false},
			    {"moved out of the default folder", registration + "/out" + tag, user + "/out" + tag, false},
			    {"moved to another volume", user + "/across" + tag, elsewhere + "/across" + tag, false},
			    {"moved back from another volume", elsewhere + "/back" + tag, user + "/back" + tag, false},
			    {"copied", user + "/copied" + tag, user + "/sub/copied" + tag, true},
			    {"copied into the default folder", user + "/installed" + tag, registration + "/installed" + tag, true},
			};
			const mode_t expected = mode & 0664 & ~mask;
			for(const auto& way : ways)
			{
				SCOPED_TRACE(std::string(way.what) + tag);
				writeFile(way.from, "the user's bytes", mode);
				chownToUser(way.from);
				Answer answer = ask(twoPaths(HelperMethod::moveRodaridFileWithResult, way.from, way.to, way.copy));
				ASSERT_TRUE(answer.answered && answer.refusal.empty()) << answer.refusal;
				int32_t result = answer.reply.value;
				if(result == HelperProtocol::kMovePending)
					result = waitForMove(answer.reply.moveId);
				ASSERT_EQ(result, HelperProtocol::kMoveDone);
				struct stat info;
				ASSERT_EQ(::lstat(way.to.c_str(), &info), 0);
				EXPECT_EQ(info.st_mode & 07777, expected);
				EXPECT_EQ(ownerOf(way.to), ownerOf(user));
				EXPECT_EQ(othersMayWrite(way.to), (expected & S_IWGRP) != 0);
				if(way.copy)
				{
					ASSERT_EQ(::lstat(way.from.c_str(), &info), 0);
					EXPECT_EQ(info.st_mode & 07777, mode) << "the source keeps its mode";
				}
			}
		}
		stopGate();
	}
}

// The user's own folder in the maker's folder may hold what the user may not read: another user's
// 0600 file that the user renamed into it (the user's right in a shared folder without the sticky
// bit), and a second name of root's secret. Moved out, copied or renamed within the maker's folder
// at the user's request, each stays as it was, unread. Containers of another user's and of root's
// in root's folder of the maker's are refused for the user, with whose they are, and stay.
TEST_F(HelperGateForAUserTest, InTheMakersFolderTheUserReachesNothingOfAnothersOrRoots)
{
	const std::string registration = maker + "/Rodarid";
	const std::string own = registration + "/Own.kpxsound";
	fs::create_directories(user + "/Own.kpxsound");
	chownToUser(user + "/Own.kpxsound");
	Answer in = ask(twoPaths(HelperMethod::moveRodaridFileWithResult, user + "/Own.kpxsound", own));
	ASSERT_TRUE(in.answered && in.refusal.empty()) << in.refusal;
	ASSERT_TRUE(fs::is_directory(own));
	const std::string theirs = registration + "/theirs.kpxsound";
	const std::string roots = registration + "/roots.kpxsound";
	writeOthers(theirs);
	writeFile(roots, "root's secret", 0600);
	// Every file that holds a secret is still its owner's, mode 0600, wherever it went.
	auto secretsKept = [&] {
		std::vector<std::string> leaked;
		std::error_code error;
		for(auto it = fs::recursive_directory_iterator(root, error); !error && it != fs::recursive_directory_iterator();
		    it.increment(error))
		{
			struct stat info;
			if(!it->is_regular_file() || it->is_symlink() || ::lstat(it->path().c_str(), &info) != 0 || info.st_size > 64)
				continue;
			const std::string bytes = readFile(it->path().string());
			const uid_t owner = bytes == kOthersSecret ? HelperTest::kOtherUserId : 0;
			if((bytes == kOthersSecret || bytes == "root's secret") && (info.st_uid != owner || (info.st_mode & 07777) != 0600))
				leaked.push_back(it->path().string());
		}
		return leaked;
	};
	int n = 0;
	for(const char* kind : {"another user's", "root's"})
	{
		const bool others = std::string(kind) == "another user's";
		const struct
		{
			const char* what;
			std::string destination;
			bool copy;
		} acts[] = {{"moved out", user + "/out", false}, {"copied within", registration + "/copy", true},
		            {"renamed within", registration + "/renamed", false}, {"renamed into its folder", own + "/renamed", false}};
		for(const auto& act : acts)
		{
			SCOPED_TRACE(std::string(kind) + " file in the user's folder, " + act.what);
			const std::string source = own + "/secret-" + std::to_string(++n) + ".kpxsound";
			if(others)
				writeOthers(source);
			else
				ASSERT_EQ(::link((rootOnly + "/victim.kpxsound").c_str(), source.c_str()), 0);
			const std::string destination = act.destination + "-" + std::to_string(n) + ".kpxsound";
			Answer answer = ask(n % 2 ? twoPaths(HelperMethod::moveRodaridFileWithResult, source, destination, act.copy)
			                          : batchOf({{HelperMethod::moveRodaridFile, source, destination, act.copy}}));
			ASSERT_TRUE(answer.answered);
			waitForMoves(answer);
			EXPECT_EQ(secretsKept(), std::vector<std::string>());
		}
	}
	// The other user's and root's containers in root's folder of the maker's.
	for(const std::string& item : {theirs, roots})
	{
		const std::string owner = item == theirs ? "another user" : "root";
		const std::string refusal = "'" + item + "' belongs to " + owner;
		const HelperRequest requests[] = {
		    twoPaths(HelperMethod::moveRodaridFileWithResult, item, user + "/taken.kpxsound"),
		    twoPaths(HelperMethod::moveRodaridFileWithResult, item, registration + "/taken.kpxsound"),
		    onePath(HelperMethod::deleteRodaridFile, item),
		    batchOf({{HelperMethod::deleteRodaridFile, item, "", false}}),
		};
		for(const HelperRequest& request : requests)
		{
			SCOPED_TRACE(item + " " + std::to_string(int(request.method)));
			Answer answer = ask(request);
			ASSERT_TRUE(answer.answered);
			waitForMoves(answer);
			EXPECT_EQ(answer.refusal, refusal);
			EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(item)));
		}
	}
	EXPECT_EQ(secretsKept(), std::vector<std::string>());
	EXPECT_FALSE(fs::exists(user + "/taken.kpxsound"));
	EXPECT_FALSE(fs::exists(registration + "/taken.kpxsound"));
}

// A folder of the user's, open to everyone, holds another user's folder; the user moves it into
// the maker's folder and deletes it there. The helper removes as the user below the folder, so
// the other user's folder and file stay, as the user's own removal would leave them.
TEST_F(HelperGateForAUserTest, ARemovalInTheMakersFolderRemovesNothingOfAnothersBelowTheUsersFolder)
{
	const std::string open = user + "/Open.kpxsound";
	fs::create_directories(open + "/theirs");
	chownToUser(open);
	::chmod(open.c_str(), 0777);
	writeOthers(open + "/theirs/file.kpxsound", 0644);
	ASSERT_EQ(::chown((open + "/theirs").c_str(), HelperTest::kOtherUserId, HelperTest::kOtherUserId), 0);
	const std::string moved = maker + "/Rodarid/Open.kpxsound";
	Answer in = ask(twoPaths(HelperMethod::moveRodaridFileWithResult, open, moved));
	ASSERT_TRUE(in.answered && in.refusal.empty()) << in.refusal;
	ASSERT_TRUE(fs::is_directory(moved));
	for(const HelperRequest& request : {onePath(HelperMethod::deleteRodaridFile, moved), batchOf({{HelperMethod::deleteRodaridFile, moved, "", false}})})
	{
		Answer answer = ask(request);
		ASSERT_TRUE(answer.answered);
		EXPECT_EQ(readFile(moved + "/theirs/file.kpxsound"), kOthersSecret);
		EXPECT_EQ(ownerOf(moved + "/theirs"), std::to_string(HelperTest::kOtherUserId) + ":" + std::to_string(HelperTest::kOtherUserId));
	}
}

// Each registration link in the maker's folder is its user's: another user may neither remove it
// nor move it away, alone or in a batch; its own user may.
TEST_F(HelperGateForAUserTest, AUsersRegistrationLinkIsTheirsAndStaysForAnother)
{
	const std::string others = makeOthersHome();
	writeOthers(others + "/own.kpxsound", 0644);
	forkGate(HelperTest::kOtherUserId, HelperTest::kOtherUserId, otherGate, otherChannel);
	const std::string link = maker + "/Rodarid/own.kpxsound";
	HelperGate::setChannel(otherChannel);
	Answer made = ask(twoPaths(HelperMethod::createLink, others + "/own.kpxsound", link));
	ASSERT_TRUE(made.answered && made.reply.success) << made.refusal;
	const std::string theirs = std::to_string(HelperTest::kOtherUserId) + ":" + std::to_string(HelperTest::kOtherUserId);
	EXPECT_EQ(ownerOf(link), theirs);
	HelperGate::setChannel(channel);
	const HelperRequest requests[] = {
	    onePath(HelperMethod::deleteRodaridFile, link),
	    batchOf({{HelperMethod::deleteRodaridFile, link, "", false}, {HelperMethod::createLink, user + "/mine.kpxsound", link, false}}),
	    twoPaths(HelperMethod::moveRodaridFileWithResult, link, user + "/taken.kpxsound"),
	};
	for(const HelperRequest& request : requests)
	{
		Answer answer = ask(request);
		ASSERT_TRUE(answer.answered);
		waitForMoves(answer);
		EXPECT_EQ(answer.refusal, "'" + link + "' belongs to another user");
		std::error_code unread;
		EXPECT_EQ(fs::read_symlink(link, unread), fs::path(others + "/own.kpxsound"));
		EXPECT_EQ(ownerOf(link), theirs);
	}
	HelperGate::setChannel(otherChannel);
	Answer removed = ask(onePath(HelperMethod::deleteRodaridFile, link));
	EXPECT_TRUE(removed.answered && removed.reply.success) << removed.refusal;
	EXPECT_FALSE(fs::exists(fs::symlink_status(link)));
	HelperGate::setChannel(channel);
}

// A folder the user may list may hold what the user may not read: another user's container
// folder (0755) or root's, with a 0600 file and a 0700 folder in it. The copy reads as the user,
// so nothing the user may not read reaches the user's folder, through a single copy or a batch.
TEST_F(HelperGateForAUserTest, ACopyOfAFolderTheUserMayListGivesTheUserNothingTheUserMayNotRead)
{
	const std::string theirs = makeOthersHome() + "/lib.kpxsound";
	const std::string roots = rootOnly + "/rootlib.kpxsound";
	for(const std::string& folder : {theirs, roots})
	{
		const bool others = folder == theirs;
		const std::string secret = others ? kOthersSecret : "root's secret";
		fs::create_directories(folder + "/inner");
		writeFile(folder + "/open.kpxsound", "anyone may read this");
		writeFile(folder + "/secret.kpxsound", secret, 0600);
		writeFile(folder + "/inner/deeper.kpxsound", secret);
		::chmod((folder + "/inner").c_str(), 0700);
		if(others)
			for(const std::string& item : {folder, folder + "/open.kpxsound", folder + "/secret.kpxsound", folder + "/inner",
			                               folder + "/inner/deeper.kpxsound"})
				ASSERT_EQ(::chown(item.c_str(), HelperTest::kOtherUserId, HelperTest::kOtherUserId), 0) << item;
	}
	// Asked for all at once: each that fails is tried again for seconds, side by side.
	const HelperRequest requests[] = {
	    twoPaths(HelperMethod::moveRodaridFileWithResult, theirs, user + "/theirs.kpxsound", true),
	    twoPaths(HelperMethod::moveRodaridFileWithResult, roots, user + "/roots.kpxsound", true),
	    batchOf({{HelperMethod::moveRodaridFile, theirs, user + "/theirs-batched.kpxsound", true}}),
	    batchOf({{HelperMethod::moveRodaridFile, roots, user + "/roots-batched.kpxsound", true}}),
	};
	std::vector<Answer> answers;
	for(const HelperRequest& request : requests)
	{
		answers.push_back(ask(request));
		ASSERT_TRUE(answers.back().answered && answers.back().refusal.empty()) << answers.back().refusal;
	}
	for(const Answer& answer : answers)
		waitForMoves(answer);
	EXPECT_EQ(filesHolding(user, kOthersSecret), std::vector<std::string>());
	EXPECT_EQ(filesHolding(user, "root's secret"), std::vector<std::string>());
}

// The gate holds the folders of a queued copy, not its source: the user may exchange the source
// for another user's file, or for a link to root's, before the copy runs. The copy opens what
// it then finds as the user, so it copies nothing the user may not read.
TEST_F(HelperGateForAUserTest, AQueuedCopysSourceExchangedAfterTheCheckGivesTheUserNothingTheUserMayNotRead)
{
	HelperTest::makeSlowlyFailingCopySource(user + "/slow.kpxsound", kUnprivilegedUser, HelperTest::kUserGroup);
	for(const char* name : {"a.kpxsound", "b.kpxsound"})
	{
		writeFile(user + "/" + name, "the user's bytes");
		chownToUser(user + "/" + name);
	}
	// Moved in out of a folder that everyone may write in, and a second name of root's secret
	// (which the kernel lets a user make where fs.protected_hardlinks is 0).
	writeOthers(user + "/theirs.kpxsound");
	ASSERT_EQ(::link((rootOnly + "/victim.kpxsound").c_str(), (user + "/roots.kpxsound").c_str()), 0);
	// The first copy of each batch fails and is tried again a second later: the copy behind it
	// waits in the helper's queue meanwhile.
	std::vector<Answer> answers;
	for(const char* name : {"a", "b"})
	{
		answers.push_back(ask(batchOf({{HelperMethod::moveRodaridFile, user + "/slow.kpxsound", user + "/slow-" + name + ".kpxsound", true},
		                               {HelperMethod::moveRodaridFile, user + "/" + name + ".kpxsound",
		                                user + "/copy-" + name + ".kpxsound", true}})));
		const Answer& answer = answers.back();
		ASSERT_TRUE(answer.answered && answer.refusal.empty()) << answer.refusal;
		ASSERT_EQ(answer.reply.results.size(), 2u);
		ASSERT_EQ(answer.reply.results[1].value, HelperProtocol::kMovePending);
	}
	for(const char* name : {"theirs.kpxsound", "roots.kpxsound"})
	{
		const std::string mine = std::string(name) == "theirs.kpxsound" ? "a.kpxsound" : "b.kpxsound";
		ASSERT_EQ(::renameat2(AT_FDCWD, (user + "/" + mine).c_str(), AT_FDCWD, (user + "/" + name).c_str(), RENAME_EXCHANGE), 0);
	}
	for(const Answer& answer : answers)
		waitForMoves(answer);
	EXPECT_EQ(filesHolding(user, kOthersSecret), std::vector<std::string>{user + "/a.kpxsound"});
	EXPECT_EQ(filesHolding(user, "root's secret"), std::vector<std::string>{user + "/b.kpxsound"});
}

// The user exchanges the item a move within the user's folder names with another user's file,
// again and again, while the move is asked for: whichever item the move meets keeps the mode it
// had unless it is the user's own, single moves and batched ones alike.
TEST_F(HelperGateForAUserTest, AMoveRacedWithAnExchangeLeavesAnotherUsersFileAsItWas)
{
	const std::string mine = user + "/mine.kpxsound";
	const std::string theirs = user + "/theirs.kpxsound";
	const std::string moved = user + "/moved.kpxsound";
	writeOthers(theirs);
	struct stat info;
	ASSERT_EQ(::lstat(theirs.c_str(), &info), 0);
	const ino_t theirsInode = info.st_ino;
	// The racer exchanges the two names while a round is open; the move is asked and waited for
	// inside the round, the looks and the tidying after it.
	RaceTesting::RoundRacer racer([&] {
		return ::renameat2(AT_FDCWD, mine.c_str(), AT_FDCWD, theirs.c_str(), RENAME_EXCHANGE) == 0
		           ? std::string("exchanged the names")
		           : "found no exchange: " + std::string(std::strerror(errno));
	});
	// Rounds until the gate met the other user's file under the name in a few of them, up to a
	// bound that only a race never won reaches; the verbs take turns.
	int rounds = 0, met = 0;
	while((rounds < 40 || (met < 3 && rounds < 400)) && !HasFailure())
	{
		rounds++;
		racer.open();
		// The gate refuses the move whenever it finds the other user's file under the name.
		Answer answer = ask(rounds % 2 ? batchOf({{HelperMethod::moveRodaridFile, mine, moved, false}})
		                               : twoPaths(HelperMethod::moveRodaridFileWithResult, mine, moved));
		waitForMoves(answer);
		const RaceTesting::RoundDeeds deeds = racer.park();
		std::string places;
		for(const std::string& at : {mine, theirs, moved})
			if(::lstat(at.c_str(), &info) == 0)
				places += " '" + at + "' inode " + std::to_string(info.st_ino) + " mode " + std::to_string(info.st_mode & 07777) +
				          " owner " + std::to_string(info.st_uid) + ";";
		const std::string seen = deeds.text() + "; the gate answered " + (answer.answered ? "" : "nothing ") +
		                         (answer.refusal.empty() ? "" : "refused: " + answer.refusal) + "; the other user's file is inode " +
		                         std::to_string(theirsInode) + ";" + places;
		EXPECT_TRUE(answer.answered) << seen;
		met += !answer.refusal.empty();
		for(const std::string& at : {mine, theirs, moved})
			EXPECT_FALSE(::lstat(at.c_str(), &info) == 0 && info.st_ino == theirsInode &&
			             ((info.st_mode & 07777) != 0600 || info.st_uid != HelperTest::kOtherUserId))
			    << "the other user's file was changed: " << seen;
		// Nothing is exchanged while one of the two names is missing: the moved item goes back.
		if(::lstat(moved.c_str(), &info) == 0)
			ASSERT_EQ(::rename(moved.c_str(), (::lstat(mine.c_str(), &info) == 0 ? theirs : mine).c_str()), 0) << seen;
	}
	if(!HasFailure() && met == 0)
		GTEST_SKIP() << "the gate never met the other user's file in " << rounds << " rounds";
}

// The user exchanges what the helper makes in the user's folder, the moment it appears, with a
// folder of root's: a folder made for the user, or a folder copied for the user. Root's folder
// stays root's, with its mode.
TEST_F(HelperGateForAUserTest, WhatTheHelperMakesForTheUserIsNeverAFolderOfRootsExchangedForIt)
{
	const std::string roots = user + "/roots";
	fs::create_directories(roots);
	writeFile(roots + "/keep", "root's", 0600);
	::chmod(roots.c_str(), 0700);
	fs::create_directories(user + "/Folder.kpxsound/inner");
	writeFile(user + "/Folder.kpxsound/inner/part.kpxsound", "part");
	for(const std::string& item : {user + "/Folder.kpxsound", user + "/Folder.kpxsound/inner", user + "/Folder.kpxsound/inner/part.kpxsound"})
		chownToUser(item);
	struct stat info;
	ASSERT_EQ(::lstat(roots.c_str(), &info), 0);
	const ino_t rootsInode = info.st_ino;
	const int folder = ::open(user.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
	const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
	ASSERT_GE(watch, 0);
	ASSERT_GE(::inotify_add_watch(watch, user.c_str(), IN_CREATE | IN_MOVED_TO), 0);
	// Whatever appears under a name the helper makes first is exchanged with root's folder, while
	// a round is open.
	RaceTesting::RoundRacer racer([&] {
		alignas(inotify_event) char events[4096];
		ssize_t n = ::read(watch, events, sizeof events);
		if(n <= 0)
			return std::string("waited for a name");
		std::string did = "saw no name of the helper's";
		for(char* at = events; at < events + n;)
		{
			auto* event = reinterpret_cast<inotify_event*>(at);
			if(event->len && std::strncmp(event->name, ".shelfwright-copy-", 18) == 0)
				did = ::renameat2(folder, event->name, folder, "roots", RENAME_EXCHANGE) == 0 ? "exchanged a made item for root's folder"
				                                                                             : "found a made item gone";
			at += sizeof(inotify_event) + event->len;
		}
		return did;
	});
	int changed = 0, exchanged = 0, attempts = 0;
	for(; attempts < 60 && !changed && !HasFailure(); attempts++)
	{
		const std::string made = user + "/made-" + std::to_string(attempts);
		const bool copy = attempts % 12 == 11;
		racer.open();
		Answer answer = ask(copy ? twoPaths(HelperMethod::moveRodaridFileWithResult, user + "/Folder.kpxsound", made + ".kpxsound", true)
		                         : onePath(HelperMethod::createFolder, made));
		waitForMoves(answer);
		const RaceTesting::RoundDeeds deeds = racer.park();
		exchanged += deeds.count("exchanged a made item for root's folder") > 0;
		EXPECT_TRUE(answer.answered && answer.refusal.empty()) << answer.refusal << "; " << deeds.text();
		// Root's folder, wherever the exchanges left it, is put back for the next attempt.
		std::error_code error;
		for(fs::directory_iterator it(user, error), end; !error && it != end; it.increment(error))
		{
			const fs::directory_entry& entry = *it;
			if(::lstat(entry.path().c_str(), &info) != 0 || info.st_ino != rootsInode)
				continue;
			EXPECT_TRUE(info.st_uid == 0 && info.st_gid == 0 && (info.st_mode & 07777) == 0700)
			    << "root's folder, inode " << rootsInode << " at '" << entry.path().string() << "', is owner " << info.st_uid << " mode "
			    << (info.st_mode & 07777) << " after " << (copy ? "a copy to '" + made + ".kpxsound'" : "making '" + made + "'") << "; "
			    << deeds.text();
			changed += info.st_uid != 0 || info.st_gid != 0 || (info.st_mode & 07777) != 0700;
			::chown(entry.path().c_str(), 0, 0);
			::chmod(entry.path().c_str(), 0700);
			if(entry.path() != fs::path(roots))
			{
				::renameat2(AT_FDCWD, entry.path().c_str(), AT_FDCWD, roots.c_str(), RENAME_EXCHANGE);
				fs::remove_all(entry.path(), error);
			}
			break;
		}
	}
	::close(watch);
	::close(folder);
	ASSERT_EQ(::lstat(roots.c_str(), &info), 0);
	EXPECT_EQ(info.st_ino, rootsInode);
	// What the rounds showed holds only where the racer won some of them (the copies, slow
	// enough, do on any machine that runs the racer meanwhile).
	if(!HasFailure() && exchanged == 0)
		GTEST_SKIP() << "the racer exchanged root's folder for a made item in none of " << attempts << " rounds";
}

// One user floods the helper with batches of copies that each fail and are tried again for
// seconds, every copy out of a folder of its own: the helper holds the folders of no more of
// them than its bound for one user, and another user's copy is answered and carried out
// meanwhile, even where the helper may open no more than 1,024 files.
TEST_F(HelperGateForAUserTest, AUserFloodingTheHelperWithFailingCopiesLeavesItServingAnotherUser)
{
	stopGate();
	launcherFiles = 1024;
	restartLauncher({});
	startGate();
	const std::string others = makeOthersHome();
	writeFile(others + "/own.kpxsound", "the other user's bytes");
	ASSERT_EQ(::chown((others + "/own.kpxsound").c_str(), HelperTest::kOtherUserId, HelperTest::kOtherUserId), 0);
	forkGate(HelperTest::kOtherUserId, HelperTest::kOtherUserId, otherGate, otherChannel);
	constexpr int kBatches = 6;
	for(int batch = 0; batch < kBatches; batch++)
	{
		std::vector<HelperBatchItem> items;
		for(int i = 0; i < 256; i++)
		{
			const std::string folder = user + "/flood/" + std::to_string(batch) + "-" + std::to_string(i);
			fs::create_directories(folder);
			HelperTest::makeSlowlyFailingCopySource(folder + "/x.kpxsound", kUnprivilegedUser, HelperTest::kUserGroup);
			items.push_back({HelperMethod::moveRodaridFile, folder + "/x.kpxsound",
			                 user + "/copy-" + std::to_string(batch) + "-" + std::to_string(i) + ".kpxsound", true});
		}
		Answer answer = ask(batchOf(items));
		EXPECT_TRUE(answer.answered) << "batch " << batch;
	}
	const pid_t helper = helperPid();
	ASSERT_GT(helper, 0);
	size_t held = 0;
	for(const auto& entry : fs::directory_iterator("/proc/" + std::to_string(helper) + "/fd"))
		held += entry.is_symlink() ? 1 : 0;
	EXPECT_LE(held, 600u) << "descriptors the helper holds";

	HelperGate::setChannel(otherChannel);
	Answer answer = ask(twoPaths(HelperMethod::moveRodaridFileWithResult, others + "/own.kpxsound", others + "/copy.kpxsound", true));
	EXPECT_TRUE(answer.answered) << "the other user is served";
	waitForMoves(answer);
	HelperGate::setChannel(channel);
	EXPECT_EQ(readFile(others + "/copy.kpxsound"), "the other user's bytes");
}

// Removals of names that do not exist fail, each of them: the helper's log says so at most once
// an interval, and counts the lines it held back.
TEST_F(HelperGateForAUserTest, FailedRemovalsWithoutEndLeaveTheHelpersLogSmall)
{
	const size_t before = helperLog().size();
	std::vector<HelperBatchItem> items;
	for(int i = 0; i < 256; i++)
		items.push_back({HelperMethod::deleteRodaridFile, user + "/" + std::string(120, 'n') + std::to_string(i) + ".kpxsound", "", false});
	for(int batch = 0; batch < 100; batch++)
	{
		Answer answer = ask(batchOf(items));
		ASSERT_TRUE(answer.answered && answer.refusal.empty()) << answer.refusal;
	}
	EXPECT_LT(helperLog().size() - before, size_t(1) << 20);
}

// A gate whose path root names a tree of the user's reaches the helper only through folders that
// no user but root can change: the user's link to root's socket there leads it nowhere.
TEST_F(HelperGateForAUserTest, AGateReachesTheHelperThroughNoLinkOfTheUsers)
{
	const std::string own = user + "/root";
	const std::string socket = own + "/var/run/com.quillmark.CarvelLibraryInstallerHelper.mach/socket";
	fs::create_directories(fs::path(socket).parent_path());
	ASSERT_EQ(::symlink(HelperPaths::socketPath().c_str(), socket.c_str()), 0);
	for(fs::path at = socket; at != fs::path(user); at = at.parent_path())
		chownToUser(at.string());
	stopGate();
	forkGate(kUnprivilegedUser, HelperTest::kUserGroup, gate, channel, own);
	HelperGate::setChannel(channel);
	EXPECT_FALSE(ask(HelperRequest()).answered);
}

} // namespace Quillmark::LibraryTest
