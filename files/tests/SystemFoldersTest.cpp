/*
 * Application folders are resolved below a temporary home and a temporary root, and the texts,
 * pointers and directories on disk are compared. Numbers select the domain: 0 and 1 lead to the
 * home, 2 to the root, and unsupported ones give null. The getters return pointers to cached
 * paths, so equal pointers mean a shared cache entry. Since those caches outlive a test, the
 * fixture empties them before and after each one.
 */
#include "files/SystemFolders.h"

#include "core/ApplicationIdentity.h"
#include "files/FNPath.h"
#include "files/tests/FilesTestSupport.h"
#include "platform/host/HostFiles.h"

#include <gtest/gtest.h>

#include <cstdio>

using namespace Quillmark;
using Quillmark::Testing::u8;

namespace {

class SystemFoldersTest : public Quillmark::Testing::TemporaryRoot
{
protected:
	void SetUp() override
	{
		TemporaryRoot::SetUp();
		// Paths cached earlier would point into another test's folder, so they are dropped once
		// the new one is in place.
		SystemFolders::resetCaches();
	}
	void TearDown() override
	{
		SystemFolders::resetCaches();
		TemporaryRoot::TearDown();
	}
	std::string home() const { return folder + "/home"; }
	std::string root() const { return folder + "/root"; }
};

std::string folderTextOf(const FNPath* path)
{
	// A null path becomes a readable text, so a failed lookup shows up as a mismatch and does not
	// crash the test.
	return path ? path->getPosixText() : std::string("(null)");
}

} // namespace

TEST_F(SystemFoldersTest, VendorName)
{
	std::string maker = getApplicationIdentity().companyName;
	// Without a company name in the application's identity the vendor falls back to "Quillmark".
	EXPECT_EQ(u8(SystemFolders::getVendorName()), maker.empty() ? "Quillmark" : maker);
	SystemFolders::setVendorName(ConstString(u"Someone"));
	EXPECT_EQ(u8(SystemFolders::getVendorName()), "Someone");

	std::string saved = getApplicationIdentity().companyName;
	getApplicationIdentity().companyName.clear();
	// Without this reset the "Someone" set above would still be returned and the fallback would
	// not be reached.
	SystemFolders::resetCaches();
	EXPECT_EQ(u8(SystemFolders::getVendorName()), "Quillmark");
	// The identity is shared by the whole process, so later tests need the name back.
	getApplicationIdentity().companyName = saved;
}

TEST_F(SystemFoldersTest, DomainFoldersFollowThePathRoots)
{
	EXPECT_EQ(folderTextOf(SystemFolders::getUserApplicationSupport()), home() + "/Library/Application Support");
	EXPECT_EQ(folderTextOf(SystemFolders::getLocalApplicationSupport()), root() + "/Library/Application Support");
	// The local support folder exists on disk after having been asked for.
	EXPECT_TRUE(Host::isDirectory((root() + "/Library/Application Support").c_str()));
	EXPECT_EQ(SystemFolders::getNetworkApplicationSupport(), nullptr);
	// Domains 0 and 1 share one cached object here, whereas getVendorFolder keeps a separate entry
	// for each.
	EXPECT_EQ(SystemFolders::getDomainFolder(1), SystemFolders::getDomainFolder(0));
	EXPECT_EQ(SystemFolders::getDomainFolder(5), nullptr);
	EXPECT_EQ(SystemFolders::findFolder(SystemFolders::kUserDomain, 0x64657363), nullptr);

	EXPECT_EQ(folderTextOf(SystemFolders::getUserToneCaseFolder()), home() + "/Library/Application Support/Quillmark/ToneCase");
	EXPECT_EQ(folderTextOf(SystemFolders::getComponentsFolder(2)), root() + "/Library/Application Support/Quillmark/Components");
	// Type 1 has a domain folder but no components folder, so one does not follow from the other.
	EXPECT_EQ(SystemFolders::getComponentsFolder(1), nullptr);
	EXPECT_EQ(SystemFolders::getToneCaseFolder(3, true), nullptr);
	const FNPath* toneCase = SystemFolders::getToneCaseFolder(2, true);
	ASSERT_NE(toneCase, nullptr);
	EXPECT_TRUE(Host::isDirectory(toneCase->getPosixText().c_str()));

	EXPECT_EQ(SystemFolders::getMusicFolderOf(0), SystemFolders::getMusicFolder());
	EXPECT_EQ(SystemFolders::getMusicFolderOf(2), nullptr);
}

