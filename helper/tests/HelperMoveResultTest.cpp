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
#include "platform/host/tests/support/JoinedThread.h"

#include <condition_variable>
#include <sys/mount.h>
#include <sys/socket.h>
#include <sys/stat.h>

using namespace Quillmark;
using namespace Quillmark::HelperTest;

namespace {

// A reply may wait for a held copy as long as the helper's own bound lets it: the test waits for
// the reply, not for a time of its own.
constexpr int kReplyWaitMs = std::chrono::duration_cast<std::chrono::milliseconds>(StateWait::kNeverAfter).count();

bool callOver(int fd, const HelperRequest& request, HelperReply& reply)
{
	std::string payload;
	return request.encode(payload) && HelperFrameReader::writeFrame(fd, payload, kReplyWaitMs) &&
	       HelperFrameReader::readFrame(fd, payload, kReplyWaitMs) == HelperFrameReader::kFrame && HelperReply::decode(payload, reply) &&
	       reply.method == request.method;
}

// Holds every copy before its entries until released; a test that ends early releases them as
// it goes, so that no copy waits on what the test left behind.
class HeldCopies
{
public:
	HeldCopies()
	{
		HelperFileManager::setCopyEntryHook([this](const std::string&) {
			std::unique_lock<std::mutex> guard(lock);
			copying = true;
			changed.notify_all();
			changed.wait(guard, [&] { return released; });
		});
	}
	~HeldCopies()
	{
		release();
		HelperFileManager::setCopyEntryHook({});
	}

	// Holds the copies that come next.
	void hold()
	{
		std::lock_guard<std::mutex> guard(lock);
		copying = released = false;
	}
	void release()
	{
		{
			std::lock_guard<std::mutex> guard(lock);
			released = true;
		}
		changed.notify_all();
	}
	// Waits until a copy is held.
	bool waitUntilHeld()
	{
		std::unique_lock<std::mutex> guard(lock);
		return changed.wait_for(guard, StateWait::kNeverAfter, [&] { return copying; });
	}

private:
	std::mutex lock;
	std::condition_variable changed;
	bool copying = false;
	bool released = false;
};

// Polls the move until it is no longer pending (each poll is held while the move runs).
template <class Poll>
int32_t resultAfterPending(Poll poll)
{
	int32_t result = HelperProtocol::kMovePending;
	StateWait::waitUntil([&] { return (result = poll()) != HelperProtocol::kMovePending; }, std::chrono::milliseconds(0));
	return result;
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

	// The copy of the folder waits before its entry until the test lets it go on.
	HeldCopies held;
	int ends[2];
	ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends), 0);
	RaceTesting::JoinedThread served([&] { HelperListener::serveConnection(ends[1], helper, 10000); },
	                                 [&] { ::shutdown(ends[0], SHUT_RDWR); });
	ASSERT_TRUE(HelperFileManager::createDirectory(base + "/held.kpxsound").ok());
	writeFile(base + "/held.kpxsound/entry", "entry");

	// The old verb answers the id and leaves the waiting to the poll; the newer one waits
	// before it answers the id, with the same bound. Either way a held copy is "pending" once,
	// then its result, then collected.
	for(HelperMethod verb : {HelperMethod::moveRodaridFile, HelperMethod::moveRodaridFileWithResult})
	{
		SCOPED_TRACE(static_cast<int>(verb));
		held.hold();
		HelperFileManager::removeItem(base + "/copy.kpxsound");
		HelperRequest move;
		move.method = verb;
		move.path = base + "/held.kpxsound";
		move.secondPath = base + "/copy.kpxsound";
		move.doCopy = true;
		HelperReply queued;
		ASSERT_TRUE(callOver(ends[0], move, queued));
		EXPECT_TRUE(held.waitUntilHeld());
		HelperRequest poll;
		poll.method = HelperMethod::getMoveResult;
		poll.moveId = queued.moveId;
		HelperReply answer;
		if(verb == HelperMethod::moveRodaridFile)
			ASSERT_TRUE(callOver(ends[0], poll, answer));
		else
			answer = queued;
		EXPECT_EQ(answer.value, HelperProtocol::kMovePending);

		held.release();
		// The next poll is held until the copy ends (a loaded machine may take longer than the wait).
		EXPECT_EQ(resultAfterPending([&] { return callOver(ends[0], poll, answer) ? answer.value : HelperProtocol::kMoveFailed; }),
		          HelperProtocol::kMoveDone);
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

	::shutdown(ends[0], SHUT_RDWR);
	served.join();
	::close(ends[0]);
	HelperFileManager::removeItem(base);
}

