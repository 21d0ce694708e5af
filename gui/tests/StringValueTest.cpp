/*
 * Checks the values that stand for more than a plain integer: a text, a choice among texts, a list
 * of recent texts and a fraction packed into an int32. Edits go in as text, parts, packed integers
 * or steps, and the tests read back the text, the number and how often a listener saw a commit.
 * Changing a value and committing it are counted apart, because some calls do one without the
 * other. The text values also go through an archive on a memory stream, which has to be rewound
 * between writing and reading.
 */
#include "ValueTestSupport.h"

#include "archive/FNewArchive.h"
#include "base/CmArray.h"
#include "base/CmString.h"
#include "base/values/StringValue.h"
#include "files/FMemoryStream.h"
#include "gui/values/RationalValue.h"
#include "gui/values/StringListValue.h"

#include <gtest/gtest.h>

using namespace Quillmark;
using namespace Quillmark::Testing;
using namespace Quillmark::Binding;

namespace {

// Works through Value's own toString(), so it serves every kind of value here. The std::u16string
// result lets gtest compare contents instead of pointers.
std::u16string stringTextOf(Value& value)
{
	String text;
	value.toString(text);
	return toStdU16String(text);
}

// getStringAt() gives null outside the list, which must not reach a std::u16string; the loop stays
// below getCount().
std::vector<std::u16string> entries(StringListValue& list)
{
	std::vector<std::u16string> result;
	for(int32 i = 0; i < list.getCount(); i++)
		result.push_back(list.getStringAt(i));
	return result;
}

using Texts = std::vector<std::u16string>;

} // namespace

TEST(StringValue, TextDecidesTheIntegerAndCommitsOnEveryParse)
{
	StringValue value;
	RecordingListener listener;
	RecordingDependent control;
	// With immediate updates the dependent's message count can be checked right after a call.
	value.setImmediateUpdate(true);
	value.setListener(&listener, 0, false);
	value.addDependent(&control);
	EXPECT_EQ(value.getValue(), 0);
	EXPECT_EQ(value.getValueKind(), 3);
	value.setString(u"abc");
	// The integer just tells whether there is text: 1 for "abc", 0 for an empty or null text.
	EXPECT_EQ(value.getValue(), 1);
	EXPECT_EQ(control.count(1), 1);
	// The text is the same, so the dependent hears of no further change, yet the commit still
	// reaches the listener.
	value.setStringAndCommit(u"abc");
	EXPECT_EQ(control.count(1), 1);
	EXPECT_EQ(listener.commits, 1);
	value.fromString(u"xyz");
	EXPECT_EQ(stringTextOf(value), u"xyz");
	EXPECT_EQ(listener.commits, 2);
	value.setString(nullptr);
	EXPECT_EQ(value.getValue(), 0);

	StringValue source(u"copied");
	value.copyValueFrom(&source);
	EXPECT_EQ(stringTextOf(value), u"copied");
	Value other;
	// A value of another kind and a null source both leave the text alone and commit nothing. The
	// third commit came from copying source.
	value.copyValueFrom(&other);
	value.copyValueFrom(nullptr);
	EXPECT_EQ(stringTextOf(value), u"copied");
	EXPECT_EQ(listener.commits, 3);
	// control is destroyed before value, being declared later, so it has to be taken off the list
	// of dependents first.
	value.removeDependent(&control);
}

