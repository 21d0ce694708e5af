#include "ValueTestSupport.h"

#include "archive/FNewArchive.h"
#include "files/FMemoryStream.h"
#include "gui/values/FloatValue.h"
#include "gui/values/RationalValue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <random>
#include <string>
#include <utility>
#include <vector>

using namespace Quillmark;
using namespace Quillmark::Testing;
using namespace Quillmark::Binding;

namespace {

std::string textOf(Value& value)
{
	String text;
	value.toString(text);
	text.toMultiByte(kCP_UTF8);
	return text.text8();
}

// Maps 0..1 onto 20..20000.
class RangeTransform : public FObject, public IValueTransform
{
public:
	tresult queryInterface(const FUID& iid, void** obj) override { return FObject::queryInterface(iid, obj); }
	uint32 addRef() override { return FObject::addRef(); }
	uint32 release() override { return FObject::release(); }
	float normalizedOf(float plain) override { return (plain - 20.f) / 19980.f; }
	float plainOf(float normalized) override { return 20.f + normalized * 19980.f; }
};

} // namespace

TEST(FloatValue, TextWithPrecision)
{
	struct Case
	{
		float value;
		int32 precision;
		const char* expected;
	};
	const Case cases[] = {{0.f, 4, "0.0000"},     {0.5f, 4, "0.5000"}, {0.26f, 1, "0.3"}, {3.f, -1, "3."},
	                      {1.5f, -1, "1.5"},       {1.25f, -1, "1.25"}, {-0.00004f, 4, "0.0000"},
	                      {-0.5f, 0, "-0"},         {-2.f, 2, "-2.00"}};
	for(const Case& c : cases)
	{
		FloatValue value(-10.f, 10.f);
		value.setPrecision(c.precision);
		value.setFloat(c.value);
		EXPECT_EQ(textOf(value), c.expected) << c.value << " " << c.precision;
	}
}

TEST(FloatValue, TextOperators)
{
	struct Case
	{
		const char16* text;
		float before;
		float after;
	};
	const Case cases[] = {{u"2*", 3.f, 6.f},   {u"0.5+", 3.f, 3.5f}, {u"10", 3.f, 10.f}, {u"1,5", 3.f, 1.5f},
	                      {u"1-", 3.f, 2.f},    {u"4/", 3.f, 0.75f},  {u"0/", 3.f, 3.f},  {u"abc", 3.f, 3.f},
	                      {u"x 7", 3.f, 7.f},   {u"1,000,5", 3.f, 1.f}, {u"nan", 3.f, 3.f}, {u"99", 3.f, 50.f}};
	for(const Case& c : cases)
	{
		FloatValue value(-50.f, 50.f);
		RecordingListener listener;
		value.setListener(&listener, 0, false);
		value.setFloat(c.before);
		value.fromString(c.text);
		EXPECT_FLOAT_EQ(value.getFloat(), c.after) << ConstString(c.text).text8();
	}
}

TEST(FloatValue, StepsFollowThePrecision)
{
	FloatValue value;
	EXPECT_FLOAT_EQ(value.getStep(), 0.0001f);
	value.setPrecision(2);
	EXPECT_FLOAT_EQ(value.getStep(), 0.01f);
	value.setPrecision(0);
	EXPECT_EQ(value.getStep(), 1.f);
	value.setStep(0.25f);
	EXPECT_EQ(value.getStep(), 0.25f);

	RecordingListener listener;
	value.setListener(&listener, 0, false);
	value.setFloat(1.f);
	value.increment();
	EXPECT_EQ(value.getFloat(), 1.f);
	EXPECT_EQ(listener.commits, 1);
	value.stepBy(-2);
	EXPECT_EQ(value.getFloat(), 0.5f);
}

TEST(FloatValue, ConstrainWrapsLikeTheIntegerRule)
{
	FloatValue percent(0.f, 100.f);
	percent.setStep(1.f);
	percent.setWrapping(true);
	EXPECT_EQ(percent.constrainFloat(101.f), 0.f);
	EXPECT_EQ(percent.constrainFloat(-1.f), 100.f);
	FloatValue unit(0.f, 1.f);
	unit.setStep(1.f);
	unit.setWrapping(true);
	EXPECT_EQ(unit.constrainFloat(1.25f), 0.f) << "less than a whole step past the end comes in at the other";
	EXPECT_EQ(unit.constrainFloat(-0.25f), 1.f);
	EXPECT_EQ(unit.constrainFloat(2.5f), 0.5f);
	unit.setWrapping(false);
	EXPECT_EQ(unit.constrainFloat(1.25f), 1.f);
}

