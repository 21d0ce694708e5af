#include "gui/view/UTimer.h"

#include "core/ProcessClock.h"
#include "gui/app/UController.h"
#include "gui/controls/ControlTimer.h"

namespace Quillmark {

// ---- UTimer ----

UTimer::UTimer(CmObject* target, int32 tag, int32 interval) : target(target), tag(tag), interval(interval)
{
	platformTimer = ControlTimer::create(this, uint32(std::max(interval, 0)));
}

UTimer::UTimer(const UTimer& other) : CmObject(other), target(other.target), tag(other.tag), interval(other.interval)
{
	// Sharing the original's platform timer would release it twice.
	if(other.platformTimer)
		platformTimer = ControlTimer::create(this, uint32(std::max(interval, 0)));
}

UTimer::~UTimer()
{
	releasePlatformTimer();
}

void UTimer::releasePlatformTimer()
{
	if(!platformTimer)
		return;
	platformTimer->stop();
	platformTimer->release();
	platformTimer = nullptr;
}

bool UTimer::start(int32 newInterval)
{
	releasePlatformTimer();
	if(newInterval != 0)
		interval = newInterval;
	platformTimer = ControlTimer::create(this, uint32(std::max(interval, 0)));
	return platformTimer != nullptr;
}

bool UTimer::stop()
{
	const bool wasRunning = platformTimer != nullptr;
	releasePlatformTimer();
	return wasRunning;
}

void UTimer::kill()
{
	releasePlatformTimer();
	release();
}

void UTimer::onTimer(Timer*)
{
	if(!target)
		return;
	IPtr<FMessage> message = owned(new FMessage("Timer"));
	message->setObject("Timer", this, 0);
	target->notify(message);
}

// ---- UMessageTimer ----

UMessageTimer::UMessageTimer(CmObject* target, int32 delay, FMessage* message, CmContainer* pending)
: message(message), dueTime(int32(Time::getProcessMilliseconds() + uint32(delay))), target(target), pending(pending)
{
	UController::instance().addListener(this);
	if(pending)
		pending->add(this);
}

UMessageTimer::~UMessageTimer()
{
	UController::instance().removeListener(this);
	if(message)
		message->release();
}

bool UMessageTimer::isDone()
{
	lock.lock();
	const bool result = done;
	lock.unlock();
	return result;
}

int32 UMessageTimer::notify(FMessage* idle)
{
	if(!idle || !idle->nameEquals("Idle"))
		return 0;
	lock.lock();
	const bool wasDone = done;
	lock.unlock();
	// The signed 32-bit comparison of the process clock.
	if(!wasDone && int32(Time::getProcessMilliseconds()) - dueTime < 0)
		return 1;
	fire();
	return 1;
}

void UMessageTimer::fire()
{
	lock.lock();
	UController::instance().removeListener(this);
	bool deliver = false;
	if(!done)
	{
		done = true;
		if(pending)
		{
			const int16 ownership = pending->getOwnership();
			if(ownership == CmContainer::kOwned || ownership == CmContainer::kShared)
				addRef();
			pending->remove(this);
		}
		deliver = true;
	}
	lock.unlock();
	if(deliver && target && message)
		target->notify(message);
	if(message)
	{
		message->release();
		message = nullptr;
	}
	CmObject::release();
}

uint32 UMessageTimer::release()
{
	if(getRefCount() == 1)
	{
		lock.lock();
		done = true;
		lock.unlock();
		return 0;
	}
	return CmObject::release();
}

// ---- 31-bit times ----

uint32 makeTimeout(int32 delta)
{
	return (Time::getProcessMilliseconds() + uint32(delta)) & 0x7FFFFFFFu;
}

uint32 getTimeoutClock()
{
	return Time::getProcessMilliseconds() & 0x7FFFFFFFu;
}

bool isTimeLater(uint32 a, uint32 b)
{
	const int64 d = int64(a) - int64(b);
	if(d > 0)
		return d <= 0x40000000;
	if(d < 0)
		return int64(b) - int64(a) > 0x40000000;
	return false;
}

bool isTimedOut(uint32 deadline)
{
	return isTimeLater(getTimeoutClock(), deadline);
}

} // namespace Quillmark