TEST(HelperMoveResult, ABatchCarriesOutItsItemsInOrderAndAnswersEachAsItsOwnMethodWould)
{
	if(::geteuid() != 0)
		GTEST_SKIP() << "the helper's caller check needs root";
	char pattern[] = "/tmp/swh-batch-XXXXXX";
	ASSERT_NE(::mkdtemp(pattern), nullptr);
	const std::string base = pattern;
	std::string record = base + "/client";
	char self[4096];
	ssize_t length = ::readlink("/proc/self/exe", self, sizeof(self) - 1);
	ASSERT_GT(length, 0);
	std::string error;
	ASSERT_TRUE(AuthorizedClientRecord::write(record, std::string(self, static_cast<size_t>(length)), ::getegid(), error)) << error;
	RodaridInstallerHelperObject helper;
	helper.clientRecordFile = record;
	// A copy in the batch is held until the test lets it go on, so that it outlasts the wait.
	HeldCopies held;
	int ends[2];
	ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends), 0);
	RaceTesting::JoinedThread served([&] { HelperListener::serveConnection(ends[1], helper, 10000); },
	                                 [&] { ::shutdown(ends[0], SHUT_RDWR); });
	writeFile(base + "/a.kpxsound", "a");
	ASSERT_TRUE(HelperFileManager::createDirectory(base + "/held.kpxsound").ok());
	writeFile(base + "/held.kpxsound/entry", "entry");
	ASSERT_EQ(::symlink((base + "/a.kpxsound").c_str(), (base + "/old-link.kpxsound").c_str()), 0);
	writeFile(base + "/taken.kpxsound", "taken");

	using M = HelperMethod;
	HelperRequest batch;
	batch.method = M::performRodaridBatch;
	batch.items = {
	    {M::deleteRodaridFile, base + "/old-link.kpxsound", "", false},
	    {M::moveRodaridFile, base + "/a.kpxsound", base + "/b.kpxsound", false},
	    // In order: the link is made to where the file was just moved.
	    {M::createLink, base + "/b.kpxsound", base + "/new-link.kpxsound", false},
	    {M::moveRodaridFile, base + "/b.kpxsound", base + "/b.txt", false},
	    {M::createLink, base + "/b.kpxsound", base + "/taken.kpxsound", false},
	    {M::moveRodaridFile, base + "/held.kpxsound", base + "/copy.kpxsound", true},
	};
	HelperReply reply;
	ASSERT_TRUE(callOver(ends[0], batch, reply));
	ASSERT_EQ(reply.results.size(), batch.items.size());
	EXPECT_TRUE(reply.results[0].success);
	EXPECT_EQ(reply.results[1].value, HelperProtocol::kMoveDone);
	EXPECT_NE(reply.results[1].moveId, HelperProtocol::kNoMoveId);
	EXPECT_TRUE(reply.results[2].success);
	EXPECT_EQ(reply.results[3].moveId, HelperProtocol::kNoMoveId) << "the move's own checks hold in a batch";
	EXPECT_EQ(reply.results[3].value, HelperProtocol::kMoveFailed);
	EXPECT_FALSE(reply.results[4].success) << "a link never replaces anything";
	EXPECT_EQ(reply.results[5].value, HelperProtocol::kMovePending) << "the copy outlasts the batch's wait";
	struct stat gone;
	EXPECT_NE(::lstat((base + "/old-link.kpxsound").c_str(), &gone), 0);
	EXPECT_EQ(readFile(base + "/new-link.kpxsound"), "a");
	EXPECT_EQ(readFile(base + "/taken.kpxsound"), "taken");

	// The done move was collected with the batch; the pending one is polled as any other.
	HelperRequest poll;
	poll.method = M::getMoveResult;
	poll.moveId = reply.results[1].moveId;
	HelperReply answer;
	ASSERT_TRUE(callOver(ends[0], poll, answer));
	EXPECT_EQ(answer.value, HelperProtocol::kMoveFailed);
	held.release();
	poll.moveId = reply.results[5].moveId;
	EXPECT_EQ(resultAfterPending([&] { return callOver(ends[0], poll, answer) ? answer.value : HelperProtocol::kMoveFailed; }),
	          HelperProtocol::kMoveDone);
	EXPECT_EQ(readFile(base + "/copy.kpxsound/entry"), "entry");

	// A malformed batch has no reply that could answer it: the connection ends.
	std::string bad = HelperFrameReader::encodeFrame(std::string("\x09\x01\x00\x05", 4));
	ASSERT_EQ(::write(ends[0], bad.data(), bad.size()), static_cast<ssize_t>(bad.size()));
	std::string payload;
	EXPECT_NE(HelperFrameReader::readFrame(ends[0], payload, kReplyWaitMs), HelperFrameReader::kFrame);

	::shutdown(ends[0], SHUT_RDWR);
	served.join();
	::close(ends[0]);
	HelperFileManager::removeItem(base);
}