// Stepping a wrapping value round its ends never leaves the range.
TEST(FloatValue, AWrappedValueLiesInItsRange)
{
	FloatValue value(0.f, 1.f);
	value.setWrapping(true);
	value.setStep(0.25f);
	value.setFloat(0.9f);
	std::vector<float> up;
	for(int32 i = 0; i < 4; i++)
	{
		value.increment();
		up.push_back(value.getFloat());
	}
	EXPECT_EQ(up, (std::vector<float>{0.f, 0.25f, 0.5f, 0.75f}));
	value.setFloat(0.1f);
	value.decrement();
	EXPECT_EQ(value.getFloat(), 1.f);
	value.stepBy(-7);
	EXPECT_GE(value.getFloat(), 0.f);
	EXPECT_LE(value.getFloat(), 1.f);
}

namespace {

float afterSingleSteps(FloatValue& value, int64 steps)
{
	for(int64 i = 0; i < (steps < 0 ? -steps : steps); i++)
		steps < 0 ? value.decrement() : value.increment();
	return value.getFloat();
}

} // namespace

// A turn of a wrapping float is as many of its steps as its range has values, whatever the step;
// several steps end where as many single steps end, on every float class: ranges of 2, 3 and 360
// values and of 1,001 values of a step without an exact binary form, from either end, the middle
// and off the grid, for n of 0, ±1, ±turn, ±(turn + 1) and the int32 limits.
TEST(FloatValue, SeveralStepsEqualAsManySingleSteps)
{
	struct Range
	{
		const char* name;
		float minimum;
		float maximum;
		float step;
		int64 values;
		bool exact; // every point of the grid is a float, so the turn is exact
	};
	const Range ranges[] = {
	    {"0..1 step 1", 0, 1, 1, 2, true},          {"0..2 step 1", 0, 2, 1, 3, true},
	    {"0..359 step 1", 0, 359, 1, 360, true},    {"-1..-0.5 step 0.25", -1, -0.5f, 0.25f, 3, true},
	    {"0..15 step 5", 0, 15, 5, 4, true},        {"0..1 step 0.001", 0, 1, 0.001f, 1001, false},
	};
	auto make = [](int32 kind, const Range& range) -> IPtr<FloatValue> {
		FloatValue* made = kind == 0   ? new FloatValue(range.minimum, range.maximum)
		                   : kind == 1 ? new FloatDefValue(range.minimum, range.maximum, range.minimum)
		                               : new FloatTransformValue;
		if(kind == 2)
		{
			made->setFloatMax(range.maximum);
			made->setFloatMin(range.minimum);
		}
		made->setStep(range.step);
		return owned(made);
	};
	for(const Range& range : ranges)
		for(int32 kind : {0, 1, 2})
			for(bool wrapping : {true, false})
				for(float start : {range.minimum, range.maximum, range.minimum + range.step, range.minimum + range.step * 0.375f})
				{
					const int64 turn = range.values;
					const bool onGrid = range.exact && start != range.minimum + range.step * 0.375f;
					for(int64 n : {int64(0), int64(1), int64(-1), turn, -turn, turn + 1, -(turn + 1), int64(INT32_MAX), int64(INT32_MIN)})
					{
						SCOPED_TRACE(std::string(range.name) + " class " + std::to_string(kind) + (wrapping ? " wrapping" : " held") +
						             " from " + std::to_string(start) + " by " + std::to_string(n));
						IPtr<FloatValue> several = make(kind, range);
						several->setWrapping(wrapping);
						several->setFloat(start);
						several->stepBy(int32(n));
						const float result = several->getFloat();
						EXPECT_TRUE(result >= range.minimum && result <= range.maximum) << result;
						if(n >= -4000 && n <= 4000)
						{
							IPtr<FloatValue> singles = make(kind, range);
							singles->setWrapping(wrapping);
							singles->setFloat(start);
							EXPECT_EQ(result, afterSingleSteps(*singles, n));
						}
						if(!onGrid)
							continue;
						// The literal reading: a whole number of turns on, or held at the end.
						const int64 index = int64((double(start) - range.minimum) / range.step);
						int64 target = index + n;
						if(wrapping)
							target = ((index + n % turn) % turn + turn) % turn;
						else
							target = std::clamp<int64>(target, 0, turn - 1);
						EXPECT_EQ(result, float(range.minimum + double(target) * range.step));
					}
				}
}