TEST(StringListValue, SelectsAmongItsTexts)
{
	// The null entry marks the end, as the constructor is given no count.
	const char16* texts[] = {u"A", u"B", nullptr};
	StringListValue list(texts);
	EXPECT_EQ(list.getMin(), 0);
	EXPECT_EQ(list.getMax(), 1);
	EXPECT_EQ(list.getValue(), 0);
	EXPECT_EQ(list.getType(), 3);
	EXPECT_EQ(stringTextOf(list), u"A");
	EXPECT_TRUE(list.isTypeOf("Binding::IntDefValue", true));

	RecordingListener listener;
	list.setListener(&listener, 0, false);
	list.fromString(u"B");
	EXPECT_EQ(list.getValue(), 1);
	// A text that is not in the list changes nothing and commits nothing.
	list.fromString(u"C");
	EXPECT_EQ(list.getValue(), 1);
	EXPECT_EQ(listener.commits, 1);

	list.addStringFirst(u"Z");
	// Putting "Z" in front moves "B" from index 1 to 2, and the selection moves with it, so the
	// text shown stays the same.
	EXPECT_EQ(stringTextOf(list), u"B");
	EXPECT_FALSE(list.setStringAt(3, u"x"));
	EXPECT_TRUE(list.setStringAt(0, u"Y"));
	EXPECT_FALSE(list.insertStringAt(9, u"x"));
	// Index 3 equals the count and appends, whereas setStringAt(3) fails because no entry is there
	// yet.
	EXPECT_TRUE(list.insertStringAt(3, u"C"));
	EXPECT_EQ(entries(list), (Texts{u"Y", u"A", u"B", u"C"}));
	EXPECT_EQ(list.indexOfString(u"B"), 2);
	EXPECT_EQ(list.getStringAt(4), nullptr);
	EXPECT_EQ(list.getStringAt(-1), nullptr);

	CmArray copies;
	copies.setOwnership(CmContainer::kOwned);
	list.copyStringsTo(copies);
	EXPECT_EQ(copies.count(), 4);

	void* face = nullptr;
	ASSERT_EQ(list.queryInterface(IStringList::iid, &face), ResultOk);
	EXPECT_TRUE(static_cast<IStringList*>(face)->containsString(u"C"));
	static_cast<IStringList*>(face)->release();

	list.removeAllStrings();
	EXPECT_EQ(list.getMin(), -1);
	EXPECT_EQ(list.getMax(), -1);
	EXPECT_EQ(stringTextOf(list), u"");
}

TEST(StringListValue, SortedInsertAndRemovingTheLastEntry)
{
	StringListValue list;
	list.addString(u"A");
	list.addString(u"C");
	list.addStringSorted(u"B");
	// The order goes by character code and not by the alphabet: "a" (0x61) sorts behind "C"
	// (0x43).
	list.addStringSorted(u"a");
	EXPECT_EQ(entries(list), (Texts{u"A", u"B", u"C", u"a"}));

	StringListValue single;
	single.addString(u"only");
	EXPECT_TRUE(single.removeStringAt(0));
	EXPECT_FALSE(single.removeStringAt(0));
	// Removing the last entry singly leaves the minimum at 0, unlike removeAllStrings(), which
	// sets both limits to -1.
	EXPECT_EQ(single.getMin(), 0);
	EXPECT_EQ(single.getMax(), -1);
}

TEST(RecentStringListValue, KeepsTheNewestFirstUpToTheCap)
{
	RecentStringListValue recent;
	recent.setMaxRecent(3);
	for(const char16* text : {u"a", u"b", u"c"})
		recent.addString(text);
	EXPECT_EQ(entries(recent), (Texts{u"c", u"b", u"a"}));
	recent.addString(u"d");
	EXPECT_EQ(entries(recent), (Texts{u"d", u"c", u"b"}));
	// "b" is already listed, so it moves to the front instead of appearing twice, and nothing
	// drops off the end.
	recent.addString(u"b");
	EXPECT_EQ(entries(recent), (Texts{u"b", u"d", u"c"}));
	// A lower cap trims the list at once, keeping the newest entry.
	recent.setMaxRecent(1);
	EXPECT_EQ(entries(recent), (Texts{u"b"}));
	EXPECT_STREQ(recent.isA(), "RecentStringListValue");
	// The class name in the meta class differs from the one isA() returns.
	EXPECT_STREQ(recent.getMetaClass()->className, "URecentStringListValue");
}

TEST(StringValues, ArchiveRoundTrip)
{
	FMemoryStream stream;
	{
		// The block ends the writing archive before the stream is rewound for reading. Objects
		// have to be read in the order they were written.
		FNewArchive archive(&stream, true);
		IPtr<StringValue> text = owned(new StringValue(u"Grüße"));
		ASSERT_TRUE(archive.writeObject(text));
		const char16* texts[] = {u"one", u"two", u"three", nullptr};
		IPtr<StringListValue> list = owned(new StringListValue(texts));
		ASSERT_TRUE(archive.writeObject(list));
	}
	stream.seek(0, 0);
	FNewArchive archive(&stream, false);
	IPtr<CmObject> text = owned(archive.readObject("Binding::StringValue"));
	ASSERT_TRUE(text);
	EXPECT_EQ(stringTextOf(*static_cast<Value*>(text.get())), u"Grüße");
	IPtr<CmObject> list = owned(archive.readObject("Binding::StringListValue"));
	ASSERT_TRUE(list);
	EXPECT_EQ(entries(*static_cast<StringListValue*>(list.get())), (Texts{u"one", u"two", u"three"}));
	EXPECT_EQ(static_cast<StringListValue*>(list.get())->getMax(), 2);
}

