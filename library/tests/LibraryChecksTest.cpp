// What is asked of a library before a move or a deletion, and the size and duration texts.

#include "files/SystemFolders.h"
#include "library/LibraryChecks.h"
#include "library/WQDLibrary.h"
#include "LibraryTestSupport.h"

#include <cmath>
#include <limits>

using namespace Quillmark;
using namespace Quillmark::LibraryTest;

namespace {

// The expectation in here makes a size without a text fail the calling case. The text becomes
// UTF-8 before it is read, so the comparison is one of plain bytes.
std::string sizeText(int32 maxUnit, double bytes)
{
	String text;
	EXPECT_TRUE(WQD::formatSize(text, maxUnit, bytes));
	text.toMultiByte(kCP_UTF8);
	return text.text8();
}

std::string durationText(float seconds)
{
	FString text = WQD::formatDuration(seconds);
	text.toMultiByte(kCP_UTF8);
	return text.text8();
}

class LibraryChecksTest : public TemporaryRoot
{
protected:
	// A container of the library at the path with the content (none: the file is missing).
	WQDKPXSound* add(WQDLibrary& library, const std::string& name, const char* content, mode_t mode = 0644)
	{
		std::string path = root + "/" + name;
		// Without content no file is written, yet the container is still filed, with size 0.
		if(content)
			writeFile(path, content, mode);
		auto container = std::make_unique<WQDKPXSound>();
		container->setFileLocation(Core::URI(path));
		container->setFileSize(content ? int64(std::strlen(content)) : 0);
		WQDKPXSound* added = container.get();
		// A null answer means that the container was filed and the library owns it. Names must
		// therefore differ within one library, also by more than case, or the pointer returned
		// here would not belong to a filed container.
		EXPECT_EQ(library.addKPXSound(std::move(container)), nullptr);
		return added;
	}
};

} // namespace

TEST(LibraryTextsTest, SizesInTheLargestAllowedUnit)
{
	// The first number caps the unit: 1 stays at bytes, 2 at KB, 3 at MB, and both 4 and 0 at GB.
	// A larger unit is taken only above 1024 of the smaller one, so 1024 stays "1024 Bytes" while
	// 1536 / 1024 gives "1.50 KB". Three times 2^40 bytes has no unit above GB and becomes 3072.00
	// GB.
	const std::tuple<int32, double, const char*> cases[] = {
		{4, 0, "0 Bytes"},
		{4, 1000, "1000 Bytes"},
		{4, 1024, "1024 Bytes"},
		{4, 1536, "1.50 KB"},
		{4, 1073741824.0, "1024.00 MB"},
		{4, 1610612736.0, "1.50 GB"},
		{0, 3.0 * 1099511627776.0, "3072.00 GB"},
		{1, 1e6, "1000000 Bytes"},
		{2, 5.0 * 1073741824.0, "5242880.00 KB"},
		{3, 2.0 * 1099511627776.0, "2097152.00 MB"},
	};
	for(const auto& [maxUnit, bytes, expected] : cases)
		EXPECT_EQ(sizeText(maxUnit, bytes), expected) << maxUnit << " " << bytes;
}

TEST(LibraryTextsTest, DurationsByTheirLength)
{
	// The form is chosen before rounding, so 59.96 keeps the seconds form and reads "60.0s", and
	// 119.6 is one minute with 59.6 seconds left, which reads " 1m 60s". Minutes and seconds are
	// padded to two places, hours are not. Zero, negative and non-finite lengths give an empty
	// text.
	const std::pair<float, const char*> cases[] = {
		{0, ""},
		{-5, ""},
		{std::numeric_limits<float>::quiet_NaN(), ""},
		{std::numeric_limits<float>::infinity(), ""},
		{1.5f, "1.5s"},
		{59.96f, "60.0s"},
		{61, " 1m  1s"},
		{119.6f, " 1m 60s"},
		{3600, "1h  0m  0s"},
		{3725, "1h  2m  5s"},
		{36000, "10h  0m  0s"},
		// Hours beyond 32 bits have no text.
		{1e14f, ""},
	};
	for(const auto& [seconds, expected] : cases)
		EXPECT_EQ(durationText(seconds), expected) << seconds;
}