// Typed or set values come round by whole turns and always land in the range.
TEST(FloatValue, SetValuesComeRoundByWholeTurns)
{
	FloatValue degrees(0.f, 359.f);
	degrees.setStep(1.f);
	degrees.setWrapping(true);
	const std::pair<float, float> cases[] = {{-720.f, 0.f}, {360.f, 0.f}, {-1.f, 359.f}, {719.f, 359.f}, {725.5f, 5.5f}};
	for(const auto& [typed, expected] : cases)
		EXPECT_EQ(degrees.constrainFloat(typed), expected) << typed;
	FloatValue fives(0.f, 15.f);
	fives.setStep(5.f);
	fives.setWrapping(true);
	EXPECT_EQ(fives.constrainFloat(20.f), 0.f);
	EXPECT_EQ(fives.constrainFloat(-5.f), 15.f);
	for(float typed = -100.f; typed <= 100.f; typed += 0.37f)
	{
		const float fitted = fives.constrainFloat(typed);
		EXPECT_TRUE(fitted >= 0.f && fitted <= 15.f) << typed << " gave " << fitted;
	}
}

namespace {

// Wrapping ranges whose step divides the span, most of them decimal steps without an exact
// binary form; the finest takes a million steps a turn.
struct DecimalGrid
{
	const char* name;
	float minimum;
	float maximum;
	float step;
	int64 steps; // a turn is one more value
};

const DecimalGrid kDecimalGrids[] = {
    {"0..1 step 0.1", 0, 1, 0.1f, 10},
    {"0..10 step 0.1", 0, 10, 0.1f, 100},
    {"-1..1 step 0.1", -1, 1, 0.1f, 20},
    {"0..360 step 0.1", 0, 360, 0.1f, 3600},
    {"0..1 step 0.05", 0, 1, 0.05f, 20},
    {"0..1000 step 0.001", 0, 1000, 0.001f, 1000000},
    {"0..100 step 0.01", 0, 100, 0.01f, 10000},
    {"-12..12 step 0.2", -12, 12, 0.2f, 120},
    {"0.5..2.5 step 0.02", 0.5f, 2.5f, 0.02f, 100},
    {"-180..180 step 0.5", -180, 180, 0.5f, 720},
    {"0..1 step 0.25", 0, 1, 0.25f, 4},
    {"0..359 step 1", 0, 359, 1, 359},
};

IPtr<FloatValue> wrappingOn(const DecimalGrid& grid)
{
	IPtr<FloatValue> value = owned(new FloatValue(grid.minimum, grid.maximum));
	value->setStep(grid.step);
	value->setWrapping(true);
	return value;
}

// Within two float spacings of the grid's point at the range's largest magnitude.
bool nearThePoint(float value, const DecimalGrid& grid, int64 k)
{
	const float largest = std::max(std::abs(grid.minimum), std::abs(grid.maximum));
	const double spacing = double(std::nextafter(largest, INFINITY)) - largest;
	return std::abs(double(value) - (double(grid.minimum) + double(k) * double(grid.step))) <= 2 * spacing;
}

} // namespace