// The items of a batch reach their folders through descriptors the batch opens once; an item
// that moves or removes a folder (or a link that leads to one) makes the items after it look
// their folders up by path again, exactly as a batch of single calls would.
TEST(HelperMoveResult, ABatchFindsEveryFolderByItsPathAsItStandsAfterTheItemsBefore)
{
	char pattern[] = "/tmp/swh-batchfolders-XXXXXX";
	ASSERT_NE(::mkdtemp(pattern), nullptr);
	const std::string base = pattern;
	RodaridInstallerHelperObject helper;
	ASSERT_TRUE(HelperFileManager::createDirectory(base + "/folder.kpxsound").ok());
	writeFile(base + "/folder.kpxsound/first.kpxsound", "1");
	writeFile(base + "/folder.kpxsound/second.kpxsound", "2");
	ASSERT_TRUE(HelperFileManager::createDirectory(base + "/real").ok());
	writeFile(base + "/real/first.kpxsound", "1");
	writeFile(base + "/real/second.kpxsound", "2");
	ASSERT_EQ(::symlink((base + "/real").c_str(), (base + "/way.kpxsound").c_str()), 0);
	writeFile(base + "/plain.kpxsound", "plain", 0666);
	writeFile(base + "/linked.kpxsound", "linked", 0666);
	ASSERT_EQ(::link((base + "/linked.kpxsound").c_str(), (base + "/other-name").c_str()), 0);

	using M = HelperMethod;
	std::vector<HelperBatchItem> items = {
	    {M::deleteRodaridFile, base + "/folder.kpxsound/first.kpxsound", "", false},
	    {M::moveRodaridFile, base + "/folder.kpxsound", base + "/renamed.kpxsound", false},
	    {M::deleteRodaridFile, base + "/folder.kpxsound/second.kpxsound", "", false},
	    {M::deleteRodaridFile, base + "/way.kpxsound/first.kpxsound", "", false},
	    {M::deleteRodaridFile, base + "/way.kpxsound", "", false},
	    {M::deleteRodaridFile, base + "/way.kpxsound/second.kpxsound", "", false},
	    {M::moveRodaridFile, base + "/plain.kpxsound", base + "/plain-moved.kpxsound", false},
	    {M::moveRodaridFile, base + "/linked.kpxsound", base + "/linked-moved.kpxsound", false},
	};
	std::vector<HelperBatchResult> results;
	helper.performRodaridBatch(items, results);
	ASSERT_EQ(results.size(), items.size());
	EXPECT_TRUE(results[0].success);
	EXPECT_EQ(results[1].value, HelperProtocol::kMoveDone);
	EXPECT_FALSE(results[2].success) << "the folder's old path holds nothing any more";
	EXPECT_EQ(readFile(base + "/renamed.kpxsound/second.kpxsound"), "2");
	EXPECT_TRUE(results[3].success);
	EXPECT_TRUE(results[4].success);
	EXPECT_FALSE(results[5].success) << "the link that led to the folder is gone";
	EXPECT_EQ(readFile(base + "/real/second.kpxsound"), "2");
	struct stat info;
	EXPECT_NE(::lstat((base + "/real/first.kpxsound").c_str(), &info), 0);

	// The renamed item itself keeps no more of its mode than 0664 through the caller's umask (022
	// for an in-process caller), unless another name shares it.
	EXPECT_EQ(results[6].value, HelperProtocol::kMoveDone);
	ASSERT_EQ(::stat((base + "/plain-moved.kpxsound").c_str(), &info), 0);
	EXPECT_EQ(info.st_mode & 0777, 0644u);
	EXPECT_EQ(results[7].value, HelperProtocol::kMoveDone);
	ASSERT_EQ(::stat((base + "/linked-moved.kpxsound").c_str(), &info), 0);
	EXPECT_EQ(info.st_mode & 0777, 0666u);
	HelperFileManager::removeItem(base);
}

