/*
 * Checks how a variant holds numbers, texts and objects, and how it converts, compares, copies and
 * passes them on to tagged and bound values. Much of it turns on ownership: the type word carries
 * an owner mark of 32 beside the kind, and that mark tells a private copy from a borrowed pointer.
 * Reference counts and pointer comparisons show which of the two took place. The small helpers
 * build text variants and turn a variant back into a comparable string.
 */
#include "base/CmVariant.h"

#include "ZoneScope.h"
#include "base/CmDate.h"
#include "base/CmString.h"
#include "base/CmTime.h"
#include "base/CmUID.h"
#include "base/String.h"
#include "base/values/IntValue.h"
#include "base/values/StringValue.h"
#include "gui/values/FloatValue.h"

#include <gtest/gtest.h>

#include <string>

using namespace Quillmark;

namespace {

// With copy false the variant keeps the caller's pointer, so the text must outlive it. The string
// literals used here do.
CmVariant text8(const char8* text, bool copy = true)
{
	CmVariant v;
	v.setString8(text, copy);
	return v;
}

CmVariant text16(const char16* text, bool copy = true)
{
	CmVariant v;
	v.setString16(text, copy);
	return v;
}

std::string textOf(const CmVariant& v)
{
	// The preset text makes a toString() visible that reports success without writing anything.
	String out(u"untouched");
	if(!v.toString(out))
		return "<false>";
	return out.text8();
}

// An object that is no CmObject.
class PlainUnknown : public FUnknown
{
public:
	tresult queryInterface(const FUID&, void** obj) override
	{
		*obj = nullptr;
		return ResultNoInterface;
	}
	uint32 addRef() override { return ++count; }
	// Never deletes, because the test keeps the object on the stack and reads count after the
	// variant has let go.
	uint32 release() override { return --count; }
	int32 count = 1;
};

} // namespace

TEST(CmVariant, NumbersAndTexts)
{
	EXPECT_EQ(textOf(CmVariant(int64(7))), "7");
	EXPECT_EQ(textOf(CmVariant(2.5)), "2.50");
	EXPECT_EQ(textOf(CmVariant()), "<false>");
	EXPECT_EQ(textOf(text8(nullptr, false)), "");
	// A wide text is searched for its first number, while an 8-bit text must begin with one:
	// "abc12" gives 12 as wide text and 0 as 8-bit text.
	EXPECT_EQ(text16(u"abc12").getInt(), 12);
	EXPECT_EQ(text8("abc12").getInt(), 0);
	EXPECT_EQ(text8("42x").getInt(), 42);
	EXPECT_DOUBLE_EQ(text16(u"x2.5").getFloat(), 2.5);
	EXPECT_EQ(CmVariant(-2.9).getInt(), -2);
	// A float beyond the integer range is held at the limit instead of wrapping.
	EXPECT_EQ(CmVariant(1e300).getInt(), INT64_MAX);

	CmVariant owned = text8("abc");
	// 40 is the 8-bit text kind, 8, plus the owner mark, 32. A borrowed text shows the bare 8.
	EXPECT_EQ(owned.getType(), 40);
	const char8* borrowed = "xyz";
	CmVariant pointing = text8(borrowed, false);
	EXPECT_EQ(pointing.getType(), 8);
	EXPECT_EQ(pointing.getString8(), borrowed);
	pointing.makeTextOwned();
	EXPECT_EQ(pointing.getType(), 40);
	EXPECT_NE(pointing.getString8(), borrowed);
	EXPECT_EQ(pointing.setOwner(false), 8);
	// The variant still points to the copy made by makeTextOwned(), so it needs the owner mark
	// back to free it.
	pointing.setOwner(true);
}

TEST(CmVariant, Equality)
{
	CmVariant zero(int64(0)), two(int64(2)), twoFloat(2.0), empty, otherEmpty;
	// A number on either side makes the comparison numeric, and a text without digits counts as 0.
	// Two texts compare by characters, which is why "2" and "2.0" differ further down.
	EXPECT_TRUE(zero.equals(text8("no number")));
	EXPECT_TRUE(two.equals(text16(u"2")));
	EXPECT_TRUE(two.equals(twoFloat));
	EXPECT_TRUE(twoFloat.equals(text8("2.0")));
	EXPECT_TRUE(empty.equals(otherEmpty));
	EXPECT_FALSE(empty.equals(zero));
	EXPECT_FALSE(zero.equals(empty));
	EXPECT_TRUE(text8(nullptr, false).equals(text8("")));
	EXPECT_TRUE(text8("ab").equals(text16(u"ab")));
	EXPECT_FALSE(text8("2").equals(text8("2.0")));

	CmVariant nullObject, otherNull;
	nullObject.setObject(nullptr);
	otherNull.setObject(nullptr);
	EXPECT_EQ(nullObject.getType(), 2);
	// Two null objects are not equal, unlike two empty variants.
	EXPECT_FALSE(nullObject.equals(otherNull));

	EXPECT_TRUE(two.isEqual(&twoFloat));
	CmString notAVariant(u"2");
	// isEqual() accepts any object but matches only another variant, even though the text "2"
	// would equal the number.
	EXPECT_FALSE(two.isEqual(&notAVariant));
}