// One turn up from the minimum meets every point of the grid once, in order, the maximum itself
// at the end, and the next step is the minimum itself; one turn down meets the same values back.
// Several steps end where as many single steps do.
TEST(FloatValue, AWrappingDecimalStepMeetsEveryPointOfItsGridOnceATurn)
{
	for(const DecimalGrid& grid : kDecimalGrids)
	{
		SCOPED_TRACE(grid.name);
		IPtr<FloatValue> value = wrappingOn(grid);
		std::vector<float> met{value->getFloat()};
		int64 offGrid = 0;
		for(int64 k = 1; k <= grid.steps; k++)
		{
			value->increment();
			met.push_back(value->getFloat());
			if(!(met[size_t(k)] > met[size_t(k - 1)]) || !nearThePoint(met[size_t(k)], grid, k))
				offGrid++;
		}
		EXPECT_EQ(offGrid, 0) << "steps that did not meet the next point of the grid";
		EXPECT_EQ(met.front(), grid.minimum);
		EXPECT_EQ(met.back(), grid.maximum);
		value->increment();
		EXPECT_EQ(value->getFloat(), grid.minimum) << "one step past the maximum";
		value->decrement();
		EXPECT_EQ(value->getFloat(), grid.maximum) << "one step below the minimum";
		int64 otherWay = 0;
		for(int64 k = grid.steps - 1; k >= 0; k--)
		{
			value->decrement();
			otherWay += value->getFloat() != met[size_t(k)];
		}
		EXPECT_EQ(otherWay, 0) << "steps down that met another value than the steps up";
		EXPECT_EQ(value->getFloat(), grid.minimum);

		const int64 turn = grid.steps + 1;
		auto metAfter = [&](int64 from, int64 n) { return met[size_t(((from + n) % turn + turn) % turn)]; };
		for(int64 from : {int64(0), int64(1), grid.steps / 2, grid.steps})
			for(int64 n : {int64(1), int64(-1), grid.steps, -grid.steps, turn, -turn, 3 * turn + 2, int64(INT32_MAX), int64(INT32_MIN)})
			{
				value->setFloat(met[size_t(from)]);
				value->stepBy(int32(n));
				EXPECT_EQ(value->getFloat(), metAfter(from, n)) << "from point " << from << " by " << n;
			}
	}
}

// Off its grid a wrapping value of a decimal step takes the sums of its step, drifting by the
// float's roundings until a sum lands on a point and the value goes on along the grid: several
// steps end where as many single steps end, wherever that happens.
TEST(FloatValue, OffItsGridAWrappingDecimalStepTakesSeveralStepsAsSingleOnes)
{
	for(const DecimalGrid& grid : kDecimalGrids)
		for(float offset : {0.37f, 0.5f})
			for(bool up : {true, false})
				for(int64 n : {grid.steps + 2, int64(5003)})
				{
					// Past a turn, where a turn is short enough to count out.
					if(n > 20000)
						continue;
					SCOPED_TRACE(std::string(grid.name) + " off by " + std::to_string(offset) + (up ? " up " : " down ") + std::to_string(n));
					const float start = float(grid.minimum + (double(grid.steps / 3) + offset) * grid.step);
					IPtr<FloatValue> several = wrappingOn(grid);
					several->setFloat(start);
					several->stepBy(int32(up ? n : -n));
					IPtr<FloatValue> singles = wrappingOn(grid);
					singles->setFloat(start);
					EXPECT_EQ(several->getFloat(), afterSingleSteps(*singles, up ? n : -n));
				}
}

namespace {

// Where n single steps take a value that `make` makes: its single steps until a state comes
// back (Brent's search), then only the rest of n past whole periods.
float afterSingleStepsByPeriod(const std::function<IPtr<FloatValue>()>& make, int64 n)
{
	const bool up = n > 0;
	const int64 count = n < 0 ? -n : n;
	auto step = [&](FloatValue& value) { up ? value.increment() : value.decrement(); };
	IPtr<FloatValue> hare = make();
	float tortoise = hare->getFloat();
	step(*hare);
	int64 power = 1;
	int64 period = 1;
	while(hare->getFloat() != tortoise)
	{
		if(power == period)
		{
			tortoise = hare->getFloat();
			power *= 2;
			period = 0;
		}
		step(*hare);
		period++;
	}
	IPtr<FloatValue> first = make();
	IPtr<FloatValue> ahead = make();
	for(int64 i = 0; i < period; i++)
		step(*ahead);
	int64 start = 0;
	for(; first->getFloat() != ahead->getFloat() && start < count; start++)
	{
		step(*first);
		step(*ahead);
	}
	for(int64 i = start < count ? (count - start) % period : 0; i > 0; i--)
		step(*first);
	return first->getFloat();
}

} // namespace