TEST(StringListValue, ReadingAShortStreamKeepsWhatWasThere)
{
	FMemoryStream stream;
	stream.writeInt32(1000000);  // a count far beyond the entries that follow
	CmString entry(u"x");
	{
		FNewArchive writer(&stream, true);
		// The entry is written by CmString itself, in the form the list reads. One entry follows
		// the count of 1000000, so reading has to stop where the stream ends, and the maximum
		// follows the single entry found.
		entry.write(writer);
	}
	stream.seek(0, 0);
	FNewArchive archive(&stream, false);
	StringListValue list;
	list.read(archive);
	EXPECT_EQ(entries(list), (Texts{u"x"}));
	EXPECT_EQ(list.getMax(), 0);
}

TEST(RationalValue, NormalisesAndPacks)
{
	struct Case
	{
		int32 n, d;
		bool positiveOnly;
		int32 expectedN, expectedD;
	};
	// A part of 0 becomes 1. Under the positive-only rule two negative parts lose their signs,
	// while a single negative part becomes 1: -3/4 gives 1/4, 3/-4 gives 3/1. INT32_MIN has no
	// positive counterpart: over -2 both parts are halved to 2^30/1, and over -1 the numerator
	// stops at INT32_MAX.
	const Case cases[] = {{0, 4, false, 1, 4},   {3, 0, false, 3, 1},          {-3, 4, true, 1, 4},
	                      {3, -4, true, 3, 1},   {-3, -4, true, 3, 4},          {-3, 4, false, -3, 4},
	                      {0, -111, true, 1, 1}, {INT32_MIN, -1, true, INT32_MAX, 1}, {INT32_MIN, -2, true, 1 << 30, 1}};
	for(const Case& c : cases)
	{
		RationalValue value;
		value.setOptions(c.positiveOnly ? RationalValue::kPositiveOnly : 0);
		value.setRational(c.n, c.d);
		EXPECT_EQ(value.getNumerator(), c.expectedN) << c.n << "/" << c.d;
		EXPECT_EQ(value.getDenominator(), c.expectedD) << c.n << "/" << c.d;
	}

	RationalValue value;
	value.setRational(3, 4);
	// The numerator sits in the upper 16 bits and the denominator below: 3 and 4 give 0x30004.
	EXPECT_EQ(value.getValue(), 0x30004);
	value.setRational(1, 1);
	value.setValue(0x30004);
	EXPECT_EQ(value.getNumerator(), 3);
	EXPECT_EQ(value.getDenominator(), 4);
	value.setValue(0x38001);  // the denominator keeps 15 bits: 0x8001 comes back as 1
	EXPECT_EQ(value.getDenominator(), 1);
	// The limits do not bound the packed number, which is far above 100 here.
	EXPECT_EQ(value.getMin(), 0);
	EXPECT_EQ(value.getMax(), 100);
}

// The packed form keeps 16 bits of the numerator and 15 of the denominator: every fraction
// within them reads back as the same value, whichever part carries its sign.
TEST(RationalValue, APackedFractionReadsBackAsTheSameValue)
{
	const struct
	{
		int32 n, d;
		// The parts expected after reading, with the sign moved to the numerator: 1/-7 reads as
		// -1/7.
		int32 readN, readD;
	} cases[] = {{3, 4, 3, 4},         {-3, 4, -3, 4},       {1, -7, -1, 7},          {-3, -4, 3, 4},
	             {1, 32767, 1, 32767}, {-1, -32767, 1, 32767}, {32767, -1, -32767, 1}, {-32768, 32767, -32768, 32767},
	             {-32767, -32767, 32767, 32767}};
	for(const auto& c : cases)
	{
		RationalValue stored;
		stored.setRational(c.n, c.d);
		RationalValue read;
		read.setValue(stored.getValue());
		EXPECT_EQ(read.getNumerator(), c.readN) << c.n << "/" << c.d;
		EXPECT_EQ(read.getDenominator(), c.readD) << c.n << "/" << c.d;
	}
}