TEST(CmVariant, Order)
{
	EXPECT_LT(text8("ab").compareTo(text8("ac")), 0);
	EXPECT_EQ(text8("ab").compareTo(text8("ab")), 0);
	EXPECT_EQ(CmVariant(int64(3)).compareTo(CmVariant(2.5)), 1);
	EXPECT_EQ(CmVariant(2.5).compareTo(CmVariant(int64(3))), -1);
	EXPECT_LT(text8("a").compareTo(text16(u"b")), 0);
	EXPECT_EQ(CmVariant().compareTo(CmVariant()), 0);
	// Numeric order again: as texts, "10" would come before "9".
	EXPECT_EQ(text8("10").compareTo(CmVariant(int64(9))), 1);
}

TEST(CmVariant, ObjectsAndAssignment)
{
	auto* text = new CmString(u"held");
	CmVariant holding;
	holding.setObject(static_cast<IDependent*>(text));
	EXPECT_EQ(holding.getType(), 2);
	// setObject() takes no reference of its own here, so the test remains the owner and must keep
	// the string alive.
	EXPECT_EQ(text->getRefCount(), 1);
	EXPECT_EQ(holding.getObject("CmString"), text);
	EXPECT_EQ(holding.getObject("CmTime"), nullptr);
	EXPECT_EQ(textOf(holding), "held");

	// Assigning clones the object and owns the clone.
	CmVariant copy;
	copy = holding;
	EXPECT_EQ(copy.getType(), 34);
	EXPECT_NE(copy.getObject("CmString"), text);
	EXPECT_TRUE(copy.equals(holding));
	// The variant only borrows the string and has to drop the pointer before release() destroys
	// the object.
	holding.empty();
	text->release();

	// Assigning a variant to itself keeps its value.
	CmVariant self = text8("keep");
	CmVariant& alias = self;
	// Freeing the old text before copying the new one would destroy the source here, as both are
	// the same.
	self = alias;
	EXPECT_EQ(self.getType(), 40);
	EXPECT_EQ(textOf(self), "keep");
	CmVariant objectSelf = copy;
	objectSelf = static_cast<CmVariant&>(objectSelf);
	EXPECT_EQ(textOf(objectSelf), "held");

	PlainUnknown plain;
	CmVariant wrapped;
	wrapped.setObject(&plain);
	// An object that is no CmObject gets wrapped in a delegating object, which the variant owns,
	// hence 2 + 32. The wrapper holds one reference to plain and gives it back on empty().
	EXPECT_EQ(wrapped.getType(), 34);
	EXPECT_NE(wrapped.getObject("CmDelegatingUnknown"), nullptr);
	EXPECT_EQ(plain.count, 2);
	wrapped.empty();
	EXPECT_EQ(plain.count, 1);

	IPtr<CmObject> cloned = owned(self.clone());
	EXPECT_TRUE(cloned->isEqual(&self));
}

TEST(CmVariant, TaggedValues)
{
	CmVariant number(int64(5));
	FVariant tagged = number.toFVariant();
	EXPECT_EQ(tagged.getType(), FVariant::kInteger);
	EXPECT_EQ(tagged.getInt(), 5);

	CmVariant words = text16(u"words");
	FVariant wide = words.toFVariant();
	EXPECT_TRUE(wide.isOwner());
	EXPECT_NE(wide.getString16(), words.getString16());

	CmVariant back;
	back.fromFVariant(wide, false);
	// Without the copy flag the variant points into wide (16); with it, it owns a duplicate (16 +
	// 32 = 48).
	EXPECT_EQ(back.getType(), 16);
	back.fromFVariant(wide, true);
	EXPECT_EQ(back.getType(), 48);

	auto* object = new CmString(u"o");
	FVariant holdsObject;
	holdsObject.setObject(static_cast<IDependent*>(object));
	holdsObject.setOwner(true);
	back.fromFVariant(holdsObject, true);
	EXPECT_EQ(back.getType(), 34);
	// An object is shared by reference, not cloned: one reference belongs to holdsObject, the
	// other to back.
	EXPECT_EQ(object->getRefCount(), 2);
	back.empty();
	EXPECT_EQ(object->getRefCount(), 1);

	FVariant out(int64(1));
	out.setOwner(true);
	// The owner mark already set on the target decides: a marked target receives its own copy of
	// the text, an unmarked one receives the pointer held by words.
	words.assignToFVariant(out);
	EXPECT_EQ(out.getType(), FVariant::kString16 | FVariant::kOwner);
	EXPECT_NE(out.getString16(), words.getString16());
	FVariant shared;
	words.assignToFVariant(shared);
	EXPECT_EQ(shared.getString16(), words.getString16());
	CmVariant().assignToFVariant(shared);
	EXPECT_EQ(shared.getType(), 0);
}