// Off its grid a wrapping value of a decimal step that neither divides the span nor has an exact
// binary form drifts by a rounding a turn and may take tens of thousands of turns to land on the
// grid: stepBy of the int32 limits ends where as many single steps end.
TEST(FloatValue, OffItsGridAWrappingDecimalStepTakesTheInt32LimitsAsSingleSteps)
{
	const struct
	{
		const char* what;
		float minimum;
		float maximum;
		float step;
		float offset; // of a step, from the minimum
		int32 n;
	} cases[] = {
	    {"0..2 step 0.3 down", 0, 2, 0.3f, 0.625f, INT32_MIN},
	    {"0..2 step 0.3 up", 0, 2, 0.3f, 0.05f, INT32_MAX},
	    {"-1..1 step 0.3 down", -1, 1, 0.3f, 0.77f, INT32_MIN},
	};
	for(const auto& c : cases)
	{
		SCOPED_TRACE(c.what);
		auto make = [&] {
			IPtr<FloatValue> made = owned(new FloatValue(c.minimum, c.maximum));
			made->setStep(c.step);
			made->setWrapping(true);
			made->setFloat(c.minimum + c.offset * c.step);
			return made;
		};
		IPtr<FloatValue> value = make();
		value->stepBy(c.n);
		EXPECT_EQ(value->getFloat(), afterSingleStepsByPeriod(make, c.n));
	}
}

// A wrapping value of a decimal step from anywhere in its range, on its grid or off it, up or
// down by up to a hundred thousand steps: stepBy ends where as many single steps end, the step
// that lands a sum on the grid as the last one included (-1..37 step 0.011 from 12.9038343 lands
// with its 2,185th step, a rounding off the point it stands for).
TEST(FloatValue, SeveralStepsOfAWrappingDecimalStepEndWhereSingleStepsEnd)
{
	struct Case
	{
		float minimum;
		float maximum;
		float step;
		float start;
		int32 n;
	};
	std::vector<Case> cases = {{-1, 37, 0.011f, 12.9038343f, 2185}};
	std::mt19937 random(7);
	auto pick = [&](double low, double high) { return std::uniform_real_distribution<double>(low, high)(random); };
	const float steps[] = {0.3f, 0.7f, 0.03f, 0.13f, 0.001f, 0.1f, 0.01f, 0.37f, 1.3f, 0.05f, 0.011f, 2.9f};
	for(int32 round = 0; round < 120; round++)
	{
		const float step = steps[random() % std::size(steps)];
		const float minimum = float(std::floor(pick(-30, 30)) * (random() % 3 == 0 ? 0.5 : 1));
		const float maximum = minimum + float(std::floor(pick(1, 40)) * (random() % 2 ? 1 : 0.37));
		const float start = float(pick(minimum, maximum));
		const int32 n = int32(std::floor(std::pow(10.0, pick(2, 5))));
		cases.push_back({minimum, maximum, step, start, random() % 2 ? n : -n});
	}
	int32 differing = 0;
	for(const Case& c : cases)
	{
		auto make = [&] {
			IPtr<FloatValue> made = owned(new FloatValue(c.minimum, c.maximum));
			made->setStep(c.step);
			made->setWrapping(true);
			made->setFloat(c.start);
			return made;
		};
		IPtr<FloatValue> several = make();
		several->stepBy(c.n);
		IPtr<FloatValue> singles = make();
		const float expected = afterSingleSteps(*singles, c.n);
		if(several->getFloat() != expected && differing++ < 10)
			ADD_FAILURE() << c.minimum << ".." << c.maximum << " step " << c.step << " from " << c.start << " by " << c.n
			              << ": " << several->getFloat() << ", not " << expected;
	}
	EXPECT_EQ(differing, 0);
}

// A typed value whole turns from a point of the grid is that point, the ends included: -1.1 on
// 0..1 step 0.1 is eleven steps below 0, so 0.
TEST(FloatValue, TypedValuesWholeTurnsAwayAreTheirPointOfTheGrid)
{
	for(const DecimalGrid& grid : kDecimalGrids)
	{
		SCOPED_TRACE(grid.name);
		const double turn = double(grid.steps + 1) * grid.step;
		for(int64 k : {int64(0), int64(1), grid.steps / 2, grid.steps - 1, grid.steps})
		{
			IPtr<FloatValue> value = wrappingOn(grid);
			value->stepBy(int32(k));
			const float point = value->getFloat();
			EXPECT_TRUE(nearThePoint(point, grid, k)) << k;
			for(int32 turns : {-2, -1, 1, 2})
			{
				String text;
				text.printf("%.6f", double(grid.minimum) + double(k) * grid.step + turns * turn);
				text.toWideString(kCP_UTF8);
				value->setFloat(grid.minimum == point ? grid.maximum : grid.minimum);
				value->fromString(text.text16());
				EXPECT_EQ(value->getFloat(), point) << "point " << k << " typed as " << textOf(*value) << " from " << text.text8();
			}
		}
	}
}