// The Music folder is where it would be in the home; looking for pictures there makes none.
TEST_F(SystemFoldersTest, TheMusicFolderIsNotMadeByLookingForIt)
{
	EXPECT_EQ(folderTextOf(SystemFolders::getMusicFolder()), home() + "/Music");
	EXPECT_FALSE(Host::isDirectory((home() + "/Music").c_str()));
}

TEST_F(SystemFoldersTest, VendorFoldersAreCachedPerTypeAndSubPath)
{
	const FNPath* local = SystemFolders::getVendorFolder(2, false);
	EXPECT_EQ(folderTextOf(local), root() + "/Library/Application Support/Quillmark/Rodarid/KPX Sound");
	// Without create, a missing folder is returned all the same.
	EXPECT_FALSE(Host::isDirectory(local->getPosixText().c_str()));
	// The same pointer, not just an equal text: the second call is answered from the cache.
	EXPECT_EQ(SystemFolders::getVendorFolder(2, false), local);

	const FNPath* sub = SystemFolders::getVendorFolder(2, true, u"Extra");
	// The sub path is part of the cache key. It is inserted between "Rodarid" and "KPX Sound", not
	// added at the end.
	EXPECT_NE(sub, local);
	EXPECT_EQ(folderTextOf(sub), root() + "/Library/Application Support/Quillmark/Rodarid/Extra/KPX Sound");
	EXPECT_TRUE(Host::isDirectory(sub->getPosixText().c_str()));

	const FNPath* user0 = SystemFolders::getVendorFolder(0, false);
	const FNPath* user1 = SystemFolders::getVendorFolder(1, false);
	// Types 0 and 1 lead to the same place, but each has its own entry, so the pointers differ
	// while the texts agree.
	EXPECT_NE(user0, user1);
	EXPECT_EQ(folderTextOf(user0), folderTextOf(user1));
	EXPECT_EQ(SystemFolders::getVendorFolder(5, false), nullptr);
	// Asking for creation does not help where the domain itself has no folder.
	EXPECT_EQ(SystemFolders::getVendorFolder(3, true), nullptr);
}

TEST_F(SystemFoldersTest, FolderThatCannotBeMadeGivesNullForGood)
{
	// A file where the vendor folder belongs blocks the creation, whatever the permissions.
	std::string support = root() + "/Library/Application Support";
	ASSERT_TRUE(Host::makeFolders(support));
	touch(support + "/Quillmark");
	EXPECT_EQ(SystemFolders::getVendorFolder(2, true), nullptr);
	std::remove((support + "/Quillmark").c_str());
	// The obstacle is gone and the folder could now be made, but the failure was cached like a
	// result. It lasts until resetCaches.
	EXPECT_EQ(SystemFolders::getVendorFolder(2, true), nullptr);
}

TEST_F(SystemFoldersTest, DescendHelpers)
{
	FNPath base("/base", FPath::kFolder);
	// The helpers extend the path they are given, so each one gets a fresh copy of the base.
	FNPath a(base);
	SystemFolders::descendVendorRodaridKpxSound(a);
	EXPECT_EQ(a.getPosixText(), "/base/Quillmark/Rodarid/KPX Sound");
	FNPath b(base);
	SystemFolders::descendVendorRodaridKpxSound(b, u"Sub");
	EXPECT_EQ(b.getPosixText(), "/base/Quillmark/Rodarid/Sub/KPX Sound");
	FNPath c(base);
	SystemFolders::descendVendorToneCase(c);
	EXPECT_EQ(c.getPosixText(), "/base/Quillmark/ToneCase");
	FNPath d(base);
	SystemFolders::descendToneCase(d);
	// This helper leaves out the vendor level: "/base/ToneCase", not "/base/Quillmark/ToneCase".
	EXPECT_EQ(d.getPosixText(), "/base/ToneCase");
	EXPECT_TRUE(d.isFolder());
}
