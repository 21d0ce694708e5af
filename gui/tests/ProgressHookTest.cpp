/*
 * Checks the object through which a long operation reports its progress: the hook passes positions
 * and texts on to values attached to it and reads an abort byte owned by the caller. Producers may
 * nest their begin and end brackets and share one divisor, which brings 64-bit totals into the
 * 32-bit range of the target. The last test covers the value type that calls a process-wide
 * callback whenever it is set, which must be removed again after use.
 */
#include "base/values/StringValue.h"
#include "core/ProgressHook.h"

#include <gtest/gtest.h>

using namespace Quillmark;

TEST(ProgressHook, StartsInactiveWithoutTargetAndDivisorOne)
{
	// Created on the heap because the test ends by giving up the single reference, and release()
	// then returns 0.
	ProgressHook* hook = new ProgressHook;
	EXPECT_EQ(hook->referenceCount(), 1);
	EXPECT_EQ(hook->getNesting(), 0);
	EXPECT_FALSE(hook->isActive());
	EXPECT_FALSE(hook->isAborted());
	EXPECT_EQ(hook->getProgress(), 0);
	EXPECT_FALSE(hook->isIndeterminate());
	EXPECT_EQ(hook->getDivisor(), 1);
	// Without values everything is ignored.
	hook->setMinimum(3);
	hook->setMaximum(9);
	hook->setProgress(5);
	hook->advance(1);
	hook->setInfoText(u"ignored");
	EXPECT_EQ(hook->getProgress(), 0);
	// The hook keeps this state itself, so it works without a target, unlike the position.
	hook->setIndeterminate(true);
	EXPECT_TRUE(hook->isIndeterminate());
	EXPECT_EQ(hook->release(), 0);
}

TEST(ProgressHook, NestedBracketsStayActiveUntilTheLastEnd)
{
	ProgressHook hook;
	hook.begin();
	hook.begin();
	hook.end();
	EXPECT_TRUE(hook.isActive());
	hook.end();
	EXPECT_FALSE(hook.isActive());
}

TEST(ProgressHook, ReadsTheCallersAbortByte)
{
	// The hook keeps the address of the byte, so a later write by the caller shows at the next
	// isAborted() without another call. The byte must stay valid until the flag is replaced or set
	// to null.
	ProgressHook hook;
	char8 abort = 0;
	hook.setAbortFlag(&abort);
	EXPECT_EQ(hook.getAbortFlag(), &abort);
	EXPECT_FALSE(hook.isAborted());
	abort = 1;
	EXPECT_TRUE(hook.isAborted());
	EXPECT_EQ(abort, 1);  // read, never cleared
	hook.setAbortFlag(nullptr);
	EXPECT_FALSE(hook.isAborted());
}

TEST(ProgressHook, AdvanceIsConstrainedByTheTarget)
{
	ProgressHook hook;
	Binding::IntValue target(0, 10);
	hook.setTarget(&target);
	// 9 + 5 would be 14, and the target holds it at its maximum of 10. Lowering the maximum to 4
	// then pulls the stored position down as well.
	hook.setProgress(9);
	hook.advance(5);
	EXPECT_EQ(hook.getProgress(), 10);
	hook.setMaximum(4);
	EXPECT_EQ(target.getMax(), 4);
	EXPECT_EQ(hook.getProgress(), 4);

	Binding::StringValue info;
	hook.setInfoValue(&info);
	hook.setInfoText(u"Copying");
	EXPECT_EQ(info.getText().compare(ConstString(u"Copying")), 0);
}

TEST(ProgressHook, DivisorBringsLargeTotalsIntoRange)
{
	struct Case
	{
		int64 total;
		int32 divisor;
		int32 maximum;
	};
	// The divisor grows by powers of ten until the total fits an int32. 2147483648 is one too
	// many, so it is divided by 10 and cut to 214748364. It stops at 1000000000, the largest power
	// of ten in an int32, and INT64_MAX divided by that is still about 9.2 billion, so the maximum
	// is capped.
	const Case cases[] = {{5000000000LL, 10, 500000000},
	                      {2147483647LL, 1, 2147483647},
	                      {2147483648LL, 10, 214748364},
	                      {0, 1, 0},
	                      {INT64_MAX, 1000000000, 2147483647}};
	for(const Case& c : cases)
	{
		ProgressHook hook;
		Binding::IntValue target(0, 1);
		hook.setTarget(&target);
		hook.prepareForTotal(c.total);
		EXPECT_EQ(hook.getDivisor(), c.divisor) << c.total;
		EXPECT_EQ(target.getMin(), 0);
		EXPECT_EQ(target.getMax(), c.maximum) << c.total;
	}
}

TEST(ProgressHook, NestedProducersShareTheDivisor)
{
	ProgressHook hook;
	Binding::IntValue target(0, 1);
	hook.setTarget(&target);
	// The outer producer knows the whole total ...
	hook.begin();
	hook.prepareForTotal(5000000000LL);
	// ... an inner one reports raw byte counts, scaled by what it reads from the hook.
	hook.begin();
	// Exceeds an int32, so the division has to happen in 64 bits before the cast: 3000000000 / 10
	// = 300000000.
	int64 copied = 3000000000LL;
	hook.setProgress(static_cast<int32>(copied / hook.getDivisor()));
	hook.end();
	// Ending the inner bracket leaves position and maximum as they were, so the outer producer can
	// go on in the same scale.
	EXPECT_EQ(hook.getProgress(), 300000000);
	EXPECT_EQ(target.getMax(), 500000000);
	hook.end();
}

namespace {

// A global counter, because the callback is a plain function without an argument to carry state.
int gIdleCalls = 0;
void countIdle()
{
	gIdleCalls++;
}

} // namespace

TEST(ProgressIntValue, CallsTheIdleCallbackOnEverySet)
{
	ProgressIntValue* value = ProgressIntValue::create();
	EXPECT_EQ(value->getMin(), 0);
	EXPECT_EQ(value->getMax(), 1);
	EXPECT_EQ(value->getValue(), 0);
	EXPECT_TRUE(value->isTypeOf("ProgressIntValue", false));
	EXPECT_TRUE(value->isTypeOf("Binding::IntValue", true));

	gIdleCalls = 0;
	value->setValue(0);  // unchanged, still called
	EXPECT_EQ(gIdleCalls, 0);
	setProgressIdleCallback(&countIdle);
	// Setting the value it already has still calls the callback, so an operation that reports no
	// advance keeps the idle work going.
	value->setValue(0);
	EXPECT_EQ(gIdleCalls, 1);
	value->setValue(1);
	EXPECT_EQ(gIdleCalls, 2);

	CmObject* copy = value->clone();
	EXPECT_TRUE(copy->isTypeOf("ProgressIntValue", false));
	EXPECT_EQ(static_cast<ProgressIntValue*>(copy)->getValue(), 1);
	copy->release();

	// The callback is shared by all such values and would outlast this test, so it is taken out
	// here.
	setProgressIdleCallback(nullptr);
	value->setValue(0);
	EXPECT_EQ(gIdleCalls, 2);
	value->release();
}
