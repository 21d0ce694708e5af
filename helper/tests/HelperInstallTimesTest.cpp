// Writing the install-times file when the disk takes only part of the text.

#include "helper/HelperFileManager.h"
#include "helper/HelperPaths.h"
#include "helper/RodaridInstallerHelperObject.h"

#include "HelperTestRoot.h"

#include <gtest/gtest.h>

#include <csignal>
#include <dirent.h>
#include <sys/resource.h>

using namespace Quillmark;
using namespace Quillmark::HelperTest;

// Writes the file once whole and once under a size limit, below a temporary root set through
// SHELFWRIGHT_ROOT, then checks the answer, the text and the folder. The first write has to
// succeed, or there would be no old file to keep.
TEST(HelperInstallTimes, APartialWriteAnswersNoAndKeepsTheOldFileWhole)
{
	char pattern[] = "/tmp/swh-times-XXXXXX";
	ASSERT_NE(::mkdtemp(pattern), nullptr);
	std::string root = pattern;
	::setenv("SHELFWRIGHT_ROOT", root.c_str(), 1);
	std::string folder = root + "/Library/Application Support/Quillmark/Shelfwright";
	ASSERT_TRUE(HelperFileManager::createDirectory(folder).ok());

	RodaridInstallerHelperObject helper;
	bool answer = false;
	helper.writeInstallTimesFile("old times\n", [&](bool written) { answer = written; });
	EXPECT_TRUE(answer);

	// The file system takes no more than 16 bytes of the new text.
	rlimit saved;
	::getrlimit(RLIMIT_FSIZE, &saved);
	// The default action of SIGXFSZ ends the process; with it ignored, a write past the limit
	// fails with EFBIG instead.
	auto previous = ::signal(SIGXFSZ, SIG_IGN);
	// Only the soft limit drops: with the hard one kept, the process can raise it back without
	// privilege.
	rlimit small{16, saved.rlim_max};
	::setrlimit(RLIMIT_FSIZE, &small);
	// Starts from true, so that a false can only come from the callback.
	answer = true;
	helper.writeInstallTimesFile(std::string(100, 'n').c_str(), [&](bool written) { answer = written; });
	::setrlimit(RLIMIT_FSIZE, &saved);
	::signal(SIGXFSZ, previous);

	EXPECT_FALSE(answer);
	EXPECT_EQ(readFile(folder + "/InstallTimes"), "old times\n");
	int entries = 0;
	DIR* listing = ::opendir(folder.c_str());
	while(dirent* entry = ::readdir(listing))
		entries += entry->d_name[0] != '.';
	::closedir(listing);
	EXPECT_EQ(entries, 1) << "no half-written file is left behind";

	HelperFileManager::removeItem(root);
	::unsetenv("SHELFWRIGHT_ROOT");
}
