#include "gui/appui/overlays/MouseTracker.h"

#include "gui/app/UController.h"
#include "gui/app/UDesktop.h"
#include "gui/appui/overlays/Provider.h"

namespace Quillmark::AppUI::Overlays {

namespace MouseTrackerDetail {

// The open overlay with the id, held for the call: a notice may end it.
IPtr<Overlay> overlayOf(int64 id)
{
	return IPtr<Overlay>(getProvider().findOverlay(id));
}

bool anyButton(const MouseSample& sample)
{
	return sample.buttons != 0;
}

bool toastContains(const Overlay& overlay, const Point& inWindow, Point& local)
{
	const Rect& frame = overlay.getFrameRect();
	local = Point(inWindow.x - frame.left, inWindow.y - frame.top);
	const Rect toast = overlay.getToastRect();
	return local.x >= toast.left && local.x < toast.right && local.y >= toast.top && local.y < toast.bottom;
}

class Neutral : public MouseTracker::State
{
public:
	int32 getKind() const override { return MouseTracker::kNeutral; }
	void update(MouseTracker& tracker) override;
};

class Inside : public MouseTracker::State
{
public:
	int32 getKind() const override { return MouseTracker::kInside; }
	void enter(MouseTracker& tracker) override
	{
		sample = tracker.getSample();
		if(sample.overlayId == 0)
		{
			tracker.pop();
			return;
		}
		if(IPtr<Overlay> overlay = overlayOf(sample.overlayId))
			overlay->mouseEntered(sample);
	}
	void exit(MouseTracker& tracker) override
	{
		if(IPtr<Overlay> overlay = overlayOf(sample.overlayId))
			overlay->mouseExited(tracker.getSample());
		sample.overlayId = 0;
	}
	void resume(MouseTracker& tracker) override
	{
		if(sample.overlayId != tracker.getSample().overlayId)
			tracker.pop();
	}
	void update(MouseTracker& tracker) override;
};

class Pressed : public MouseTracker::State
{
public:
	int32 getKind() const override { return MouseTracker::kPressed; }
	void enter(MouseTracker& tracker) override
	{
		sample = tracker.getSample();
		if(IPtr<Overlay> overlay = overlayOf(sample.overlayId))
			overlay->mousePressed(sample);
	}
	void exit(MouseTracker& tracker) override
	{
		if(IPtr<Overlay> overlay = overlayOf(sample.overlayId))
			overlay->mouseReleased(tracker.getSample());
		sample.overlayId = 0;
	}
	void resume(MouseTracker& tracker) override
	{
		if(!anyButton(tracker.getSample()))
			tracker.pop();
	}
	void update(MouseTracker& tracker) override;
};

class Dragged : public MouseTracker::State
{
public:
	int32 getKind() const override { return MouseTracker::kDragged; }
	void enter(MouseTracker& tracker) override
	{
		sample = tracker.getSample();
		MouseTracker::capturedId() = sample.overlayId;
		if(sample.overlayId != 0)
			if(IPtr<Overlay> overlay = overlayOf(sample.overlayId))
				overlay->retrigger();
	}
	void exit(MouseTracker&) override
	{
		sample.overlayId = 0;
		MouseTracker::capturedId() = 0;
	}
	void update(MouseTracker& tracker) override
	{
		const MouseSample& now = tracker.getSample();
		if(tracker.buttonsChanged())
		{
			if(!anyButton(now))
				tracker.pop();
		}
		else if(tracker.positionChanged())
		{
			if(IPtr<Overlay> overlay = overlayOf(now.overlayId))
				overlay->mouseDragged(now);
		}
	}
};

void Neutral::update(MouseTracker& tracker)
{
	if(tracker.positionChanged() && tracker.getSample().overlayId != 0)
		tracker.push(new Inside);
}

void Inside::update(MouseTracker& tracker)
{
	const MouseSample& now = tracker.getSample();
	if(tracker.buttonsChanged())
	{
		if(anyButton(now))
			tracker.push(new Pressed);
	}
	else if(tracker.positionChanged())
	{
		if(now.overlayId == sample.overlayId)
		{
			if(IPtr<Overlay> overlay = overlayOf(now.overlayId))
				overlay->mouseMoved(now);
		}
		else
			tracker.pop();
	}
	else if(tracker.overlayChanged())
		tracker.pop();
}

void Pressed::update(MouseTracker& tracker)
{
	if(tracker.buttonsChanged())
	{
		if(!anyButton(tracker.getSample()))
			tracker.pop();
	}
	else if(tracker.positionChanged())
		tracker.push(new Dragged);
	else if(tracker.overlayChanged())
		tracker.pop();
}

} // namespace MouseTrackerDetail

MouseTracker::State::State()
{
	sample.time = int64(getSystemMilliseconds());
}

MouseTracker::MouseTracker()
{
	stack.push_back(new MouseTrackerDetail::Neutral);
}

MouseTracker::~MouseTracker()
{
	for(State* state : stack)
		state->release();
	stack.clear();
}

MouseTracker& MouseTracker::instance()
{
	static MouseTracker tracker;
	return tracker;
}

int64& MouseTracker::capturedId()
{
	static int64 captured = 0;
	return captured;
}

std::vector<int32> MouseTracker::getStateKinds() const
{
	std::vector<int32> kinds;
	for(const State* state : stack)
		kinds.push_back(state->getKind());
	return kinds;
}

void MouseTracker::push(State* state)
{
	if(!state)
		return;
	stack.push_back(state);
	Core::ReferencePtr<State> keep(state);
	state->enter(*this);
}

void MouseTracker::pop()
{
	if(stack.size() < 2)
		return;
	// Held until its exit is over; the new top may pop itself from its resume.
	Core::ReferencePtr<State> leaving = Core::ReferencePtr<State>::adopt(stack.back());
	leaving->exit(*this);
	stack.erase(std::find(stack.begin(), stack.end(), leaving.get()));
	Core::ReferencePtr<State> top(stack.back());
	top->resume(*this);
}

bool MouseTracker::takeSample()
{
	UDesktop* desktop = UDesktop::getInstance();
	UWindow* window = desktop ? desktop->getActiveWindow() : nullptr;
	if(!window && desktop)
		window = desktop->getMainWindow();
	if(!window)
		return false;

	// The desktop answers the mouse window's own location in screen coordinates; for that
	// window the round trip through the screen is spared.
	Point where(-1000, -1000);
	if(desktop->getMouseWindow() != window || !window->getMouseLocation(where))
	{
		where = Point(-1000, -1000);
		desktop->getMousePosition(where);
		window->screenToLocal(where);
	}

	// The captured overlay first, then the newest first. The walk over the records calls
	// nothing, so the list cannot change under it.
	ProviderImpl& provider = getProvider();
	const Overlay* hit = nullptr;
	Point local;
	if(Overlay* captured = provider.findOverlay(capturedId()))
		if(captured->getParent() == window && MouseTrackerDetail::toastContains(*captured, where, local))
			hit = captured;
	const std::vector<ProviderImpl::HitRecord>& records = provider.getHitRecords();
	for(auto it = records.rbegin(); !hit && it != records.rend(); ++it)
	{
		const Rect& toast = it->toast;
		if(it->parent == window && where.x >= toast.left && where.x < toast.right && where.y >= toast.top &&
		   where.y < toast.bottom)
		{
			hit = it->overlay;
			local = Point(where.x - it->origin.x, where.y - it->origin.y);
		}
	}
	MouseSample next;
	next.time = int64(getSystemMilliseconds());
	if(hit)
	{
		next.overlayId = hit->getId();
		next.x = local.x;
		next.y = local.y;
	}
	next.buttons = uint8(UController::instance().getMouseButtons() & 7);
	flags[0] = next.buttons != sample.buttons;
	flags[1] = next.x != sample.x || next.y != sample.y;
	flags[2] = next.overlayId != sample.overlayId;
	flags[3] = 0;
	sample = next;
	return true;
}

void MouseTracker::onTimer(Timer*)
{
	if(!takeSample())
		return;
	if(flags[0] || flags[1] || flags[2] || flags[3])
	{
		Core::ReferencePtr<State> top(stack.back());
		top->update(*this);
	}
}

} // namespace Quillmark::AppUI::Overlays
