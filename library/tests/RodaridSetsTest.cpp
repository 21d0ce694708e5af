// Content-set identification from the built-in catalogue, the containers' own texts and the
// library names with fixed ids.

#include "base/ToUtf8String.h"
#include "library/RodaridSets.h"
#include "library/WQDLibrary.h"
#include "library/WQDManufacturer.h"
#include "library/WQDState.h"

#include <gtest/gtest.h>

#include <cctype>
#include <map>

using namespace Quillmark;

namespace {

// Holds row indexes rather than copies, so the tests pick their rows by what the catalogue
// contains and not by fixed positions. A repeated row can also be in one of the id lists, but
// emptyIdRows and lowerCaseRows never share a row.
struct CatalogueFacts
{
	std::map<FUID, size_t> firstRow;
	std::vector<size_t> repeatedRows;
	std::vector<size_t> emptyIdRows;
	std::vector<size_t> lowerCaseRows;
};

CatalogueFacts catalogueFacts()
{
	CatalogueFacts facts;
	size_t count = 0;
	const WQD::RodaridSetRow* rows = WQD::rodaridSetCatalogueRows(count);
	for(size_t i = 0; i < count; i++)
	{
		// emplace leaves an existing entry alone, so firstRow keeps the lowest index of a GUID. If
		// rows 3 and 9 shared one, firstRow would hold 3 and repeatedRows would get 9.
		if(!facts.firstRow.emplace(rows[i].archiveGUID, i).second)
			facts.repeatedRows.push_back(i);
		std::string id = rows[i].rodaridSetId;
		// One lower-case letter is enough to list a row. The cast matters because std::islower is
		// undefined for negative char values.
		if(id.empty())
			facts.emptyIdRows.push_back(i);
		else if(std::any_of(id.begin(), id.end(), [](char c) { return std::islower(static_cast<unsigned char>(c)); }))
			facts.lowerCaseRows.push_back(i);
	}
	return facts;
}

// The index is not checked against the count, so callers must pass one below it. The reference
// points into the catalogue itself.
const WQD::RodaridSetRow& catalogueRow(size_t index)
{
	size_t count = 0;
	return WQD::rodaridSetCatalogueRows(count)[index];
}

// Decodes the text without going through the catalogue lookup, which gives the tests an expected
// value to hold its answers against.
FUID packedId(const char8* text)
{
	CmUID id;
	id.fromPackedString(text);
	return id;
}

std::string utf8(const String& text)
{
	return toUtf8String(text);
}

// A library in a model with containers of the given archive GUIDs and own texts, in key order.
struct SetsTestLibrary
{
	// The state owns the maker, which owns the library, so the raw pointer below is good only as
	// long as this object lives.
	WQDState state;
	WQDLibrary* library = nullptr;

	explicit SetsTestLibrary(const std::vector<std::pair<FUID, std::string>>& containers)
	{
		WQDManufacturer* maker = state.findOrAddManufacturer("Maker");
		auto made = std::make_unique<WQDLibrary>(maker, "Lib", "", CmUID(), 0, "");
		// The pointer has to be taken before the move in the next line, which leaves made empty.
		library = made.get();
		maker->getLibraries()["Lib"] = std::move(made);
		int n = 0;
		for(const auto& [guid, own] : containers)
		{
			auto container = std::make_unique<WQDKPXSound>();
			// The counter gives each container its own path. As text, "/c/0" to "/c/9" sort in the
			// order of the list; an eleventh, "/c/10", would sort before "/c/2".
			container->setFileLocation(Core::URI("/c/" + std::to_string(n++) + ".kpxsound"));
			QuMedia::ArchiveInfo info;
			info.setGUID(guid);
			info.set(QuMedia::ArchiveInfo::kRodaridSetGUID, String(own.c_str()));
			container->setArchiveInfo(info);
			library->addKPXSound(std::move(container));
		}
	}
};

} // namespace

