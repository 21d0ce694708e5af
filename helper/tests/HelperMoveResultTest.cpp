// getMoveResult over a connection, and the move that answers its result with its id: the helper
// holds the answer while the move runs and says "pending" only when the move outlasts the wait,
// then the result once the move has ended. The
// helper's object serves one end of a socket pair in this process, so that a copy can be held
// open between two of its entries.

#include "helper/HelperFileManager.h"
#include "helper/HelperListener.h"
#include "helper/RodaridInstallerHelperObject.h"
#include "helper/protocol/HelperFrameReader.h"
#include "helper/protocol/HelperMessage.h"
#include "helper/protocol/HelperProtocol.h"

#include "HelperTestRoot.h"

#include <condition_variable>
#include <sys/socket.h>

using namespace Quillmark;
using namespace Quillmark::HelperTest;

namespace {

bool callOver(int fd, const HelperRequest& request, HelperReply& reply)
{
	std::string payload;
	return request.encode(payload) && HelperFrameReader::writeFrame(fd, payload, 10000) &&
	       HelperFrameReader::readFrame(fd, payload, 10000) == HelperFrameReader::kFrame && HelperReply::decode(payload, reply) &&
	       reply.method == request.method;
}

} // namespace

TEST(HelperMoveResult, APollAnswersPendingWhileTheMoveRunsAndTheResultOnceItEnds)
{
	if(::geteuid() != 0)
		GTEST_SKIP() << "the helper's caller check needs root";
	char pattern[] = "/tmp/swh-wait-XXXXXX";
	ASSERT_NE(::mkdtemp(pattern), nullptr);
	const std::string base = pattern;
	// This test program is the application the helper admits.
	std::string record = base + "/client";
	char self[4096];
	ssize_t length = ::readlink("/proc/self/exe", self, sizeof(self) - 1);
	ASSERT_GT(length, 0);
	std::string error;
	ASSERT_TRUE(AuthorizedClientRecord::write(record, std::string(self, static_cast<size_t>(length)), ::getegid(), error)) << error;
	RodaridInstallerHelperObject helper;
	helper.clientRecordFile = record;

	int ends[2];
	ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends), 0);
	std::thread served([&] { HelperListener::serveConnection(ends[1], helper, 10000); });

	// The copy of the folder waits before its entry until the test lets it go on.
	std::mutex lock;
	std::condition_variable changed;
	bool copying = false;
	bool released = false;
	HelperFileManager::setCopyEntryHook([&](const std::string&) {
		std::unique_lock<std::mutex> guard(lock);
		copying = true;
		changed.notify_all();
		changed.wait_for(guard, std::chrono::seconds(10), [&] { return released; });
	});
	ASSERT_TRUE(HelperFileManager::createDirectory(base + "/held.kpxsound").ok());
	writeFile(base + "/held.kpxsound/entry", "entry");

	// The old verb answers the id and leaves the waiting to the poll; the newer one waits
	// before it answers the id, with the same bound. Either way a held copy is "pending" once,
	// then its result, then collected.
	for(HelperMethod verb : {HelperMethod::moveRodaridFile, HelperMethod::moveRodaridFileWithResult})
	{
		SCOPED_TRACE(static_cast<int>(verb));
		{
			std::lock_guard<std::mutex> guard(lock);
			copying = false;
			released = false;
		}
		HelperFileManager::removeItem(base + "/copy.kpxsound");
		HelperRequest move;
		move.method = verb;
		move.path = base + "/held.kpxsound";
		move.secondPath = base + "/copy.kpxsound";
		move.doCopy = true;
		HelperReply queued;
		ASSERT_TRUE(callOver(ends[0], move, queued));
		{
			std::unique_lock<std::mutex> guard(lock);
			EXPECT_TRUE(changed.wait_for(guard, std::chrono::seconds(10), [&] { return copying; }));
		}
		HelperRequest poll;
		poll.method = HelperMethod::getMoveResult;
		poll.moveId = queued.moveId;
		HelperReply answer;
		if(verb == HelperMethod::moveRodaridFile)
			ASSERT_TRUE(callOver(ends[0], poll, answer));
		else
			answer = queued;
		EXPECT_EQ(answer.value, HelperProtocol::kMovePending);

		{
			std::lock_guard<std::mutex> guard(lock);
			released = true;
		}
		changed.notify_all();
		// The next poll is held until the copy ends (a loaded machine may take longer than the wait).
		auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
		do
			ASSERT_TRUE(callOver(ends[0], poll, answer));
		while(answer.value == HelperProtocol::kMovePending && std::chrono::steady_clock::now() < deadline);
		EXPECT_EQ(answer.value, HelperProtocol::kMoveDone);
		EXPECT_EQ(readFile(base + "/copy.kpxsound/entry"), "entry");
		// Collected once; an id the table does not hold is answered at once.
		ASSERT_TRUE(callOver(ends[0], poll, answer));
		EXPECT_EQ(answer.value, HelperProtocol::kMoveFailed);
	}

	// A rename within one file system ends before the reply: one exchange carries it, and the
	// result is collected with it. Refused paths answer no id and "failed".
	HelperRequest rename;
	rename.method = HelperMethod::moveRodaridFileWithResult;
	rename.path = base + "/copy.kpxsound";
	rename.secondPath = base + "/renamed.kpxsound";
	HelperReply renamed;
	ASSERT_TRUE(callOver(ends[0], rename, renamed));
	EXPECT_EQ(renamed.value, HelperProtocol::kMoveDone);
	EXPECT_EQ(readFile(base + "/renamed.kpxsound/entry"), "entry");
	HelperRequest poll;
	poll.method = HelperMethod::getMoveResult;
	poll.moveId = renamed.moveId;
	HelperReply answer;
	ASSERT_TRUE(callOver(ends[0], poll, answer));
	EXPECT_EQ(answer.value, HelperProtocol::kMoveFailed);
	rename.path = base + "/renamed.kpxsound";
	rename.secondPath = base + "/renamed.txt";
	ASSERT_TRUE(callOver(ends[0], rename, renamed));
	EXPECT_EQ(renamed.moveId, HelperProtocol::kNoMoveId);
	EXPECT_EQ(renamed.value, HelperProtocol::kMoveFailed);
	EXPECT_EQ(readFile(base + "/renamed.kpxsound/entry"), "entry");

	HelperFileManager::setCopyEntryHook({});
	::shutdown(ends[0], SHUT_RDWR);
	served.join();
	::close(ends[0]);
	HelperFileManager::removeItem(base);
}