// A library's links go side by side ahead of its moves; a batch whose removal names a place
// another item touches keeps its order, so each item is answered as it would be in turn.
TEST(HelperMoveResult, ABatchsLinkRemovalsGoAheadOnlyWhereNoOtherItemTouchesTheirPlace)
{
	char pattern[] = "/tmp/swh-batchlinks-XXXXXX";
	ASSERT_NE(::mkdtemp(pattern), nullptr);
	const std::string base = pattern;
	RodaridInstallerHelperObject helper;
	using M = HelperMethod;
	std::vector<HelperBatchItem> items;
	for(int i = 0; i < 6; i++)
	{
		std::string name = "/c" + std::to_string(i) + ".kpxsound";
		writeFile(base + name, name);
		ASSERT_EQ(::symlink((base + name).c_str(), (base + "/link" + name.substr(1)).c_str()), 0);
		items.push_back({M::deleteRodaridFile, base + "/link" + name.substr(1), "", false});
		items.push_back({M::moveRodaridFile, base + name, base + "/moved" + name.substr(1), false});
	}
	std::vector<HelperBatchResult> results;
	helper.performRodaridBatch(items, results);
	ASSERT_EQ(results.size(), items.size());
	struct stat info;
	for(size_t i = 0; i < items.size(); i += 2)
	{
		EXPECT_EQ(results[i].method, M::deleteRodaridFile);
		EXPECT_TRUE(results[i].success) << items[i].path;
		EXPECT_NE(::lstat(items[i].path.c_str(), &info), 0) << items[i].path;
		EXPECT_EQ(results[i + 1].value, HelperProtocol::kMoveDone) << items[i + 1].path;
		EXPECT_EQ(::lstat(items[i + 1].secondPath.c_str(), &info), 0) << items[i + 1].secondPath;
	}

	// The link is moved before its removal comes: the removal finds nothing there.
	writeFile(base + "/target.kpxsound", "target");
	for(const char* name : {"/first.kpxsound", "/second.kpxsound", "/third.kpxsound"})
		ASSERT_EQ(::symlink((base + "/target.kpxsound").c_str(), (base + name).c_str()), 0);
	items = {
	    {M::moveRodaridFile, base + "/first.kpxsound", base + "/first-moved.kpxsound", false},
	    {M::deleteRodaridFile, base + "/first.kpxsound", "", false},
	    {M::deleteRodaridFile, base + "/second.kpxsound", "", false},
	    {M::deleteRodaridFile, base + "/third.kpxsound", "", false},
	};
	helper.performRodaridBatch(items, results);
	ASSERT_EQ(results.size(), items.size());
	EXPECT_EQ(results[0].value, HelperProtocol::kMoveDone);
	EXPECT_FALSE(results[1].success);
	EXPECT_TRUE(results[2].success);
	EXPECT_TRUE(results[3].success);
	ASSERT_EQ(::lstat((base + "/first-moved.kpxsound").c_str(), &info), 0);
	EXPECT_TRUE(S_ISLNK(info.st_mode));
	EXPECT_EQ(readFile(base + "/target.kpxsound"), "target");
	HelperFileManager::removeItem(base);
}