TEST(RodaridSetsTest, CatalogueShape)
{
	CatalogueFacts facts = catalogueFacts();
	size_t count = 0;
	WQD::rodaridSetCatalogueRows(count);
	// The two counts fit together: 268 rows less 8 repeated ones leave 260 distinct GUIDs.
	EXPECT_EQ(count, 268u);
	EXPECT_EQ(WQD::rodaridSetCatalogueSize(), 260u);
	EXPECT_EQ(facts.repeatedRows.size(), 8u);
	EXPECT_EQ(facts.emptyIdRows.size(), 2u);
	EXPECT_FALSE(facts.lowerCaseRows.empty());
	for(size_t i = 0; i < count; i++)
		EXPECT_TRUE(catalogueRow(i).rodaridSetId[0] == 0 || std::strlen(catalogueRow(i).rodaridSetId) == 26) << i;
}

TEST(RodaridSetsTest, TheFirstRowOfARepeatedGUIDWins)
{
	CatalogueFacts facts = catalogueFacts();
	for(size_t repeat : facts.repeatedRows)
	{
		const WQD::RodaridSetRow& later = catalogueRow(repeat);
		const WQD::RodaridSetRow& first = catalogueRow(facts.firstRow.at(later.archiveGUID));
		// If both rows had the same name, the name check below would pass whichever row won.
		ASSERT_STRNE(first.displayName, later.displayName);
		String name("unchanged");
		EXPECT_TRUE(WQD::lookupRodaridSetID(later.archiveGUID, name));
		EXPECT_EQ(utf8(name), first.displayName);
		CmUID id;
		String libraryName;
		EXPECT_TRUE(WQD::resolveRodaridSet(later.archiveGUID, id, libraryName));
		EXPECT_EQ(FUID(id), packedId(first.rodaridSetId));
	}
}

TEST(RodaridSetsTest, RowsWithoutAnIdGiveANameButNoId)
{
	for(size_t index : catalogueFacts().emptyIdRows)
	{
		const WQD::RodaridSetRow& row = catalogueRow(index);
		String name("before");
		// Being found means that the GUID has a row, even when that row has no id; resolving needs
		// the id and so fails below.
		EXPECT_TRUE(WQD::lookupRodaridSetID(row.archiveGUID, name));
		EXPECT_EQ(utf8(name), row.displayName);
		CmUID id;
		String libraryName("Some Library");
		EXPECT_FALSE(WQD::resolveRodaridSet(row.archiveGUID, id, libraryName));
		EXPECT_FALSE(id.isValid());
		EXPECT_EQ(utf8(libraryName), "Some Library");
		// With an empty own text the container can be identified only through the catalogue, whose
		// row has no id to give.
		SetsTestLibrary lib({{row.archiveGUID, ""}});
		EXPECT_FALSE(WQD::guessRodaridSetID(*lib.library));
		EXPECT_FALSE(lib.library->getRodaridSetID().isValid());
	}
	String name("kept");
	EXPECT_FALSE(WQD::lookupRodaridSetID(FUID(1, 2, 3, 4), name));
	EXPECT_EQ(utf8(name), "kept");
}

TEST(RodaridSetsTest, LowerCaseIdsDecodeAsUpperCase)
{
	for(size_t index : catalogueFacts().lowerCaseRows)
	{
		const WQD::RodaridSetRow& row = catalogueRow(index);
		std::string upper = row.rodaridSetId;
		for(char& c : upper)
			c = char(std::toupper(static_cast<unsigned char>(c)));
		CmUID id;
		String libraryName;
		ASSERT_TRUE(WQD::resolveRodaridSet(row.archiveGUID, id, libraryName));
		// The expected id comes from the upper-cased text. Decoding the row's own text here would
		// show only that both sides treat lower case alike.
		EXPECT_EQ(FUID(id), packedId(upper.c_str()));
		EXPECT_TRUE(id.isValid());
	}
}

