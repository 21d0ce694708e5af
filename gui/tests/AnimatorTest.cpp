// Animations on a test clock: values, curves, durations, settling, stopping and owners that end
// while they are animated. Nothing waits for real time: the test moves the clock and ticks.

#include "ValueTestSupport.h"

#include "base/values/IntValue.h"
#include "gui/UAnimator.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Quillmark;
using namespace Quillmark::Testing;

namespace {

// Records what an animation delivers. The reference calls of the interface go to FObject, so
// references taken through either base share one counter and getRefCount() shows whether the
// animator still holds the target.
class AnimatorTestTarget : public FObject, public IValueAnimationTarget
{
public:
	tresult queryInterface(const FUID& iid, void** obj) override
	{
		SW_QUERY_INTERFACE(iid, obj, IValueAnimationTarget)
		return FObject::queryInterface(iid, obj);
	}
	uint32 addRef() override { return FObject::addRef(); }
	uint32 release() override { return FObject::release(); }
	void setAnimatedValue(int32 index, double value) override
	{
		indexes.push_back(index);
		values.push_back(value);
	}

	// Both lists grow together: indexes[i] belongs to values[i]. Two animations on one target mix
	// their steps here.
	std::vector<int32> indexes;
	std::vector<double> values;
};

// An owner that, like a view, reports its end to those that watch it.
class AnimatorTestOwner : public FObject
{
public:
	~AnimatorTestOwner() override { changed(kDestroyed); }
};

// Installs a clock the test moves, and takes it away (with every animation left) at the end.
class AnimatorTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		UpdateHandler::instance(true);
		// The clock reads a member of this fixture, so it has to be taken away in TearDown()
		// before the fixture ends.
		UAnimator::setClock([this] { return time; });
	}
	void TearDown() override
	{
		// The animator is shared by all tests. An animation left under another owner, or a timer
		// still armed, fails the checks here instead of disturbing the next test.
		UAnimator::stopAnimationsOf(&owner);
		UAnimator::setClock(nullptr);
		EXPECT_EQ(UAnimator::instance()->countRunning(), 0);
		EXPECT_FALSE(UAnimator::instance()->isTimerArmed());
	}
	// Moves the clock to the time and ticks.
	void tickAt(uint64 milliseconds)
	{
		// The clock has to move first, because tick() works out each animation's progress from it.
		time = milliseconds;
		UAnimator::instance()->tick();
	}
	// Ticks every 16 ms until the time.
	void runUntil(uint64 milliseconds)
	{
		// The last tick lands exactly on the wanted time, also when the span is no multiple of the
		// interval: 200 ms from 1000 gives ticks at 1016 to 1192 and then one at 1200. The strict
		// comparison avoids ticking twice at the end.
		while(time + UAnimator::kTickMilliseconds < milliseconds)
			tickAt(time + UAnimator::kTickMilliseconds);
		tickAt(milliseconds);
	}

	uint64 time = 1000;
	AnimatorTestOwner owner;
};

} // namespace

TEST_F(AnimatorTest, CurvesStepMonotonicallyAndEndExactly)
{
	// A row starts with the start value and ends with the end value; the second row falls, so both
	// directions are covered.
	const double cases[][3] = {{0, 0, 100}, {250, 0, -3.5}, {7, 0, 7.25}};
	for(const auto& entry : cases)
	{
		IPtr<AnimatorTestTarget> target = owned(new AnimatorTestTarget);
		UAnimator::animateSigmoid(target, 1234, 200, &owner, entry[0], entry[2]);
		EXPECT_TRUE(UAnimator::isAnimating(&owner));
		EXPECT_TRUE(UAnimator::instance()->isTimerArmed());
		EXPECT_EQ(target->getRefCount(), 2) << "the animator holds the target";
		runUntil(time + 200);
		EXPECT_FALSE(UAnimator::isAnimating(&owner));
		ASSERT_GE(target->values.size(), 10u);
		// Compared without tolerance: the final step has to deliver the given number, not a result
		// of the curve that may be off by a rounding error.
		EXPECT_EQ(target->values.back(), entry[2]) << "the last step is the end value itself";
		// The sign turns a falling run into a rising one, so one strict comparison serves both and
		// also rejects a repeated value.
		double direction = entry[2] > entry[0] ? 1 : -1;
		for(size_t i = 1; i < target->values.size(); i++)
			EXPECT_GT((target->values[i] - target->values[i - 1]) * direction, 0) << i;
		for(int32 index : target->indexes)
			EXPECT_EQ(index, 1234);
		// A finished animation has to give its reference back, which leaves only the test's own.
		EXPECT_EQ(target->getRefCount(), 1);
	}

	// The ease-in-out curve is half way at half time; the quadratic one passes its control.
	IPtr<AnimatorTestTarget> target = owned(new AnimatorTestTarget);
	UAnimator::animateSigmoid(target, 0, 100, &owner, 0, 10);
	// With start 0, control 20 and end 0, the value at half time is 2 × 0.5 × 0.5 × 20 = 10. The
	// animations step in the order they were started, so values[0] belongs to the sigmoid and
	// values[1] to this one.
	UAnimator::animateQuadratic(target, 1, 100, &owner, 0, 20, 0);
	tickAt(time + 50);
	ASSERT_EQ(target->values.size(), 2u);
	EXPECT_NEAR(target->values[0], 5, 1e-9);
	EXPECT_NEAR(target->values[1], 10, 1e-9);
	tickAt(time + 50);
	EXPECT_EQ(target->values[2], 10);
	EXPECT_EQ(target->values[3], 0);
}

