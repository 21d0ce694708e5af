// The product-family rules: the family tests in their order, the factory content folders of the
// two domains and the lists of known archives.

#include "base/ToUtf8String.h"
#include "files/FNPath.h"
#include "files/SystemFolders.h"
#include "library/ArchiveInfo.h"
#include "library/ProductFamilies.h"
#include "library/RodaridSets.h"
#include "LibraryTestSupport.h"

using namespace Quillmark;
using namespace Quillmark::LibraryTest;

namespace {

using AI = QuMedia::ArchiveInfo;

QuMedia::ArchiveInfo familyInfo(std::initializer_list<std::pair<AI::Field, std::string>> texts, FUID guid = FUID(1, 1, 1, 1))
{
	QuMedia::ArchiveInfo info;
	info.setGUID(guid);
	for(const auto& [field, text] : texts)
		info.set(field, String(text.c_str()));
	return info;
}

std::string word(int32 index)
{
	return WQD::familyWord(index);
}

} // namespace

TEST(ProductFamiliesTest, TheFirstMatchingTestDecides)
{
	struct Case
	{
		const char* name;
		QuMedia::ArchiveInfo info;
		int32 family;
	};
	const Case cases[] = {
		{"nothing matches", familyInfo({{AI::kShortName, "Plain"}}), 2},
		{"Carvel short family", familyInfo({{AI::kShortFamilyName, "Carvel Pianos"}}), 0},
		{"Carvel product family", familyInfo({{AI::kProductFamilyName, "Carvel"}}), 0},
		{"Carvel in lower case", familyInfo({{AI::kShortFamilyName, "carvel"}}), 2},
		{"Carvel not at the start", familyInfo({{AI::kShortFamilyName, "My Carvel"}}), 2},
		{"family 1 before Carvel", familyInfo({{AI::kShortFamilyName, "Carvel"}, {AI::kLongName, "Tessel Session Kit"}}), 1},
		{"family 1 word", familyInfo({{AI::kLongFamilyName, word(1) + " Extra"}}), 1},
		{"family 1 short name", familyInfo({{AI::kShortName, "TSST"}}), 1},
		{"family 1 short name is exact", familyInfo({{AI::kShortName, "TSST2"}}), 2},
		{"family 1 GUID", familyInfo({}, FUID(0x5A1E0000, 0x0000FA41, 0x10000000, 0x00000002)), 1},
		{"family 3 short name", familyInfo({{AI::kShortName, "BRD"}}), 3},
		{"family 3 long family", familyInfo({{AI::kLongFamilyName, word(3) + " Orchestra"}}), 3},
		{"family 3 not by short family", familyInfo({{AI::kShortFamilyName, word(3)}}), 2},
		{"family 4 short name end", familyInfo({{AI::kShortName, "Deep " + word(4)}}), 4},
		{"family 4 short family", familyInfo({{AI::kShortFamilyName, word(4)}}), 4},
		{"family 3 before 4", familyInfo({{AI::kShortName, "BRD"}, {AI::kShortFamilyName, word(4)}}), 3},
		{"family 6 before 5", familyInfo({{AI::kProductFamilyName, word(6)}, {AI::kShortName, "x" + word(5)}}), 6},
		{"family 5 short name end", familyInfo({{AI::kShortName, "x" + word(5)}}), 5},
		{"family 5 GUID", familyInfo({}, FUID(0x5A1E0000, 0x0000FA45, 0x10000000, 0x00000001)), 5},
		{"family 4 before 6", familyInfo({{AI::kShortName, word(4)}, {AI::kProductFamilyName, word(6)}}), 4},
	};
	for(const Case& test : cases)
		EXPECT_EQ(WQD::getFamilyIndex(test.info), test.family) << test.name;
}

TEST(ProductFamiliesTest, KnownArchiveLists)
{
	EXPECT_TRUE(WQD::isLongNameArchive(familyInfo({}, FUID(0x5A1E0000, 0x0000104E, 0x10000000, 0x00000008))));
	EXPECT_FALSE(WQD::isLongNameArchive(familyInfo({}, FUID(0x5A1E0000, 0x0000104E, 0x10000000, 0x00000009))));
	QuMedia::ArchiveInfo protectedInfo = familyInfo({}, FUID(0x5A1E0000, 0x0000F7C7, 0x10000000, 0x00000007));
	EXPECT_TRUE(WQD::isProtectedFactoryArchive(protectedInfo));
	EXPECT_TRUE(WQD::isProtectedFactoryArchiveTwin(protectedInfo));
	EXPECT_FALSE(WQD::isProtectedFactoryArchive(familyInfo({})));

	// Browseable unless told otherwise; the exceptions are catalogue keys.
	EXPECT_FALSE(WQD::usesFamilyLocationWord(familyInfo({})));
	EXPECT_TRUE(WQD::usesFamilyLocationWord(familyInfo({{AI::kBrowseable, "0"}})));
	size_t count = 0;
	const WQD::RodaridSetRow* rows = WQD::rodaridSetCatalogueRows(count);
	int exceptions = 0;
	for(size_t i = 0; i < count; i++)
		if(WQD::isBrowseableExceptionArchive(rows[i].archiveGUID) && WQD::findRodaridSetRow(rows[i].archiveGUID) == &rows[i])
		{
			exceptions++;
			EXPECT_TRUE(WQD::usesFamilyLocationWord(familyInfo({}, rows[i].archiveGUID)));
		}
	EXPECT_EQ(exceptions, 2);
}

class FactoryLocationTest : public TemporaryRoot
{
protected:
	void SetUp() override
	{
		TemporaryRoot::SetUp();
		SystemFolders::resetCaches();
	}
	void TearDown() override
	{
		SystemFolders::resetCaches();
		TemporaryRoot::TearDown();
	}
};

TEST_F(FactoryLocationTest, EachDomainAnswersOnlyForItsOwnFolders)
{
	std::string local = root + "/Library/Application Support/Quillmark/Rodarid";
	std::string user = root + "/home/Library/Application Support/Quillmark/Rodarid";
	struct Case
	{
		std::string path;
		bool localFactory;
		bool userFactory;
	};
	const Case cases[] = {
		{local + "/KPX Sound", true, false},
		{local + "/KPX Sound/a.kpxsound", true, false},
		{local + "/Carvel/KPX Sound/a.kpxsound", true, false},
		{local + "/Brindle 3/KPX Sound/deep/a.kpxsound", true, false},
		{local + "/" + word(1) + "/KPX Sound/a.kpxsound", true, false},
		{local + "/Lattice/KPX Sound/a.kpxsound", false, false},
		{local + "/KPX Sounds/a.kpxsound", false, false},
		{local + "/Other/a.kpxsound", false, false},
		{user + "/KPX Sound/a.kpxsound", false, true},
		{user + "/Quarry/KPX Sound/a.kpxsound", false, true},
		{user + "/Fennel/KPX Sound/a.kpxsound", false, true},
		{root + "/elsewhere/a.kpxsound", false, false},
	};
	for(const Case& test : cases)
	{
		FNPath path(test.path);
		EXPECT_EQ(WQD::isFactoryRodaridLocation(path), test.localFactory) << test.path;
		EXPECT_EQ(WQD::isUserFactoryRodaridLocation(path), test.userFactory) << test.path;
		Core::URI uri(test.path);
		EXPECT_EQ(WQD::isFactoryRodaridLocationURI(uri), test.localFactory || test.userFactory) << test.path;
		EXPECT_EQ(WQD::isUserFactoryRodaridLocationURI(uri), test.userFactory) << test.path;
	}
}