TEST(RodaridSetsTest, ResolvingKeepsAKnownIdUnlessTheArchiveIsReDerived)
{
	const WQD::RodaridSetRow& plain = catalogueRow(0);
	ASSERT_FALSE(WQD::isReDerivedArchive(plain.archiveGUID));
	CmUID known(9, 9, 9, 9);
	String name("Own Name");
	// True means that an id is there at the end, not that one was filled in: the known id and the
	// name both stay.
	EXPECT_TRUE(WQD::resolveRodaridSet(plain.archiveGUID, known, name));
	EXPECT_EQ(FUID(known), FUID(9, 9, 9, 9));
	EXPECT_EQ(utf8(name), "Own Name");

	int reDerived = 0;
	size_t count = 0;
	const WQD::RodaridSetRow* rows = WQD::rodaridSetCatalogueRows(count);
	for(size_t i = 0; i < count; i++)
	{
		if(!WQD::isReDerivedArchive(rows[i].archiveGUID))
			continue;
		// Counted so that the test cannot pass by skipping every row.
		reDerived++;
		CmUID id(9, 9, 9, 9);
		String libraryName("Own Name");
		EXPECT_TRUE(WQD::resolveRodaridSet(rows[i].archiveGUID, id, libraryName));
		EXPECT_EQ(FUID(id), packedId(rows[i].rodaridSetId));
		EXPECT_EQ(utf8(libraryName), rows[i].displayName);
	}
	EXPECT_EQ(reDerived, 2) << "both are catalogue keys";
}

TEST(RodaridSetsTest, LibraryNamesGiveIdsOnlyWhenExact)
{
	FUID fixed;
	// The expected id is read from the name table, so the cases below test how names are matched
	// and not a particular value.
	ASSERT_TRUE(WQD::findLibraryNameRodaridSet(String("Placeholder Legacy Strings"), fixed));
	const std::pair<const char*, bool> cases[] = {
		{"Placeholder Legacy Strings", true},
		{"placeholder legacy strings", false},
		{"Placeholder Legacy Strings ", false},
		{"Unknown", false},
	};
	for(const auto& [libraryName, found] : cases)
	{
		CmUID id;
		String name(libraryName);
		// This GUID has no catalogue row, which leaves the name as the only source of an id.
		EXPECT_EQ(WQD::resolveRodaridSet(FUID(1, 2, 3, 4), id, name), found) << libraryName;
		EXPECT_EQ(FUID(id), found ? fixed : FUID()) << libraryName;
		EXPECT_EQ(utf8(name), libraryName) << "the name stays";
	}
}

TEST(RodaridSetsTest, TheFirstContainerDecidesTheGuess)
{
	const WQD::RodaridSetRow& row = catalogueRow(0);
	const std::string own32 = "00112233445566778899AABBCCDDEEFF";
	FUID own;
	own.fromString(own32.c_str());
	struct Case
	{
		const char* name;
		std::vector<std::pair<FUID, std::string>> containers;
		bool found;
		FUID expected;
	};
	// Own texts of 32 digits, 26 characters and 5 characters ("short") take different paths: the
	// first is used directly, the second leaves the answer to the catalogue, and the third gives
	// nothing, so the next container is asked.
	const Case cases[] = {
		{"own 32 digits beat the catalogue", {{row.archiveGUID, own32}}, true, own},
		{"26 characters go to the catalogue", {{row.archiveGUID, row.rodaridSetId}}, true, packedId(row.rodaridSetId)},
		{"an earlier catalogue row beats a later own text", {{row.archiveGUID, ""}, {FUID(7, 7, 7, 7), own32}}, true,
		 packedId(row.rodaridSetId)},
		{"a later container answers when the first cannot", {{FUID(7, 7, 7, 7), "short"}, {FUID(7, 7, 7, 8), own32}},
		 true, own},
		{"nothing usable", {{FUID(7, 7, 7, 7), "short"}}, false, FUID()},
		{"no containers", {}, false, FUID()},
	};
	for(const Case& test : cases)
	{
		// Built anew for each case because a successful guess stores its id in the library, where
		// the next case would find it.
		SetsTestLibrary lib(test.containers);
		EXPECT_EQ(WQD::guessRodaridSetID(*lib.library), test.found) << test.name;
		EXPECT_EQ(FUID(lib.library->getRodaridSetID()), test.expected) << test.name;
	}
}
