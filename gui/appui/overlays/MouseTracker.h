#pragma once
// Overlays take no part in the windows' mouse dispatch: while any is open the tracker polls the
// mouse every 25 ms, finds the overlay whose toast lies under it (a dragged one first) and turns
// the samples into enter, exit, press, release, move and drag notices through a small stack of
// states. A drag that starts over a fading toast brings it back.

#include "base/Timer.h"
#include "base/Types.h"
#include "core/IReference.h"

#include <atomic>
#include <vector>

namespace Quillmark::AppUI::Overlays {


struct MouseSample
{
	int64 overlayId = 0; // 0: none under the pointer
	int64 time = 0;
	int64 reserved1 = 0;
	// In the hit overlay's coordinates; 0, 0 without one.
	double x = 0;
	double y = 0;
	int16 reserved2 = 0;
	uint8 buttons = 0; // the low three bits of the platform's button state
	uint8 valid = 1;
};

class MouseTracker : public ITimerCallback
{
public:
	class State : public Core::ReferenceImpl<Core::IReference, std::atomic<int>>
	{
	public:
		State();
		virtual void enter(MouseTracker&) {}
		virtual void exit(MouseTracker&) {}
		// The state above this one was popped.
		virtual void resume(MouseTracker&) {}
		virtual void update(MouseTracker&) {}
		// 0 Neutral, 1 Inside, 2 Pressed, 3 Dragged.
		virtual int32 getKind() const = 0;

		MouseSample sample;
	};

	enum StateKind : int32
	{
		kNeutral = 0,
		kInside = 1,
		kPressed = 2,
		kDragged = 3
	};

	// The stack starts with Neutral.
	MouseTracker();
	~MouseTracker() override;
	MouseTracker(const MouseTracker&) = delete;
	MouseTracker& operator=(const MouseTracker&) = delete;

	// The one tracker, made on first use.
	static MouseTracker& instance();
	// The overlay a drag holds (0: none); it wins the hit test.
	static int64& capturedId();

	// One poll: samples and, when anything changed, tells the top state.
	void onTimer(Timer* timer) override;

	void push(State* state);
	// The bottom state stays.
	void pop();

	const MouseSample& getSample() const { return sample; }
	bool buttonsChanged() const { return flags[0] != 0; }
	bool positionChanged() const { return flags[1] != 0; }
	bool overlayChanged() const { return flags[2] != 0; }
	// Kinds bottom first.
	std::vector<int32> getStateKinds() const;

private:
	// False when no window could be sampled: sample and flags stay as they were.
	bool takeSample();

	std::vector<State*> stack; // one reference each
	MouseSample sample;
	uint8 flags[4] = {0, 0, 0, 0};
};

} // namespace Quillmark::AppUI::Overlays