// Across file systems a batch's sources are removed beside its next copies; each move is still
// answered only once its source is gone, and one whose source cannot go leaves the source alone
// and no copy behind.
TEST(HelperMoveResult, ABatchAcrossVolumesAnswersEachMoveOnceItsSourceIsGoneAndKeepsOneWholeItem)
{
	if(::geteuid() != 0)
		GTEST_SKIP() << "mounting the second volume needs root";
	char pattern[] = "/tmp/swh-batchacross-XXXXXX";
	ASSERT_NE(::mkdtemp(pattern), nullptr);
	const std::string base = pattern;
	for(const char* folder : {"/src", "/fixed", "/fixed-view", "/volume"})
		ASSERT_TRUE(HelperFileManager::createDirectory(base + folder).ok());
	for(int i = 0; i < 4; i++)
		writeFile(base + "/src/c" + std::to_string(i) + ".kpxsound", std::string(100000 + i, 'a' + i), 0666);
	writeFile(base + "/fixed/f.kpxsound", "fixed", 0600);
	ASSERT_TRUE(HelperFileManager::createDirectory(base + "/src/folder.kpxsound").ok());
	writeFile(base + "/src/folder.kpxsound/entry.kpxsound", "entry");
	if(::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
	   ::mount("swh-volume", (base + "/volume").c_str(), "tmpfs", 0, "size=16m") != 0 ||
	   ::mount((base + "/fixed").c_str(), (base + "/fixed-view").c_str(), nullptr, MS_BIND, nullptr) != 0 ||
	   ::mount(nullptr, (base + "/fixed-view").c_str(), nullptr, MS_BIND | MS_REMOUNT | MS_RDONLY, nullptr) != 0)
	{
		HelperFileManager::removeItem(base);
		GTEST_SKIP() << "no private mounts here";
	}

	RodaridInstallerHelperObject helper;
	using M = HelperMethod;
	std::vector<HelperBatchItem> items;
	for(int i = 0; i < 2; i++)
		items.push_back({M::moveRodaridFile, base + "/src/c" + std::to_string(i) + ".kpxsound",
		                 base + "/volume/c" + std::to_string(i) + ".kpxsound", false});
	items.push_back({M::moveRodaridFile, base + "/fixed-view/f.kpxsound", base + "/volume/f.kpxsound", false});
	for(int i = 2; i < 4; i++)
		items.push_back({M::moveRodaridFile, base + "/src/c" + std::to_string(i) + ".kpxsound",
		                 base + "/volume/c" + std::to_string(i) + ".kpxsound", false});
	std::vector<HelperBatchResult> results;
	helper.performRodaridBatch(items, results);
	ASSERT_EQ(results.size(), items.size());
	struct stat info;
	for(size_t i : {0u, 1u})
	{
		EXPECT_EQ(results[i].value, HelperProtocol::kMoveDone) << items[i].path;
		EXPECT_NE(::lstat(items[i].path.c_str(), &info), 0) << "answered before its source was gone: " << items[i].path;
		ASSERT_EQ(::stat(items[i].secondPath.c_str(), &info), 0);
		EXPECT_EQ(info.st_mode & 0777, 0644u);
		EXPECT_EQ(info.st_size, static_cast<off_t>(100000 + i));
	}
	EXPECT_EQ(results[2].value, HelperProtocol::kMoveFailed);
	EXPECT_EQ(readFile(base + "/fixed/f.kpxsound"), "fixed");
	EXPECT_NE(::lstat((base + "/volume/f.kpxsound").c_str(), &info), 0) << "a second whole item was left";
	// The source's volume cannot be written: the moves after it into that destination fail too,
	// or, where they had started already, move whole.
	for(size_t i : {3u, 4u})
	{
		bool moved = results[i].value == HelperProtocol::kMoveDone;
		EXPECT_NE(::lstat(items[i].path.c_str(), &info) == 0, moved) << items[i].path;
		EXPECT_EQ(::lstat(items[i].secondPath.c_str(), &info) == 0, moved) << items[i].secondPath;
	}

	// A folder moves whole, and is gone from its old place before the answer.
	std::vector<HelperBatchItem> folder = {
	    {M::moveRodaridFile, base + "/src/folder.kpxsound", base + "/volume/moved/folder.kpxsound", false}};
	ASSERT_TRUE(HelperFileManager::createDirectory(base + "/volume/moved").ok());
	helper.performRodaridBatch(folder, results);
	ASSERT_EQ(results.size(), 1u);
	EXPECT_EQ(results[0].value, HelperProtocol::kMoveDone);
	EXPECT_NE(::lstat((base + "/src/folder.kpxsound").c_str(), &info), 0);
	EXPECT_EQ(readFile(base + "/volume/moved/folder.kpxsound/entry.kpxsound"), "entry");
	::umount2((base + "/fixed-view").c_str(), MNT_DETACH);
	::umount2((base + "/volume").c_str(), MNT_DETACH);
	HelperFileManager::removeItem(base);
}

