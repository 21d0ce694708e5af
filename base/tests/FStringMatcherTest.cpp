#include "base/FObjectDescription.h"
#include "base/FStringMatcher.h"

#include <gtest/gtest.h>

using namespace Quillmark;

namespace {

struct Matcher
{
	Matcher(const char16* pattern, int32 maximumDistance, bool partial)
	: matcher(FStringMatcher::create(pattern, maximumDistance, partial))
	{
	}
	~Matcher() { matcher->release(); }
	IStringMatcher* matcher;
};

std::vector<uint32> setBits(const BitSet& bits)
{
	std::vector<uint32> result;
	for(uint32 i = 0; i < bits.getSize(); i++)
		if(bits.isSet(i))
			result.push_back(i);
	return result;
}

} // namespace

TEST(FStringMatcher, KindsOfMatch)
{
	Matcher m(u"Piano", 9, false);
	FStringMatchResult result;
	EXPECT_TRUE(m.matcher->match(u"PIANO", &result));
	EXPECT_EQ(result.kind, FStringMatchResult::kEqual);

	EXPECT_TRUE(m.matcher->match(u"Grand piano hall", &result));
	EXPECT_EQ(result.kind, FStringMatchResult::kContains);
	EXPECT_EQ(result.distance, 0);
	EXPECT_EQ(setBits(result.positions), (std::vector<uint32>{6, 7, 8, 9, 10}));

	// One wrong letter in five.
	EXPECT_TRUE(m.matcher->match(u"piamo", &result));
	EXPECT_EQ(result.kind, FStringMatchResult::kSimilar);
	EXPECT_EQ(result.distance, 1);
	EXPECT_EQ(setBits(result.positions), (std::vector<uint32>{0, 1, 2, 4}));

	// Fewer than three characters of the pattern: never similar.
	EXPECT_FALSE(m.matcher->match(u"pxxxx", &result));
	EXPECT_FALSE(m.matcher->match(u"", &result));
	EXPECT_FALSE(m.matcher->match(nullptr, nullptr));
}

TEST(FStringMatcher, EmptyPatternIsContainedEverywhere)
{
	Matcher m(u"", 9, false);
	FStringMatchResult result;
	EXPECT_TRUE(m.matcher->match(u"abc", &result));
	EXPECT_EQ(result.kind, FStringMatchResult::kContains);
	EXPECT_TRUE(result.positions.isEmpty());
}

TEST(FStringMatcher, PartialMatchesTheBestPiece)
{
	Matcher m(u"strings", 1, true);
	FStringMatchResult result;
	EXPECT_TRUE(m.matcher->match(u"warm strimgs pad", &result));
	EXPECT_EQ(result.kind, FStringMatchResult::kSimilar);
	EXPECT_EQ(result.distance, 1);
	EXPECT_EQ(result.positions.getSize(), 7u);
	EXPECT_TRUE(result.positions.isSet(0));
	EXPECT_FALSE(result.positions.isSet(4));
	EXPECT_FALSE(m.matcher->match(u"warm strxxgs pad", &result));
}

TEST(FStringMatcher, ListsKeepOnlyTheBestMatches)
{
	Matcher m(u"bass", 9, false);
	IObjectDescriptionList* candidates = FObjectDescriptionList::create();
	candidates->addDescription(nullptr, u"bast", u"1");
	candidates->addDescription(nullptr, u"Bass", u"2");
	candidates->addDescription(nullptr, u"bask", u"3");
	candidates->addDescription(nullptr, u"zzzz", u"4");
	IStringMatchResultList* list = m.matcher->matchList(candidates);
	ASSERT_EQ(list->getCount(), 1);
	EXPECT_EQ(std::u16string(list->getObject(0)->getSecondText()), u"2");
	list->release();

	candidates->removeAll();
	candidates->addDescription(nullptr, u"bsss", u"a");   // distance 1
	candidates->addDescription(nullptr, u"bxsxs", u"b");  // distance 2
	candidates->addDescription(nullptr, u"baxs", u"c");   // distance 1
	list = m.matcher->matchList(candidates);
	ASSERT_EQ(list->getCount(), 2);
	EXPECT_EQ(std::u16string(list->getObject(0)->getSecondText()), u"a");
	EXPECT_EQ(std::u16string(list->getObject(1)->getSecondText()), u"c");
	EXPECT_EQ(list->getResult(1)->distance, 1);
	EXPECT_EQ(list->getResult(2), nullptr);
	EXPECT_EQ(list->getObject(-1), nullptr);
	list->release();
	candidates->release();
}

TEST(FStringMatcher, DescriptionsHoldTheirObject)
{
	IObjectDescriptionList* candidates = FObjectDescriptionList::create();
	auto* object = new FObject;
	candidates->addDescription(object, u"t", u"s");
	EXPECT_EQ(object->getRefCount(), 2);
	EXPECT_EQ(candidates->getDescription(0)->getObject(), object);
	EXPECT_EQ(candidates->getDescription(1), nullptr);
	candidates->release();
	EXPECT_EQ(object->getRefCount(), 1);
	object->release();
}