TEST_F(AnimatorTest, SettleJumpsToTheEndAndStopEndsWithoutAStep)
{
	IPtr<AnimatorTestTarget> target = owned(new AnimatorTestTarget);
	AnimatorTestOwner other;
	UAnimator::animateSigmoid(target, 1, 300, &owner, 0, 50);
	UAnimator::animateSigmoid(target, 2, 300, &other, 0, 80);
	tickAt(time + 100);
	// Settling delivers the end value at once, a third of the way through, and touches only this
	// owner's animations. The result tells whether there was anything to settle, hence false on
	// the second call.
	EXPECT_TRUE(UAnimator::settleAnimationsOf(&owner));
	EXPECT_EQ(target->values.back(), 50);
	EXPECT_FALSE(UAnimator::isAnimating(&owner));
	EXPECT_TRUE(UAnimator::isAnimating(&other));
	EXPECT_FALSE(UAnimator::settleAnimationsOf(&owner));

	size_t steps = target->values.size();
	UAnimator::stopAnimationsOf(&other);
	// Runs past the 300 ms the stopped animation had, so a late step or its end value of 80 would
	// show up as an extra entry.
	runUntil(time + 400);
	EXPECT_EQ(target->values.size(), steps);
	EXPECT_FALSE(UAnimator::instance()->isTimerArmed());
}

TEST_F(AnimatorTest, GenericAnimationsOfNoDurationLast400Milliseconds)
{
	std::vector<double> steps;
	GenericAnimation animation;
	animation.setDuration(0);
	animation.setRange(0, 40);
	animation.setStepFunction([&](double value, double from, double to) {
		EXPECT_EQ(from, 0);
		EXPECT_EQ(to, 40);
		steps.push_back(value);
	});
	// Kept because tickAt() moves time; the ticks below are meant from the start, not from each
	// other.
	uint64 start = time;
	UAnimator::runGenericAnimation(&owner, animation);
	tickAt(start + 200);
	EXPECT_EQ(steps.back(), 20) << "generic animations run linearly";
	// One millisecond before the end the value is 40 × 399 / 400 = 39.9 and the animation still
	// runs; the tick at 400 delivers 40 and ends it.
	tickAt(start + 399);
	EXPECT_TRUE(UAnimator::isAnimating(&owner));
	tickAt(start + 400);
	EXPECT_FALSE(UAnimator::isAnimating(&owner));
	ASSERT_EQ(steps.size(), 3u);
	EXPECT_NEAR(steps[1], 39.9, 1e-9);
	EXPECT_EQ(steps[2], 40);
}

TEST_F(AnimatorTest, DistanceAnimationsLastByTheirDistance)
{
	// The durations fit 350 × √(distance / 1200), with 350 as the ceiling: 300 gives 175, 500
	// gives 226 and 12 gives 35. The direction does not matter, and a larger minimum wins, even
	// over the ceiling (600). The distance in the last row does not fit an int32, so it has to be
	// computed in a wider type.
	const struct
	{
		int32 from, to, minimum, duration;
	} cases[] = {
	    {0, 1200, 0, 350}, {0, 300, 0, 175}, {500, 0, 0, 226}, {0, 5000, 0, 350},
	    {0, 12, 0, 35},    {0, 0, 100, 100}, {0, 1200, 600, 600}, {INT32_MIN, INT32_MAX, 0, 350},
	};
	IPtr<AnimatorTestTarget> target = owned(new AnimatorTestTarget);
	for(const auto& entry : cases)
	{
		EXPECT_EQ(UAnimator::animateDistance(target, 3, entry.from, entry.to, &owner, entry.minimum), entry.duration)
		    << entry.from << " " << entry.to;
		runUntil(time + uint64(entry.duration));
		EXPECT_FALSE(UAnimator::isAnimating(&owner));
		EXPECT_EQ(target->values.back(), entry.to);
	}
	// Without a target nothing is started, and -1 takes the place of a duration.
	EXPECT_EQ(UAnimator::animateDistance(nullptr, 3, 0, 100, &owner, 0), -1);
	EXPECT_FALSE(UAnimator::isAnimating(&owner));
}