TEST_F(LibraryChecksTest, VendorFolderTextsAreLowerCasedParentsOfTheContentFolders)
{
	// The folders are looked up afresh under this test's root, and the reset at the end keeps its
	// paths from reaching later tests.
	SystemFolders::resetCaches();
	std::string local = root + "/Library/Application Support/Quillmark/Rodarid";
	std::string user = root + "/home/Library/Application Support/Quillmark/Rodarid";
	auto lower = [](std::string text) {
		for(char& c : text)
			c = char(std::tolower(static_cast<unsigned char>(c)));
		return text;
	};
	EXPECT_EQ(WQD::getLocalVendorFolderText(), lower(local));
	// Number 2 names the system-wide folder; 0 and 1 both name the user's.
	EXPECT_EQ(WQD::getVendorFolderText(2), lower(local));
	EXPECT_EQ(WQD::getVendorFolderText(0), lower(user));
	EXPECT_EQ(WQD::getVendorFolderText(1), lower(user));
	SystemFolders::resetCaches();
}

TEST_F(LibraryChecksTest, WritabilityDecidesUnlessTheContainerIsExempt)
{
	if(::geteuid() != 0)
		GTEST_SKIP() << "needs root to run the checks as another user";
	// Root may write anything: the checks run as an unprivileged user.
	WQDLibrary readOnly;
	// Mode 0644 leaves these files unwritable for the other user. Being marked against removal
	// exempts them from the question about deletion, not from the one about moving.
	add(readOnly, "a.kpxsound", "aa")->setDenyRemove(true);
	add(readOnly, "b.kpxsound", "bb")->setDenyRemove(true);
	WQDLibrary mixed;
	add(mixed, "c.kpxsound", "cc", 0666);
	WQDKPXSound* locked = add(mixed, "d.kpxsound", "dd", 0644);
	// It has neither a file nor a size, and must not stand in the way once the locked file is
	// exempt.
	add(mixed, "missing.kpxsound", nullptr);
	WQDLibrary empty;
	// Root's file in the maker's folder, where the helper moves and removes for a user only the
	// user's own, and a file of the user's there that the user may not write.
	WQDLibrary installed;
	const std::string content = "Library/Application Support/Quillmark/Rodarid/KPX Sound";
	ASSERT_TRUE(HelperFileManager::createDirectory(root + "/" + content).ok());
	add(installed, content + "/e.kpxsound", "ee", 0644);
	WQDLibrary usersOwn;
	add(usersOwn, content + "/f.kpxsound", "ff", 0444);
	// Giving the file away needs root. With mode 0444 its new owner may not write it, so only the
	// ownership can make the answers below come out true.
	ASSERT_EQ(::chown((root + "/" + content + "/f.kpxsound").c_str(), kUnprivilegedUser, kUnprivilegedUser), 0);

	// One bit for each answer, so that a single number brings all of them back and a wrong one can
	// be told from the value.
	enum : int
	{
		kReadOnlyDeletable = 1,
		kReadOnlyMovable = 2,
		kMixedMovable = 4,
		kMixedMovableDenied = 8,
		kMixedMovableDeniedIncluded = 16,
		kMixedDeletable = 32,
		kEmptyAll = 64,
		kNamesTheLockedFile = 128,
	};
	// A refusal names the file the user may not write and who can change its rights.
	const std::string refusal = "You may not write '" + root + "/d.kpxsound': the administrator can change its rights.";
	int seen = runUnprivileged([&] {
		int result = 0;
		if(WQD::canDeleteLibrary(readOnly))
			result |= kReadOnlyDeletable;
		if(WQD::canMoveLibrary(readOnly, false))
			result |= kReadOnlyMovable;
		std::string unwritable;
		if(WQD::canMoveLibrary(mixed, false, &unwritable))
			result |= kMixedMovable;
		if(WQD::unwritableFileText(unwritable) == refusal)
			result |= kNamesTheLockedFile;
		// This comes after the first question about moving, which needs the file to count. From
		// here it is exempt from a move, but still blocks a deletion.
		locked->setDenyMove(true);
		if(WQD::canMoveLibrary(mixed, false))
			result |= kMixedMovableDenied;
		// With true, containers marked against moving are asked about too, so the locked file
		// refuses again.
		if(WQD::canMoveLibrary(mixed, true))
			result |= kMixedMovableDeniedIncluded;
		if(WQD::canDeleteLibrary(mixed))
			result |= kMixedDeletable;
		if(WQD::canMoveLibrary(empty, true) && WQD::canDeleteLibrary(empty) && !WQD::hasSymbolicLinks(empty))
			result |= kEmptyAll;
		return result;
	});
	// The expected number is 1 + 8 + 64 + 128 = 201; any of the bits 2, 4, 16 and 32 would be a
	// permission wrongly given.
	EXPECT_EQ(seen, kReadOnlyDeletable | kMixedMovableDenied | kEmptyAll | kNamesTheLockedFile);
	EXPECT_EQ(runUnprivileged([&] {
		          std::string unwritable;
		          const bool refused = !WQD::canMoveLibrary(installed, true, &unwritable) && !WQD::canDeleteLibrary(installed);
		          return refused && WQD::unwritableFileText(unwritable) == "'" + root + "/" + content +
		                                                                          "/e.kpxsound' belongs to root: only root may move or delete it."
		                     ? 1
		                     : 0;
	          }),
	          1)
	    << "root's file in the maker's folder is root's to move and remove";
	EXPECT_EQ(runUnprivileged([&] { return WQD::canMoveLibrary(usersOwn, true) && WQD::canDeleteLibrary(usersOwn) ? 1 : 0; }), 1)
	    << "the helper moves and removes the user's own file in the maker's folder for the user";
}

