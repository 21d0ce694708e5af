#include "gui/UAnimator.h"

#include "base/values/Value.h"
#include "platform/host/HostClock.h"
#include "platform/host/RunLoop.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <numbers>

namespace Quillmark {

std::atomic<UAnimator*> UAnimator::pointer{nullptr};

UAnimator* UAnimator::instance()
{
	return Singleton::instance(pointer, true);
}

UAnimator::~UAnimator()
{
	if(timer)
		Host::RunLoop::main().removeTimer(timer);
	while(!entries.empty())
		take(entries.size() - 1);
}

uint64 UAnimator::now() const
{
	return clock ? clock() : Host::monotonicMilliseconds();
}

void UAnimator::setClock(Clock newClock)
{
	if(UAnimator* animator = instance())
		animator->clock = std::move(newClock);
}

void UAnimator::add(Entry entry)
{
	entry.id = nextId++;
	if(entry.owner && !ownerHasEntries(entry.owner))
		entry.owner->addDependent(this);
	entries.push_back(std::move(entry));
	updateTimer();
}

void UAnimator::addCurve(Curve curve, IValueAnimationTarget* target, int32 index, int32 duration, FObject* owner,
                         double from, double control, double to)
{
	Entry entry;
	entry.owner = owner;
	entry.target = target;
	entry.index = index;
	entry.curve = curve;
	entry.from = from;
	entry.control = control;
	entry.to = to;
	entry.start = now();
	entry.duration = std::max(duration, 0);
	add(std::move(entry));
}

UAnimator::Entry UAnimator::take(size_t position)
{
	Entry entry = std::move(entries[position]);
	entries.erase(entries.begin() + std::ptrdiff_t(position));
	if(entry.owner && !ownerHasEntries(entry.owner))
		entry.owner->removeDependent(this);
	if(entry.animation)
		entry.animation->running = false;
	updateTimer();
	return entry;
}

size_t UAnimator::find(uint64 id) const
{
	for(size_t i = 0; i < entries.size(); i++)
		if(entries[i].id == id)
			return i;
	return entries.size();
}

bool UAnimator::ownerHasEntries(FObject* owner) const
{
	return std::any_of(entries.begin(), entries.end(), [owner](const Entry& entry) { return entry.owner == owner; });
}

void UAnimator::updateTimer()
{
	if(entries.empty() && timer)
	{
		Host::RunLoop::main().removeTimer(timer);
		timer = 0;
	}
	else if(!entries.empty() && !timer)
	{
		constexpr std::chrono::milliseconds period(kTickMilliseconds);
		timer = Host::RunLoop::main().addTimer(period, period, [this] { tick(); });
	}
}

double UAnimator::valueAt(const Entry& entry, double t)
{
	switch(entry.curve)
	{
	case Curve::sigmoid:
		t = (1 - std::cos(std::numbers::pi * t)) / 2;
		break;
	case Curve::quadratic:
		return (1 - t) * (1 - t) * entry.from + 2 * (1 - t) * t * entry.control + t * t * entry.to;
	case Curve::linear:
		break;
	}
	return entry.from + (entry.to - entry.from) * t;
}

void UAnimator::deliver(const Entry& entry, double value)
{
	if(entry.target)
		entry.target->setAnimatedValue(entry.index, value);
	else if(entry.value)
		entry.value->setNormalized(float(value));
	else if(entry.function)
		entry.function(value, entry.from, entry.to);
}

void UAnimator::tick()
{
	const uint64 time = now();
	std::vector<uint64> ids;
	ids.reserve(entries.size());
	for(const Entry& entry : entries)
		ids.push_back(entry.id);
	// Steps may start, stop or settle animations, and destroy owners: each entry is looked up
	// again, and what a step needs is held by the step itself.
	for(uint64 id : ids)
	{
		size_t position = find(id);
		if(position == entries.size())
			continue;
		Entry& entry = entries[position];
		if(entry.animation)
		{
			if(time - entry.animation->lastStep < uint64(std::max(entry.animation->interval, 0)))
				continue;
			entry.animation->lastStep = time;
			IPtr<UAnimation> animation = entry.animation;
			animation->step();
			continue;
		}
		double elapsed = double(time - entry.start);
		if(entry.duration > 0 && elapsed < entry.duration)
		{
			Entry step = entry;
			deliver(step, valueAt(step, elapsed / entry.duration));
		}
		else
		{
			// Removed first, so that the last step sees the animation ended.
			Entry done = take(position);
			deliver(done, done.to);
		}
	}
}

void UAnimator::stopOf(FObject* owner)
{
	for(size_t i = entries.size(); i-- > 0;)
		if(i < entries.size() && entries[i].owner == owner)
			take(i);
}

void UAnimator::update(FUnknown* changedUnknown, int32 message)
{
	if(message != kDestroyed)
		return;
	for(size_t i = entries.size(); i-- > 0;)
	{
		if(i >= entries.size() || !entries[i].owner)
			continue;
		if(static_cast<IDependent*>(entries[i].owner) != changedUnknown)
			continue;
		// The owner is going: its animations end without another step.
		stopOf(entries[i].owner);
		return;
	}
}

void UAnimator::animateSigmoid(IValueAnimationTarget* target, int32 index, int32 durationMilliseconds, FObject* owner,
                               double from, double to)
{
	if(UAnimator* animator = instance(); animator && target)
		animator->addCurve(Curve::sigmoid, target, index, durationMilliseconds, owner, from, 0, to);
}

void UAnimator::animateQuadratic(IValueAnimationTarget* target, int32 index, int32 durationMilliseconds,
                                 FObject* owner, double from, double control, double to)
{
	if(UAnimator* animator = instance(); animator && target)
		animator->addCurve(Curve::quadratic, target, index, durationMilliseconds, owner, from, control, to);
}

int32 UAnimator::animateDistance(IValueAnimationTarget* target, int32 tag, int32 from, int32 to, FObject* owner,
                                 int32 minimumMilliseconds)
{
	UAnimator* animator = instance();
	if(!animator || !target)
		return -1;
	double distance = std::min(std::abs(double(to) - double(from)), double(kDistanceRange));
	int32 duration = int32(std::lround(kDistanceDuration * std::pow(distance / kDistanceRange, kDistanceExponent)));
	duration = std::max(duration, minimumMilliseconds);
	animator->addCurve(Curve::sigmoid, target, tag, duration, owner, from, 0, to);
	return duration;
}

void UAnimator::animateValue(FObject* owner, Binding::Value* value, int32 durationMilliseconds, double from, double to)
{
	UAnimator* animator = instance();
	if(!animator || !value)
		return;
	animator->stopOf(owner);
	Entry entry;
	entry.owner = owner;
	entry.value = value;
	entry.from = from;
	entry.to = to;
	entry.start = animator->now();
	entry.duration = std::max(durationMilliseconds, 0);
	animator->add(std::move(entry));
}

void UAnimator::runGenericAnimation(FObject* owner, const GenericAnimation& animation)
{
	UAnimator* animator = instance();
	if(!animator || !animation.getStepFunction())
		return;
	Entry entry;
	entry.owner = owner;
	entry.function = animation.getStepFunction();
	entry.from = animation.getFrom();
	entry.to = animation.getTo();
	entry.start = animator->now();
	entry.duration = animation.getDuration();
	animator->add(std::move(entry));
}

void UAnimator::stopAnimationsOf(FObject* owner)
{
	if(UAnimator* animator = pointer.load())
		animator->stopOf(owner);
}

bool UAnimator::settleAnimationsOf(FObject* owner)
{
	UAnimator* animator = pointer.load();
	if(!animator)
		return false;
	std::vector<uint64> ids;
	for(const Entry& entry : animator->entries)
		if(entry.owner == owner)
			ids.push_back(entry.id);
	for(uint64 id : ids)
	{
		size_t position = animator->find(id);
		if(position == animator->entries.size())
			continue;
		if(IPtr<UAnimation> animation = animator->entries[position].animation)
		{
			animation->settle();
			// One that settles without stopping is stopped here.
			if(position = animator->find(id); position < animator->entries.size())
				animator->take(position);
			continue;
		}
		Entry done = animator->take(position);
		deliver(done, done.to);
	}
	return !ids.empty();
}

bool UAnimator::isAnimating(FObject* owner)
{
	UAnimator* animator = pointer.load();
	return animator && animator->ownerHasEntries(owner);
}

} // namespace Quillmark
