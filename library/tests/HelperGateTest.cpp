// The gate between the split program and its helper: which calls it lets through for a user
// and for root, how it names the folders it checked to the helper, what a refusal sends back,
// and a connection through a gate channel to the real helper.

#include "library/tests/LibraryTestSupport.h"

#include "helper/protocol/HelperFrameReader.h"
#include "library/HelperGate.h"
#include "library/HelperGatePolicy.h"
#include "library/HelperSession.h"

#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/socket.h>
#include <sys/stat.h>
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
	const std::string mayNotWrite = "user 65534 may not write in '" + rootOnly + "'";
	const Case cases[] = {
	    {"move into a root-only folder", twoPaths(HelperMethod::moveRodaridFile, user + "/mine.kpxsound", rootOnly + "/a.kpxsound"), mayNotWrite},
	    {"copy into a root-only folder", twoPaths(HelperMethod::moveRodaridFileWithResult, user + "/mine.kpxsound", rootOnly + "/a.kpxsound", true), mayNotWrite},
	    {"copy of a file the user may not read", twoPaths(HelperMethod::moveRodaridFile, rootOnly + "/secret.kpxsound", user + "/a.kpxsound", true),
	     "user 65534 may not read '" + rootOnly + "/secret.kpxsound'"},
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
	EXPECT_EQ(refused[0], std::string(1, char(HelperGate::kRefusalFrame)) + "'given.kpxsound' is not an absolute path of an item" + '\0');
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

} // namespace Quillmark::LibraryTest