TEST_F(LibraryChecksTest, LinksAndTheSpaceAMoveNeeds)
{
	WQDLibrary library;
	WQDKPXSound* first = add(library, "a.kpxsound", "12345");
	add(library, "b.kpxsound", "123");
	EXPECT_FALSE(WQD::hasSymbolicLinks(library));
	// The test makes no file at this place: the answer comes from the locations recorded in the
	// container.
	first->addLink(Core::URI(root + "/link.kpxsound"), false);
	EXPECT_TRUE(WQD::hasSymbolicLinks(library));

	WQDLibrary empty;
	std::vector<const WQDLibrary*> both{&library, &empty};
	// The first destination shares the files' volume, where a move copies nothing and needs 0
	// bytes. /proc is a file system of its own, so there the move needs 5 + 3 = 8 bytes, and it
	// has no room to offer.
	Core::URI here(root + "/tmp");
	Core::URI elsewhere("/proc");
	EXPECT_EQ(WQD::getDiskSpaceNeeded(both, here), 0u);
	EXPECT_EQ(WQD::getDiskSpaceNeeded(both, elsewhere), 8u);
	EXPECT_EQ(WQD::getDiskSpaceNeeded({&empty}, elsewhere), 0u);
	EXPECT_TRUE(WQD::hasEnoughDiskSpace(both, here));
	EXPECT_FALSE(WQD::hasEnoughDiskSpace(both, elsewhere));
	EXPECT_FALSE(WQD::hasEnoughDiskSpace(both, Core::URI(root + "/none")));

	// The missing file adds nothing to the sum. The last argument, when true, counts the bytes
	// even on the same volume: 0 becomes 5 + 3 = 8.
	std::vector<Core::URI> files{Core::URI(root + "/a.kpxsound"), Core::URI(root + "/b.kpxsound"),
	                             Core::URI(root + "/none.kpxsound")};
	EXPECT_EQ(WQD::getSpaceNeededForFiles(files, here, false), 0u);
	EXPECT_EQ(WQD::getSpaceNeededForFiles(files, here, true), 8u);
	EXPECT_EQ(WQD::getSpaceNeededForFiles(files, elsewhere, false), 8u);
}
