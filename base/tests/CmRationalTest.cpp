/*
 * Fixes how fractions are written, parsed, ordered, calculated and repaired. The static functions
 * work on a bare numerator and denominator, while the arithmetic ones return new objects that the
 * caller must release. The last test reaches the same class through the factory and its interface.
 */
#include "base/CmRational.h"
#include "base/String.h"

#include <gtest/gtest.h>

#include <string>

using namespace Quillmark;

namespace {

std::string format(int64 n, int64 d)
{
	String text;
	CmRational::formatText(n, d, text);
	return text.text8();
}

} // namespace

TEST(CmRational, TextForms)
{
	EXPECT_EQ(format(-3, 4), "-3/4");
	EXPECT_EQ(format(3, -4), "-3/4");
	EXPECT_EQ(format(-3, -4), "3/4");
	// The sign comes from the two parts and not from the value, so a zero numerator over -5 still
	// gets a minus.
	EXPECT_EQ(format(0, -5), "-0/5");

	struct Case
	{
		const char16* text;
		int64 numerator;
		int64 denominator;
	};
	// Digits after a comma are dropped, so "6,5/8" reads as 6/8. With two slashes the last part is
	// the denominator, text without digits gives 0/1, and a number too large is held at INT64_MAX.
	// Only the capital C stands for 4/4.
	const Case cases[] = {
	    {u"3/4", 3, 4},   {u"6,5/8", 6, 8}, {u"12", 12, 1},  {u"C", 4, 4},     {u"no digits", 0, 1},
	    {u"x/y", 0, 1},   {u"7/0", 7, 0},   {u"1/2/3", 1, 3}, {u"2,5", 2, 1},  {u"-3/4", -3, 4},
	    {u"1e300", INT64_MAX, 1}, {u"c", 0, 1}};
	for(const Case& c : cases)
	{
		// Starting at 99 makes an output that was left unset show up.
		int64 n = 99, d = 99;
		EXPECT_TRUE(CmRational::fromText(c.text, n, d));
		EXPECT_EQ(n, c.numerator) << String(c.text).text8();
		EXPECT_EQ(d, c.denominator) << String(c.text).text8();
	}
}

TEST(CmRational, OrderAndEquality)
{
	CmRational half(1, 2), twoQuarters(2, 4), third(1, 3), nan(0, 0);
	EXPECT_FALSE(half.isEqual(&twoQuarters));
	// 1/2 and 2/4 have the same value, yet the order separates them, which agrees with isEqual()
	// above.
	EXPECT_EQ(half.compare(&twoQuarters), -1);
	EXPECT_EQ(twoQuarters.compare(&half), 1);
	EXPECT_EQ(half.compare(&third), 1);
	EXPECT_EQ(third.compare(&half), -1);
	EXPECT_EQ(half.compare(&half), 0);
	// With 0/0 on either side the answer is -1, so the order gives no ranking for it.
	EXPECT_EQ(nan.compare(&half), -1);
	EXPECT_EQ(half.compare(&nan), -1);
	IPtr<CmObject> copy = owned(half.clone());
	EXPECT_TRUE(copy->isEqual(&half));
}

TEST(CmRational, Arithmetic)
{
	CmRational quarter(1, 4), third(1, 3), zero(0, 5);
	// Takes over the result: a new object must arrive with a count of 1, and it is released here.
	auto check = [](CmRational* result, int64 n, int64 d) {
		EXPECT_EQ(result->getNumerator(), n);
		EXPECT_EQ(result->getDenominator(), d);
		EXPECT_EQ(result->getRefCount(), 1);
		result->release();
	};
	check(CmRational::sum(quarter, quarter), 1, 2);
	check(CmRational::sum(quarter, third), 7, 12);
	check(CmRational::difference(quarter, third), -1, 12);
	check(CmRational::product(quarter, third), 1, 12);
	check(CmRational::quotient(quarter, third), 3, 4);
	// 1/4 divided by 0/5 is 5/0, which reduces to 1/0; a zero divisor is no error.
	check(CmRational::quotient(quarter, zero), 1, 0);

	CmRational r(6, -8);
	// The common divisor is positive, here 2, so the minus stays on the part that had it.
	r.reduce();
	EXPECT_EQ(r.getNumerator(), 3);
	EXPECT_EQ(r.getDenominator(), -4);
	CmRational empty(0, 0);
	empty.reduce();
	EXPECT_EQ(empty.getDenominator(), 0);
	CmRational small(3, 4);
	// The denominator doubles until it reaches the wanted size: 4, 8, 16. The numerator grows by
	// the same factor, from 3 to 12.
	EXPECT_EQ(small.raiseDenominator(10), 16);
	EXPECT_EQ(small.getNumerator(), 12);
	EXPECT_EQ(CmRational::gcd(-12, 18), 6);
	EXPECT_EQ(CmRational::gcd(-7, 0), 7);
}

TEST(CmRational, Validate)
{
	struct Case
	{
		int64 n, d;
		bool positiveOnly;
		int64 wantN, wantD;
	};
	// Positive only, a fraction is never negative, whichever part carries the sign: two negative
	// parts are a positive fraction, a zero part is 1 before the sign is looked at, and the
	// smallest int64, which has no int64 magnitude, is reduced first or held at INT64_MAX.
	const Case cases[] = {{0, 0, false, 1, 1},
	                      {-3, -4, true, 3, 4},
	                      {3, -4, true, 3, 1},
	                      {-3, 4, true, 1, 4},
	                      {-3, 4, false, -3, 4},
	                      {0, -4, true, 1, 1},
	                      {0, -4, false, 1, -4},
	                      {-5, 0, true, 1, 1},
	                      {INT64_MIN, -1, true, INT64_MAX, 1},
	                      {INT64_MIN, -6, true, int64(1) << 62, 3},
	                      {-1, INT64_MIN, true, 1, INT64_MAX}};
	for(const Case& c : cases)
	{
		int64 n = c.n, d = c.d;
		EXPECT_TRUE(CmRational::validate(n, d, c.positiveOnly));
		EXPECT_EQ(n, c.wantN) << c.n << "/" << c.d;
		EXPECT_EQ(d, c.wantD) << c.n << "/" << c.d;
	}
}

TEST(CmRational, InterfaceAndRegistry)
{
	IPtr<FUnknown> made = owned(ClassFactory::instance()->createByCID(IRational::iid));
	ASSERT_TRUE(made);
	auto* rational = static_cast<IRational*>(made.get());
	EXPECT_EQ(rational->getNumerator(), 0);
	EXPECT_EQ(rational->getDenominator(), 1);
	IPtr<FUnknown> byName = owned(ClassFactory::instance()->createInstance("CmRational"));
	ASSERT_TRUE(byName);
	// An object made by name is asked for the interface instead of being cast, and the reference
	// gained that way is released at the end.
	void* face = nullptr;
	ASSERT_EQ(byName->queryInterface(IRational::iid, &face), ResultOk);
	static_cast<IRational*>(face)->set(5, 7);
	EXPECT_EQ(static_cast<IRational*>(face)->getDenominator(), 7);
	static_cast<IRational*>(face)->release();
}
