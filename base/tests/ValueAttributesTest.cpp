// The attribute forms of the value types, in a tree and through the binary attribute archive.
#include "archive/FAttributes.h"
#include "archive/FBinArchive.h"
#include "base/CmDate.h"
#include "base/CmRational.h"
#include "base/CmString.h"
#include "base/CmTime.h"
#include "base/CmVariant.h"
#include "base/String.h"
#include "files/FMemoryStream.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Quillmark;

namespace {

// Writes the object into a tree, the tree through the binary archive, and reads both back.
template <class T>
bool attributesRoundTrip(T& object, T& back)
{
	FAttributes written;
	if(!object.writeAttributes(written))
		return false;
	FMemoryStream stream;
	{
		FBinArchive archive(&stream, FAttributeArchiveBase::kWrite);
		if(!archive.writeAttributes(written))
			return false;
	}
	stream.seek(0, IBStream::kSeekSet);
	FAttributes read;
	FBinArchive archive(&stream, FAttributeArchiveBase::kRead);
	if(!archive.readAttributes(read))
		return false;
	return back.readAttributes(read);
}

CmVariant readVariant(FAttributes& tree)
{
	CmVariant v;
	EXPECT_TRUE(v.readAttributes(tree));
	return v;
}

} // namespace

TEST(ValueAttributes, RationalDateTime)
{
	CmRational half(-1, 2), back;
	ASSERT_TRUE(attributesRoundTrip(half, back));
	EXPECT_TRUE(back.isEqual(&half));
	FAttributes tree;
	half.writeAttributes(tree);
	int64 n = 0;
	EXPECT_TRUE(tree.getInt64("Numerator", n));
	EXPECT_EQ(n, -1);
	FAttributes onlyDenominator;
	onlyDenominator.setInt64("Denominator", 9);
	CmRational untouched(3, 4);
	EXPECT_FALSE(untouched.readAttributes(onlyDenominator));
	EXPECT_EQ(untouched.getNumerator(), 3);
	EXPECT_EQ(untouched.getDenominator(), 4);

	CmDate date(1, 1, 2000), dateBack;
	ASSERT_TRUE(attributesRoundTrip(date, dateBack));
	EXPECT_EQ(dateBack.getDayNumber(), 2451545);
	FAttributes dateTree;
	date.writeAttributes(dateTree);
	EXPECT_EQ(dateTree.getInt64Value("Julian"), 2451545);
	CmDate keeps(12);
	FAttributes emptyTree;
	EXPECT_FALSE(keeps.readAttributes(emptyTree));
	EXPECT_EQ(keeps.getDayNumber(), 12);

	CmTime time(CmDate(1, 1, 2000), 23, 59, 59), timeBack;
	ASSERT_TRUE(attributesRoundTrip(time, timeBack));
	EXPECT_TRUE(timeBack.isEqual(&time));
	FAttributes timeTree;
	time.writeAttributes(timeTree);
	EXPECT_EQ(timeTree.getInt64Value("Seconds"), int64(time.getSeconds()));
	EXPECT_FALSE(timeBack.readAttributes(emptyTree));
}

TEST(ValueAttributes, Variants)
{
	CmVariant integer(int64(-5)), number(2.25), narrow, wide, object, dated, empty;
	narrow.setString8("abc", true);
	wide.setString16(u"wide", false);
	auto* text = new CmString(u"object");
	object.setObject(static_cast<IDependent*>(text));
	CmDate day(3, 5, 2001);
	dated.setObject(static_cast<IDependent*>(&day));

	// Objects travel through the archive in their own attribute form.
	for(CmVariant* v : {&integer, &number, &narrow, &wide, &dated, &empty})
	{
		CmVariant back;
		back.setString8("old", true);
		ASSERT_TRUE(attributesRoundTrip(*v, back));
		EXPECT_TRUE(back.equals(*v) || v == &empty) << v->getType();
		EXPECT_EQ(back.getKind(), v->getKind());
	}

	FAttributes narrowTree;
	narrow.writeAttributes(narrowTree);
	EXPECT_EQ(narrowTree.getInt64Value("type"), 40);
	EXPECT_STREQ(narrowTree.getString8("str"), "abc");
	CmVariant narrowBack = readVariant(narrowTree);
	EXPECT_EQ(narrowBack.getType(), 40);
	EXPECT_NE(narrowBack.getString8(), narrowTree.getString8("str"));

	// A borrowed text comes back owned.
	FAttributes wideTree;
	wide.writeAttributes(wideTree);
	EXPECT_EQ(wideTree.getInt64Value("type"), 16);
	EXPECT_EQ(readVariant(wideTree).getType(), 48);

	// An object comes back as an owned object of its own (the tree hands out a reference).
	FAttributes objectTree;
	object.writeAttributes(objectTree);
	CmVariant objectBack = readVariant(objectTree);
	EXPECT_EQ(objectBack.getType(), 34);
	ASSERT_NE(objectBack.getObject("CmString"), nullptr);
	EXPECT_TRUE(objectBack.getObject("CmString")->isEqual(text));
	objectBack.empty();
	object.empty();
	objectTree.removeAll();
	EXPECT_EQ(text->getRefCount(), 1);
	text->release();

	FAttributes noType;
	CmVariant stays;
	EXPECT_FALSE(stays.readAttributes(noType));
	EXPECT_EQ(stays.getType(), 0);
}

TEST(ValueAttributes, VariantTypeWordsFromFilesAreChecked)
{
	// Type words that claim an object or an owned text for a plain number read as integers;
	// an owner bit on a number is dropped.
	struct Case
	{
		int64 word;
		uint16 expected;
	};
	const Case cases[] = {{1 | 2 | 32, CmVariant::kInteger}, {8 | 16 | 32, CmVariant::kInteger},
	                      {1 | 32, CmVariant::kInteger},     {64, CmVariant::kInteger},
	                      {4 | 32, CmVariant::kFloat},       {0xFFFF, CmVariant::kInteger},
	                      {0, CmVariant::kEmpty},            {2 | 32, CmVariant::kObject},
	                      {8 | 32, CmVariant::kString8}};
	for(const Case& c : cases)
	{
		FAttributes tree;
		tree.setInt64("type", c.word);
		tree.setInt64("lValue", 0x1234);
		CmVariant v = readVariant(tree);
		EXPECT_EQ(v.getType(), c.expected) << c.word;
		if(c.expected == CmVariant::kInteger)
			EXPECT_EQ(v.getInt(), 0x1234) << c.word;
		v.empty();
	}
}
