#include "base/values/IntValue.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Quillmark;
using Binding::IntDefValue;
using Binding::IntValue;

namespace {

struct Range
{
	const char* name;
	int32 minimum;
	int32 maximum;
};

// Two, three and 360 values, two values at either int32 limit, and the full int32 range.
const Range kRanges[] = {
    {"0..1", 0, 1},
    {"0..2", 0, 2},
    {"0..359", 0, 359},
    {"-180..179", -180, 179},
    {"bottom pair", INT32_MIN, INT32_MIN + 1},
    {"top pair", INT32_MAX - 1, INT32_MAX},
    {"full int32", INT32_MIN, INT32_MAX},
};

int64 turnOf(const Range& range)
{
	return int64(range.maximum) - range.minimum + 1;
}

// The literal reading: a turn is every value of the range; held values stop at the ends.
int32 expected(const Range& range, bool wrapping, int64 at, int64 steps)
{
	if(wrapping)
	{
		const int64 turn = turnOf(range);
		int64 offset = ((at - range.minimum) % turn + steps % turn) % turn;
		if(offset < 0)
			offset += turn;
		return int32(range.minimum + offset);
	}
	const int64 target = at + steps;
	return int32(target < range.minimum ? range.minimum : target > range.maximum ? range.maximum : target);
}

int32 afterSingleSteps(IntValue& value, int64 steps)
{
	for(int64 i = 0; i < (steps < 0 ? -steps : steps); i++)
		steps < 0 ? value.decrement() : value.increment();
	return value.getValue();
}

std::vector<int32> startsOf(const Range& range)
{
	return {range.minimum, range.maximum, int32((int64(range.minimum) + range.maximum) / 2)};
}

} // namespace

// Several steps at once end where as many single steps end, and both where the turn says: every
// range, wrapping or held, from either end and the middle, for n of 0, ±1, ±turn, ±(turn + 1)
// and the int32 limits.
TEST(IntValueStepping, SeveralStepsEqualAsManySingleSteps)
{
	for(const Range& range : kRanges)
		for(bool wrapping : {true, false})
			for(int32 start : startsOf(range))
			{
				const int64 turn = turnOf(range);
				std::vector<int64> counts = {0, 1, -1, turn, -turn, turn + 1, -(turn + 1), INT32_MAX, INT32_MIN};
				for(int64 n : counts)
				{
					const std::string what = std::string(range.name) + (wrapping ? " wrapping" : " held") + " from " +
					                         std::to_string(start) + " by " + std::to_string(n);
					const int32 literal = expected(range, wrapping, start, n);
					if(n >= INT32_MIN && n <= INT32_MAX)
					{
						IntDefValue several(range.minimum, range.maximum, range.minimum);
						several.setWrapping(wrapping);
						several.setValue(start);
						several.stepBy(int32(n));
						EXPECT_EQ(several.getValue(), literal) << what << " (stepBy)";
					}
					// Single steps are the reference wherever they can be counted out.
					if(n >= -4000 && n <= 4000)
					{
						IntValue singles(range.minimum, range.maximum);
						singles.setWrapping(wrapping);
						singles.setValue(start);
						EXPECT_EQ(afterSingleSteps(singles, n), literal) << what << " (single steps)";
					}
				}
			}
}

// One step past an end of a wrapping value is the other end, at the int32 limits too.
TEST(IntValueStepping, OneStepPastAnEndIsTheOtherEnd)
{
	for(const Range& range : kRanges)
	{
		IntValue value(range.minimum, range.maximum);
		value.setWrapping(true);
		value.setValue(range.maximum);
		value.increment();
		EXPECT_EQ(value.getValue(), range.minimum) << range.name;
		value.decrement();
		EXPECT_EQ(value.getValue(), range.maximum) << range.name;
	}
}

// A typed or set value comes back by whole turns into the range; held, it is clamped.
TEST(IntValueStepping, SetValuesComeRoundByWholeTurns)
{
	const int64 probes[] = {-720, -361, -360, -1, 0, 1, 2, 3, 359, 360, 719, 720, INT32_MIN, INT32_MIN + 1, INT32_MAX - 1, INT32_MAX};
	for(const Range& range : kRanges)
		for(bool wrapping : {true, false})
			for(int64 probe : probes)
			{
				IntValue value(range.minimum, range.maximum);
				value.setWrapping(wrapping);
				value.setValue(int32(probe));
				const int32 literal = expected(range, wrapping, probe, 0);
				EXPECT_EQ(value.getValue(), literal) << range.name << (wrapping ? " wrapping " : " held ") << probe;
				EXPECT_EQ(value.constrain(int32(probe)), literal);
			}
}

TEST(IntValueStepping, FitIntoRangeTakesAnyInt64)
{
	EXPECT_EQ(Binding::fitIntoRange(INT64_MIN, INT32_MIN, INT32_MAX, true), 0);
	EXPECT_EQ(Binding::fitIntoRange(INT64_MAX, INT32_MIN, INT32_MAX, true), -1);
	EXPECT_EQ(Binding::fitIntoRange(INT64_MAX, 0, 359, true), int32(INT64_MAX % 360));
	EXPECT_EQ(Binding::fitIntoRange(INT64_MIN, 5, 9, false), 5);
	EXPECT_EQ(Binding::fitIntoRange(12, 5, 5, true), 5);
}