TEST(FloatValue, RaisingTheMinimumMovesValueAndMaximumOnce)
{
	FloatValue value(0.f, 1.f);
	RecordingDependent control;
	value.setImmediateUpdate(true);
	value.setFloat(0.5f);
	value.addDependent(&control);
	value.setFloatMin(5.f);
	EXPECT_EQ(value.getFloatMin(), 5.f);
	EXPECT_EQ(value.getFloatMax(), 5.f);
	EXPECT_EQ(value.getFloat(), 5.f);
	EXPECT_EQ(control.count(1), 1);
	value.removeDependent(&control);
}

TEST(FloatValue, CopiesFromFloatAndRationalValues)
{
	FloatValue value(-10.f, 10.f);
	FloatValue source(-10.f, 10.f);
	source.setFloat(2.5f);
	value.copyValueFrom(&source);
	EXPECT_EQ(value.getFloat(), 2.5f);
	RationalValue rational;
	rational.setRational(7, 2);
	value.copyValueFrom(&rational);
	EXPECT_EQ(value.getFloat(), 3.f);  // integer division
	value.copyValueFrom(nullptr);
	EXPECT_EQ(value.getFloat(), 3.f);
}

TEST(FloatDefValue, ResetAndAttributesOfTheDefault)
{
	FloatDefValue value(0.f, 10.f, 4.f);
	RecordingListener listener;
	value.setListener(&listener, 0, false);
	value.resetToDefault();
	EXPECT_EQ(value.getFloat(), 4.f);
	EXPECT_EQ(listener.commits, 1);
	value.resetToDefault();  // already there: nothing
	EXPECT_EQ(listener.commits, 1);
	int32 whole = 0;
	value.setFloatDefault(2.75f);
	EXPECT_TRUE(value.getDefault(whole));
	EXPECT_EQ(whole, 2);
	EXPECT_STREQ(value.getMetaClass()->className, "UFloatDefValue");

	CmObject* copy = value.clone();
	float stored = 0;
	EXPECT_TRUE(static_cast<FloatDefValue*>(copy)->getDefaultFloat(stored));
	EXPECT_EQ(stored, 2.75f);
	EXPECT_EQ(static_cast<FloatDefValue*>(copy)->getFloat(), 4.f);
	copy->release();
}

TEST(FloatTransformValue, TakesItsRangeFromTheTransform)
{
	IPtr<RangeTransform> transform = owned(new RangeTransform);
	FloatTransformValue value;
	value.setTransform(transform);
	EXPECT_EQ(value.getFloatMin(), 20.f);
	EXPECT_EQ(value.getFloatMax(), 20000.f);
	value.setNormalized(1.f);
	EXPECT_EQ(value.getFloat(), 20000.f);
	EXPECT_FLOAT_EQ(value.getNormalized(), 1.f);
	CmObject* copy = value.clone();
	EXPECT_EQ(static_cast<FloatTransformValue*>(copy)->getTransform(), transform.get());
	EXPECT_EQ(static_cast<FloatTransformValue*>(copy)->getFloatMax(), 20000.f);
	copy->release();
}

TEST(FloatValue, ArchiveRoundTripCommits)
{
	FMemoryStream stream;
	{
		FNewArchive archive(&stream, true);
		IPtr<FloatValue> value = owned(new FloatValue(0.f, 1.f));
		value->setFloat(0.3f);
		ASSERT_TRUE(archive.writeObject(value));
	}
	stream.seek(0, 0);
	FNewArchive archive(&stream, false);
	IPtr<CmObject> read = owned(archive.readObject("Binding::FloatValue"));
	ASSERT_TRUE(read);
	EXPECT_EQ(static_cast<FloatValue*>(read.get())->getFloat(), 0.3f);
}
