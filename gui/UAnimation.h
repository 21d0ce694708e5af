#pragma once
// The base of animations that step on their own (a view's blend, a resizing window): started,
// they are called every interval from the animator's timer until they stop.

#include "base/FObject.h"
#include "base/Rect.h"

namespace Quillmark {

namespace GTK {
class IDevice;
}

class UAnimation : public FObject
{
public:
	SW_OBJECT_CLASS(UAnimation, FObject)

	// The mode bits setModeBits replaces.
	static constexpr int32 kModeMask = 0xF0;

	// The target is the object the animation belongs to (not counted: the animation ends when
	// it reports its destruction). It starts stopped.
	UAnimation(FObject* target, int32 intervalMilliseconds);
	~UAnimation() override;

	// Runs on the animator's timer, step() about every interval; no effect while running.
	void start();
	// Stopped and removed from the running animations.
	void stop();
	bool isRunning() const { return running; }

	// One tick; the base does nothing.
	virtual void step() {}
	// Draws the animation's present state; the base draws nothing and answers false.
	virtual bool draw(GTK::IDevice& device, const Rect& rect) { return false; }
	// Brings the animation to its end at once; the base stops.
	virtual void settle() { stop(); }
	// Invalidates the target when it is a view; with updateNow its window draws it at once.
	void invalidateTarget(bool updateNow);

	// Replaces the mode bits 0x10 to 0x80 with those of the argument; the other bits stay.
	void setModeBits(int32 bits) { modeBits = (modeBits & ~kModeMask) | (bits & kModeMask); }
	int32 getModeBits() const { return modeBits; }
	FObject* getTarget() const { return target; }
	int32 getInterval() const { return interval; }

protected:
	int32 modeBits = 0;

private:
	friend class UAnimator;

	FObject* target;
	int32 interval;
	bool running = false;
	uint64 lastStep = 0;
};

} // namespace Quillmark
