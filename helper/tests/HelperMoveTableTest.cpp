// The move table of two helper processes side by side (two tables in this process: each holds its
// file's lock through a description of its own, as a process would): the next helper answers the
// moves of the one before to their callers alone, and a helper that serves for long keeps a file
// no larger than its moves under way need.

#include "helper/HelperMoveTable.h"

#include "HelperTestRoot.h"

using namespace Quillmark;
using namespace Quillmark::HelperTest;

namespace {

class HelperMoveTableTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		if(::geteuid() != 0)
			GTEST_SKIP() << "the table lies in a folder of root's alone";
		root = protectedTemporaryFolder("swt");
		ASSERT_FALSE(root.empty());
		::setenv("SHELFWRIGHT_ROOT", root.c_str(), 1);
		ASSERT_TRUE(HelperFileManager::createDirectory(root + "/Library/PrivilegedHelperTools").ok());
	}
	void TearDown() override
	{
		if(!root.empty() && !HasFailure())
			HelperFileManager::removeItem(root);
		::unsetenv("SHELFWRIGHT_ROOT");
	}

	// What the table's files hold together.
	static off_t tableBytes()
	{
		off_t bytes = 0;
		const std::string folder = HelperPaths::moveTableFolder();
		if(DIR* tables = ::opendir(folder.c_str()))
		{
			while(dirent* entry = ::readdir(tables))
			{
				struct stat info;
				if(entry->d_name[0] != '.' && ::lstat((folder + "/" + entry->d_name).c_str(), &info) == 0)
					bytes += info.st_size;
			}
			::closedir(tables);
		}
		return bytes;
	}

	std::string root;
};

} // namespace

TEST_F(HelperMoveTableTest, ALongServingHelpersFileHoldsItsMovesUnderWayAndAnswersThemToTheirCallers)
{
	HelperMoveTable first;
	ASSERT_TRUE(first.open(1000));
	// One move stays under way while thousands into a deep folder come, end and are told.
	first.queued(1001, kUserId, "/held");
	const std::string deep = "/" + std::string(3000, 'd');
	for(int64_t id = 1002; id < 3002; id++)
	{
		first.queued(id, kUserId, deep);
		first.ended(id, true);
		first.told(id);
	}
	first.queued(3002, kOtherUserId, deep);
	first.ended(3002, true);
	EXPECT_LT(tableBytes(), 256 * 1024) << "2,000 told moves of 3 KB each are kept";

	HelperMoveTable next;
	const auto now = std::chrono::steady_clock::now();
	ASSERT_TRUE(next.open(5000));
	EXPECT_EQ(next.resultOfOthers(1001, kUserId, now), HelperProtocol::kMovePending);
	first.ended(1001, true);
	const struct
	{
		int64_t move;
		uid_t caller;
		int32_t answer;
	} polls[] = {
	    {1001, kOtherUserId, HelperProtocol::kMoveFailed}, // another's: it stays for its caller
	    {1001, kUserId, HelperProtocol::kMoveDone},
	    {1001, kUserId, HelperProtocol::kMoveFailed}, // told once
	    {3002, kUserId, HelperProtocol::kMoveFailed},
	    {3002, kOtherUserId, HelperProtocol::kMoveDone},
	    {2500, kUserId, -1}, // told long ago: no file names it (the poll answers failed)
	    {9999, kUserId, -1},
	};
	for(const auto& poll : polls)
		EXPECT_EQ(next.resultOfOthers(poll.move, poll.caller, now), poll.answer) << poll.move << " for " << poll.caller;
}