TEST(CmVariant, CompareTaggedValues)
{
	FVariant one(int64(1)), half(0.5), lower("abc"), upper(u"ABD"), wideNull(static_cast<const char16*>(nullptr));
	// Integer and float are not ordered by value here: 1 against 0.5 gives -1, whereas compareTo()
	// puts 3 above 2.5.
	EXPECT_EQ(compareFVariants(one, half, false, 0), -1);
	EXPECT_EQ(compareFVariants(half, one, false, 0), 1);
	// Case is ignored, so 'c' against 'D' decides. By character code 'a' (97) would come after 'A'
	// (65).
	EXPECT_EQ(compareFVariants(lower, upper, false, 0), -1);
	EXPECT_LT(compareFVariants(lower, upper, true, kCP_UTF8), 0);
	EXPECT_GT(compareFVariants(upper, lower, true, kCP_UTF8), 0);
	EXPECT_EQ(compareFVariants(FVariant(u"abc"), FVariant(u"ABC"), false, 0), 0);
	// A null text sorts after a real one, while a null object, in the last check of this test,
	// sorts before a real one.
	EXPECT_EQ(compareFVariants(wideNull, upper, false, 0), 1);
	EXPECT_EQ(compareFVariants(FVariant(int64(4)), FVariant(int64(4)), false, 0), 0);

	CmString a(u"a"), b(u"b");
	FVariant objectA(static_cast<FUnknown*>(static_cast<IDependent*>(&a)));
	FVariant objectB(static_cast<FUnknown*>(static_cast<IDependent*>(&b)));
	EXPECT_LT(compareFVariants(objectA, objectB, false, 0), 0);
	EXPECT_EQ(compareFVariants(objectA, objectA, false, 0), 0);
	EXPECT_EQ(compareFVariants(objectA, FVariant(static_cast<FUnknown*>(nullptr)), false, 0), 1);
}

TEST(CmVariant, TimeText)
{
	ZoneScope zone("UTC");
	CmTime time(CmDate(1, 1, 2000), 9, 15, 0);
	CmVariant holding;
	holding.setObject(static_cast<IDependent*>(&time));
	String dateText, timeText;
	CmDate(1, 1, 2000).toLocalizedString(dateText, 0);
	time.toLocalizedString(timeText, 0);
	// The expected text is built with the same localized calls, so the check does not depend on
	// the language of the machine.
	EXPECT_EQ(textOf(holding), std::string(dateText.text8()) + " " + timeText.text8());
	CmDate date(1, 1, 2000);
	holding.setObject(static_cast<IDependent*>(&date));
	// A plain date yields no text, unlike a time.
	EXPECT_EQ(textOf(holding), "<false>");
}

TEST(CmVariant, AssignToBoundValues)
{
	auto textOf = [](Binding::Value& value) {
		String text;
		value.toString(text);
		return std::string(text.text8());
	};

	Binding::IntValue number(-1000, 1000);
	CmVariant(int64(7)).assignToValue(&number);
	EXPECT_EQ(number.getValue(), 7);
	CmVariant(2.9).assignToValue(&number);
	EXPECT_EQ(number.getValue(), 2) << "a float reaches an integer value truncated";
	CmVariant eight;
	eight.setString8("12", true);
	eight.assignToValue(&number);
	EXPECT_EQ(number.getValue(), 12) << "an 8-bit text is parsed by the value";

	Binding::FloatValue fraction(-10.f, 10.f);
	CmVariant(2.5).assignToValue(&fraction);
	EXPECT_FLOAT_EQ(fraction.getFloat(), 2.5f);
	CmVariant(1e300).assignToValue(&fraction);
	EXPECT_FLOAT_EQ(fraction.getFloat(), 10.f) << "out-of-range doubles are held, then constrained";

	Binding::StringValue words;
	CmVariant wide;
	wide.setString16(u"abc", true);
	wide.assignToValue(&words);
	EXPECT_EQ(textOf(words), "abc");

	// Passing no target has to be harmless; there is nothing to compare, the call just has to
	// return.
	CmVariant().assignToValue(nullptr);
}