TEST_F(AnimatorTest, AnOwnerEndingMidAnimationIsNeverTouchedAgain)
{
	IPtr<AnimatorTestTarget> target = owned(new AnimatorTestTarget);
	auto* doomed = new AnimatorTestOwner;
	UAnimator::animateSigmoid(target, 0, 200, doomed, 0, 1);
	GenericAnimation animation;
	animation.setStepFunction([](double, double, double) {});
	UAnimator::runGenericAnimation(doomed, animation);
	tickAt(time + 50);
	size_t steps = target->values.size();
	// Drops the only reference, so the destructor reports kDestroyed and both kinds of animation
	// under this owner have to end there. The address no longer belongs to an object afterwards
	// and can serve only for comparison.
	doomed->release();
	EXPECT_FALSE(UAnimator::isAnimating(doomed));
	runUntil(time + 500);
	EXPECT_EQ(target->values.size(), steps);
	EXPECT_EQ(target->getRefCount(), 1) << "the target was given back";
}

TEST_F(AnimatorTest, ValuesMoveTheirNormalizedPositionStepByStep)
{
	Binding::IntValue value(0, 100);
	// Changes reach the watcher within the call, so the test can count them without delivering
	// deferred updates.
	value.setImmediateUpdate(true);
	RecordingDependent watcher;
	value.addDependent(&watcher);
	value.setValue(90);
	// Exists only to be stopped by the next animation; its target is held by nobody but the
	// animator.
	UAnimator::animateSigmoid(owned(new AnimatorTestTarget), 0, 1000, &owner, 0, 1);
	// Animating a value stops the owner's other animations first.
	UAnimator::animateValue(&owner, &value, 100, 0.1, 0.6);
	EXPECT_EQ(UAnimator::instance()->countRunning(), 1);
	// Half way from 0.1 to 0.6 is 0.35, which is 35 in the range 0 to 100. The run begins at the
	// given 0.1, not at the current 90.
	tickAt(time + 50);
	EXPECT_EQ(value.getValue(), 35);
	tickAt(time + 60);
	EXPECT_EQ(value.getValue(), 60);
	// One change from setValue(90) and one from each of the two ticks.
	EXPECT_EQ(watcher.count(FObject::kChanged), 3);
	EXPECT_FALSE(UAnimator::isAnimating(&owner));
	// The watcher is destroyed before the value, being declared after it, so it has to leave the
	// list first.
	value.removeDependent(&watcher);
}

TEST_F(AnimatorTest, SteppingAnimationsRunEveryIntervalUntilStopped)
{
	class Counting : public UAnimation
	{
	public:
		using UAnimation::UAnimation;
		void step() override
		{
			if(++steps == 3)
				stop();
		}
		int32 steps = 0;
	};
	IPtr<Counting> animation = owned(new Counting(&owner, 40));
	EXPECT_FALSE(animation->isRunning());
	// Only the bits of 0xF0 are kept, and each call replaces the former bits instead of adding to
	// them.
	animation->setModeBits(0x1FF);
	EXPECT_EQ(animation->getModeBits(), 0xF0);
	animation->setModeBits(0x20);
	EXPECT_EQ(animation->getModeBits(), 0x20) << "\"backward\"";
	animation->setModeBits(1);
	EXPECT_EQ(animation->getModeBits(), 0) << "\"repeat\" clears the direction bits";

	animation->start();
	EXPECT_TRUE(UAnimator::isAnimating(&owner));
	// Steps happen on ticks: the interval of 40 ms has not passed at 16 and 32, so the first step
	// comes with the tick at 48.
	tickAt(time + 16);
	tickAt(time + 16);
	EXPECT_EQ(animation->steps, 0);
	tickAt(time + 16);
	EXPECT_EQ(animation->steps, 1);
	runUntil(time + 200);
	EXPECT_EQ(animation->steps, 3) << "an animation may stop itself from its step";
	EXPECT_FALSE(animation->isRunning());

	// A stopped animation may be started again. Settling ends it as well, and the count of 1 shows
	// that the animator keeps no reference.
	animation->start();
	EXPECT_TRUE(UAnimator::settleAnimationsOf(&owner));
	EXPECT_FALSE(animation->isRunning());
	EXPECT_EQ(animation->getRefCount(), 1);
}
