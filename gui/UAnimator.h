#pragma once
// The process's animator (main thread): value animations on a curve, generic animations that
// call a function, and stepping animations (UAnimation), all driven by one run-loop timer of
// about 16 ms that is armed only while something runs. Time comes from a clock that tests
// replace.
//
// Every animation belongs to an owner (a view). The animator holds the targets, values and
// functions it drives, never the owner: it watches the owner and drops the owner's animations
// when the owner reports its destruction (changed with FObject::kDestroyed).

#include "base/FObject.h"
#include "gui/GenericAnimation.h"
#include "gui/IValueAnimationTarget.h"
#include "gui/UAnimation.h"

#include <atomic>
#include <functional>
#include <vector>

namespace Quillmark {

namespace Binding {
class Value;
}

class UAnimator : public FObject
{
public:
	SW_OBJECT_CLASS(UAnimator, FObject)

	// Milliseconds; the clock is Host::monotonicMilliseconds unless a test installed another.
	using Clock = std::function<uint64()>;

	static constexpr int32 kTickMilliseconds = 16;
	// animateDistance: the longest duration, the distance that reaches it and the exponent of
	// the distance's share.
	static constexpr int32 kDistanceDuration = 350;
	static constexpr int32 kDistanceRange = 1200;
	static constexpr double kDistanceExponent = 0.5;

	// Null after the process's end.
	static UAnimator* instance();

	// A value animation on an ease-in-out curve ((1 - cos(pi t)) / 2) from `from` to `to`; each
	// step calls the target's setAnimatedValue(index, value), the last one with `to` exactly.
	static void animateSigmoid(IValueAnimationTarget* target, int32 index, int32 durationMilliseconds, FObject* owner,
	                           double from, double to);
	// Along the quadratic Bezier curve from `from` through `control` to `to`.
	static void animateQuadratic(IValueAnimationTarget* target, int32 index, int32 durationMilliseconds,
	                             FObject* owner, double from, double control, double to);
	// A sigmoid animation of max(minimum, 350 × (min(|to - from|, 1200) / 1200)^0.5) ms (rounded);
	// answers that duration, or -1 without a target.
	static int32 animateDistance(IValueAnimationTarget* target, int32 tag, int32 from, int32 to, FObject* owner,
	                             int32 minimumMilliseconds);
	// Stops the owner's animations, then moves the value's normalized position linearly from
	// `from` to `to` (the value reports each step as a change; nothing is committed).
	static void animateValue(FObject* owner, Binding::Value* value, int32 durationMilliseconds, double from, double to);
	// Runs the description's step function on a linear curve over its range.
	static void runGenericAnimation(FObject* owner, const GenericAnimation& animation);

	// Removes every running animation of the owner without another step.
	static void stopAnimationsOf(FObject* owner);
	// Brings each running animation of the owner to its end at once; true when there was one.
	static bool settleAnimationsOf(FObject* owner);
	static bool isAnimating(FObject* owner);

	// Null puts the machine's monotonic clock back.
	static void setClock(Clock clock);

	// One timer tick: every animation takes its step for the present time.
	void tick();
	int32 countRunning() const { return int32(entries.size()); }
	bool isTimerArmed() const { return timer != 0; }

	void update(FUnknown* changedUnknown, int32 message) override;
	~UAnimator() override;

private:
	friend class UAnimation;

	enum class Curve
	{
		linear,
		sigmoid,
		quadratic
	};

	struct Entry
	{
		uint64 id = 0;
		FObject* owner = nullptr;
		IPtr<IValueAnimationTarget> target;
		int32 index = 0;
		IPtr<Binding::Value> value;
		GenericAnimation::StepFunction function;
		IPtr<UAnimation> animation;
		Curve curve = Curve::linear;
		double from = 0, control = 0, to = 0;
		uint64 start = 0;
		int32 duration = 0;
	};

	uint64 now() const;
	void add(Entry entry);
	void addCurve(Curve curve, IValueAnimationTarget* target, int32 index, int32 duration, FObject* owner, double from,
	              double control, double to);
	// Removes the entry (and stops watching its owner when it was the owner's last one).
	Entry take(size_t position);
	size_t find(uint64 id) const;
	bool ownerHasEntries(FObject* owner) const;
	void stopOf(FObject* owner);
	void updateTimer();
	static double valueAt(const Entry& entry, double t);
	static void deliver(const Entry& entry, double value);

	std::vector<Entry> entries;
	uint64 nextId = 1;
	uint64 timer = 0;
	Clock clock;

	static std::atomic<UAnimator*> pointer;
};

} // namespace Quillmark
