// Moves that cannot rename: across two volumes the helper copies and removes, and on a volume
// that fills up the move fails with the source whole and nothing left at the destination.

#include "files/FNPath.h"
#include "library/HelperClient.h"
#include "LibraryTestSupport.h"
#include "support/ContainerFixtures.h"

#include <sys/stat.h>

using namespace Quillmark;
using namespace Quillmark::LibraryTest;

namespace {

FNPath volumeTestPath(const std::string& path)
{
	return FNPath(path, FPath::kFile);
}

// A failed stat gives 0, so two paths that both cannot be read compare equal and the check for
// different devices fails.
dev_t deviceOf(const std::string& path)
{
	struct stat info;
	return ::stat(path.c_str(), &info) == 0 ? info.st_dev : 0;
}

using SecondVolumeTest = SecondVolumeRoot;

} // namespace

TEST_F(SecondVolumeTest, MovesAndCopiesAcrossVolumes)
{
	useSecondVolume();
	// A fatal assertion inside useSecondVolume would return only from that method, so the test has
	// to ask for it and stop itself.
	ASSERT_FALSE(HasFatalFailure());
	if(kind != VolumeKind::kRenameFilter)
		EXPECT_NE(deviceOf(root), deviceOf(volume));
	std::string data = LibraryFixtures::randomBytes(300 * 1024);
	std::string source = root + "/Strings.kpxsound";
	writeFile(source, data);

	std::string copy = volume + "/Copy.kpxsound";
	EXPECT_TRUE(WQD::helperMoveFile(volumeTestPath(source), volumeTestPath(copy), true));
	EXPECT_EQ(readFile(copy), data);
	EXPECT_EQ(readFile(source), data);

	std::string moved = volume + "/Strings.kpxsound";
	// The last argument decides what happens to the source: true left it in place above, false
	// removes it.
	EXPECT_TRUE(WQD::helperMoveFile(volumeTestPath(source), volumeTestPath(moved), false));
	EXPECT_EQ(readFile(moved), data);
	struct stat info;
	// lstat does not follow links, so even a dangling link left at the source would count as still
	// there.
	EXPECT_NE(::lstat(source.c_str(), &info), 0);
}

TEST_F(SecondVolumeTest, AFullVolumeFailsTheMoveAndKeepsTheSource)
{
	// The volume gets 128 KiB and the file has 512 KiB, so the copy must run out of room part way.
	useSecondVolume(128 * 1024);
	ASSERT_FALSE(HasFatalFailure());
	std::string data = LibraryFixtures::randomBytes(512 * 1024);
	std::string source = root + "/Large.kpxsound";
	writeFile(source, data);

	std::string destination = volume + "/Large.kpxsound";
	EXPECT_FALSE(WQD::helperMoveFile(volumeTestPath(source), volumeTestPath(destination), false));
	EXPECT_EQ(readFile(source), data);
	struct stat info;
	EXPECT_NE(::lstat(destination.c_str(), &info), 0) << "a partial copy stayed";
}