TEST(RationalValue, TextAndSteps)
{
	RationalValue value;
	RecordingListener listener;
	value.setListener(&listener, 0, false);
	value.fromString(u"6/8");
	// Fractions are not reduced, and a text without a slash gets the denominator 1.
	EXPECT_EQ(stringTextOf(value), u"6/8");
	value.fromString(u"5");
	EXPECT_EQ(stringTextOf(value), u"5/1");
	value.setRational(-3, 4);
	EXPECT_EQ(stringTextOf(value), u"-3/4");
	value.stepBy(2);
	EXPECT_EQ(value.getNumerator(), -1);
	// Two parsed texts and one stepBy() make three; setRational() commits nothing.
	EXPECT_EQ(listener.commits, 3) << "the two steps are one edit";

	RationalValue other;
	other.copyValueFrom(&value);
	EXPECT_EQ(other.getNumerator(), -1);
	EXPECT_EQ(other.getDenominator(), 4);
}

namespace {

// A fraction as the options and parts give it, the parts set as they are, normalised or not.
IPtr<RationalValue> fractionOf(int32 numerator, int32 denominator, bool positiveOnly)
{
	IPtr<RationalValue> value = owned(new RationalValue);
	value->setRational(numerator, denominator);
	// The option is set after the parts, so -3/-4 is still stored as given when the first step is
	// taken.
	value->setOptions(positiveOnly ? RationalValue::kPositiveOnly : 0);
	return value;
}

std::string partsOf(RationalValue& value)
{
	return std::to_string(value.getNumerator()) + "/" + std::to_string(value.getDenominator());
}

} // namespace

// Several steps are one edit, committed once, that ends where as many single steps end: across
// 0, which no fraction holds, down to 1 from above it, at the int32 limits, from a fraction the
// positive-only rule has not yet made its own, and for the largest counts either way.
TEST(RationalValue, SeveralStepsAreOneEditEndingWhereSingleStepsEnd)
{
	struct Case
	{
		int32 numerator;
		int32 denominator;
		bool positiveOnly;
		int32 steps;
		const char* expected; // for counts too large to take singly
	};
	// Steps skip 0: -5/3 by 9 passes -1, then 1, and ends at 5/3. Going down from a positive
	// numerator stops at 1, so 5/3 by -9 gives 1/3. At the int32 limits the numerator stays put.
	const Case cases[] = {
	    {-5, 3, false, 9, nullptr},
	    {-5, 3, false, -9, nullptr},
	    {5, 3, false, -9, nullptr},
	    {1, 7, false, 100000, nullptr},
	    {INT32_MAX - 3, 7, false, 10, nullptr},
	    {INT32_MIN + 3, 7, false, -10, nullptr},
	    {-3, -4, true, 5, nullptr},
	    {-1, -4, true, 3, nullptr},
	    {-1, -4, true, -3, nullptr},
	    {3, -4, true, -2, nullptr},
	    {-3, 4, true, -2, nullptr},
	    {4, 5, true, -10, nullptr},
	    {1, 3, false, INT32_MAX, "2147483647/3"},
	    {-1, 3, false, INT32_MAX, "2147483647/3"},
	    {-7, 3, false, INT32_MIN, "-2147483648/3"},
	    {7, 3, false, INT32_MIN, "1/3"},
	    {-7, -2, true, INT32_MAX, "2147483647/2"},
	    {7, 2, true, INT32_MIN, "1/2"},
	};
	for(const Case& c : cases)
	{
		SCOPED_TRACE(std::to_string(c.numerator) + "/" + std::to_string(c.denominator) + (c.positiveOnly ? " positive" : "") +
		             " by " + std::to_string(c.steps));
		IPtr<RationalValue> several = fractionOf(c.numerator, c.denominator, c.positiveOnly);
		RecordingListener listener;
		several->setListener(&listener, 0, false);
		several->stepBy(c.steps);
		EXPECT_EQ(listener.commits, 1);
		if(c.expected)
		{
			EXPECT_EQ(partsOf(*several), c.expected);
			continue;
		}
		IPtr<RationalValue> singles = fractionOf(c.numerator, c.denominator, c.positiveOnly);
		// Negating INT32_MIN would overflow, but the cases with that count carry an expected text
		// and have left the loop body above.
		for(int32 i = 0; i < (c.steps < 0 ? -c.steps : c.steps); i++)
			c.steps < 0 ? singles->decrement() : singles->increment();
		EXPECT_EQ(partsOf(*several), partsOf(*singles));
	}
	RationalValue still;
	RecordingListener listener;
	still.setListener(&listener, 0, false);
	still.stepBy(0);
	EXPECT_EQ(listener.commits, 0) << "no step, no edit";
}
