// Folder copies against a caller who swaps parts of the source or destination for links while
// the copy runs: the hook between entries stands for a racing process.

#include "helper/HelperFileManager.h"

#include "HelperTestRoot.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <set>
#include <sys/stat.h>

using namespace Quillmark;
using namespace Quillmark::HelperTest;

namespace {

int countEntries(const std::string& folder)
{
	int entries = 0;
	if(DIR* listing = ::opendir(folder.c_str()))
	{
		while(dirent* entry = ::readdir(listing))
			entries += std::string(entry->d_name) != "." && std::string(entry->d_name) != "..";
		::closedir(listing);
	}
	return entries;
}

} // namespace

TEST(HelperFolderCopy, ALinkSwappedInMidCopyIsNeverFollowed)
{
	char pattern[] = "/tmp/swh-copy-XXXXXX";
	ASSERT_NE(::mkdtemp(pattern), nullptr);
	const std::string base = pattern;
	const std::string source = base + "/source.kpxsound";
	const std::string destination = base + "/destination.kpxsound";
	const std::string outside = base + "/outside"; // stands for a folder such as etc/cron.d
	const std::string secret = base + "/secret";
	const std::string away = base + "/away";

	// Each swap happens once, before the first entry of its folder is copied, so the folder is
	// open by then: a copy that looked its entries up by path again would follow the link.
	struct Case
	{
		const char* what;
		std::string swapped; // becomes a link to target
		std::string target;
		std::set<std::string> before; // names whose copy the swap comes before
	};
	const Case cases[] = {
	    {"the half-made destination", destination, outside, {"a", "b", "inner"}},
	    {"a source folder being copied", source + "/inner", secret, {"d", "e"}},
	};
	for(const Case& c : cases)
	{
		SCOPED_TRACE(c.what);
		for(const std::string& folder : {source + "/inner", outside, secret})
			ASSERT_TRUE(HelperFileManager::createDirectory(folder).ok());
		for(const char* name : {"a", "b", "inner/d", "inner/e"})
			writeFile(source + "/" + name, name);
		for(const char* name : {"d", "e"})
			writeFile(secret + "/" + name, "secret", 0600);

		bool swapped = false;
		HelperFileManager::setCopyEntryHook([&](const std::string& name) {
			if(swapped || !c.before.count(name))
				return;
			swapped = true;
			ASSERT_EQ(::rename(c.swapped.c_str(), away.c_str()), 0);
			ASSERT_EQ(::symlink(c.target.c_str(), c.swapped.c_str()), 0);
		});
		HelperFileManager::copyItem(source, destination);
		HelperFileManager::setCopyEntryHook({});
		EXPECT_TRUE(swapped);

		EXPECT_EQ(countEntries(outside), 0) << "nothing may be made outside the destination";
		for(const std::string& copy : {destination, away})
			for(const char* name : {"d", "e"})
				EXPECT_NE(readFile(copy + "/inner/" + name), "secret") << "a secret was copied through the link";
		for(const std::string& item : {source, destination, outside, secret, away})
			HelperFileManager::removeItem(item);
	}
	EXPECT_EQ(countEntries(base), 0);
	HelperFileManager::removeItem(base);
}