// The application's gate names every folder through its own descriptor
// ("/proc/<gate>/fd/<n>"). A move left in the queue reaches its folder through the helper's own
// descriptor, taken when the request came: the other process may since have closed its number
// and opened another folder under it.
TEST(HelperMoveResult, AQueuedMoveActsInTheFolderItsNameLedToWhenTheRequestCame)
{
	char pattern[] = "/tmp/swh-borrowed-XXXXXX";
	ASSERT_NE(::mkdtemp(pattern), nullptr);
	const std::string base = pattern;
	for(const char* folder : {"/named", "/other", "/held.kpxsound"})
		ASSERT_TRUE(HelperFileManager::createDirectory(base + folder).ok());
	writeFile(base + "/held.kpxsound/entry", "entry");
	writeFile(base + "/given.kpxsound", "given");
	const int named = ::open((base + "/named").c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
	ASSERT_GE(named, 0);
	const std::string through = "/proc/" + std::to_string(::getpid()) + "/fd/" + std::to_string(named);

	// The batch's first copy is held between its entries, so the second waits in the queue.
	RodaridInstallerHelperObject helper;
	HeldCopies held;
	std::vector<HelperBatchResult> results;
	helper.performRodaridBatch({{HelperMethod::moveRodaridFile, base + "/held.kpxsound", base + "/copy.kpxsound", true},
	                            {HelperMethod::moveRodaridFile, base + "/given.kpxsound", through + "/given.kpxsound", true}},
	                           results);
	ASSERT_EQ(results.size(), 2u);
	EXPECT_EQ(results[1].value, HelperProtocol::kMovePending);
	const int other = ::open((base + "/other").c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
	ASSERT_EQ(::dup2(other, named), named);
	::close(other);
	held.release();
	EXPECT_EQ(resultAfterPending([&] {
		          int32_t result = HelperProtocol::kMoveFailed;
		          helper.getMoveResult(results[1].moveId, [&](int32_t value) { result = value; });
		          return result;
	          }),
	          HelperProtocol::kMoveDone);
	EXPECT_EQ(readFile(base + "/named/given.kpxsound"), "given");
	struct stat info;
	EXPECT_NE(::lstat((base + "/other/given.kpxsound").c_str(), &info), 0);
	::close(named);
	HelperFileManager::removeItem(base);
}
