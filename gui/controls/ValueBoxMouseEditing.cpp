#include "gui/controls/ValueBoxMouseEditing.h"

#include "base/Timer.h"
#include "core/IEventQueue.h"
#include "core/NoEventQueue.h"
#include "gui/app/UController.h"
#include "gui/controls/ControlTimer.h"
#include "gui/window/GuardedPtr.h"
#include "gui/window/UWindow.h"

#include <cmath>

namespace Quillmark {

namespace ValueBoxMouseEditingDetail {

constexpr uint32 kMiddlePeriod = 16;
constexpr int32 kReversedType = 4;
constexpr uint32 kShiftModifier = 1;
constexpr int32 kDragStep = 3;

bool shiftHeld()
{
	return (UController::instance().getModifiers() & kShiftModifier) != 0;
}

// One gesture: it holds the value for the gesture, so that its bracket always closes on the
// value it opened on, also when the box is rebound or the value is let go meanwhile.
class MouseEditMode : public UI::MouseAdapter<UI::IMouseListener>
{
public:
	MouseEditMode(UValueBox::MouseEditing& editing, Binding::Value* value) : editing(editing), value(value) {}
	~MouseEditMode() override
	{
		if(depth == 1)
		{
			depth = 0;
			editing.endEdit(value);
		}
	}

	virtual UI::IMouseMotionListener* getMotion() { return nullptr; }

protected:
	void open()
	{
		if(++depth == 1)
			editing.beginEdit(value);
	}
	void close()
	{
		if(depth <= 0)
			return;
		if(--depth == 0)
			editing.endEdit(value);
	}
	static void releaseTimer(Timer*& timer)
	{
		if(Timer* running = timer)
		{
			timer = nullptr;
			running->release();
		}
	}

	UValueBox::MouseEditing& editing;
	IPtr<Binding::Value> value;
	int32 depth = 0;
};

// The middle button as a spring-loaded lever: below the press point the value rises, above it
// falls, every 16 ms while the button is held.
class MiddleMouseEditMode : public MouseEditMode, public UI::MouseMotionAdapter<UI::IMouseMotionListener>, public ITimerCallback
{
public:
	using MouseEditMode::MouseEditMode;
	~MiddleMouseEditMode() override { releaseTimer(timer); }

	UI::IMouseMotionListener* getMotion() override { return this; }

	void mouseDown(UI::MouseEvent& event) override
	{
		editing.setMotionListener(this);
		pressY = currentY = event.position.y;
		open();
		event.consumed = 1;
	}
	void mouseDragged(UI::MouseEvent& event) override
	{
		currentY = event.position.y;
		if(!timer)
			timer = ControlTimer::create(this, kMiddlePeriod);
		event.consumed = 1;
	}
	void mouseUp(UI::MouseEvent& event) override
	{
		releaseTimer(timer);
		close();
		editing.setMotionListener(nullptr);
		event.consumed = 1;
	}
	void onTimer(Timer*) override
	{
		if(currentY > pressY)
			up = true;
		else if(currentY < pressY)
			up = false;
		const int32 times = shiftHeld() ? 2 : 1;
		for(int32 i = 0; i < times; i++)
			up ? value->increment() : value->decrement();
	}

private:
	double pressY = 0;
	double currentY = 0;
	bool up = true;
	Timer* timer = nullptr;
};

// Mouse mode 1: holding the left button steps down, the right button up; the first step comes
// after the double-click interval, so that a double click does not also step.
class IncrementEditMode : public MouseEditMode, public ITimerCallback
{
public:
	using MouseEditMode::MouseEditMode;
	~IncrementEditMode() override { releaseTimer(timer); }

	void mouseDown(UI::MouseEvent& event) override
	{
		rightButton = event.kind == UI::MouseEvent::kRightButton || (event.buttons & UI::MouseEvent::kRightButton);
		delays[0] = UController::instance().getDoubleClickTime();
		next = 0;
		releaseTimer(timer);
		timer = ControlTimer::create(this, delays[0]);
		open();
		event.consumed = 1;
	}
	void mouseUp(UI::MouseEvent& event) override
	{
		releaseTimer(timer);
		close();
		event.consumed = 1;
	}
	void onTimer(Timer*) override
	{
		const bool reversed = value->getType() == kReversedType;
		UValueBox::stepValue((rightButton != reversed) ? 1 : -1, value, shiftHeld());
		if(next < kDelayCount)
			restart();
	}

private:
	static constexpr int32 kDelayCount = 4;

	void restart()
	{
		releaseTimer(timer);
		timer = ControlTimer::create(this, delays[next]);
		next++;
	}

	bool rightButton = false;
	uint32 delays[kDelayCount] = {0, 300, 100, 30};
	int32 next = 0;
	Timer* timer = nullptr;
};

// A vertical drag: upward raises the value, a step at the first move and then one per three
// pixels; with Option held it opens the popup slider once instead.
class DragIncrementEditMode : public MouseEditMode, public UI::MouseMotionAdapter<UI::IMouseMotionListener>
{
public:
	using MouseEditMode::MouseEditMode;

	UI::IMouseMotionListener* getMotion() override { return this; }

	void mouseDown(UI::MouseEvent& event) override
	{
		editing.setMotionListener(this);
		lastY = event.position.y;
		open();
		event.consumed = 1;
	}
	void mouseDragged(UI::MouseEvent& event) override
	{
		event.consumed = 1;
		const double y = event.position.y;
		if(y == lastY || !std::isfinite(y))
			return;
		accumulated += lastY - y;
		double n = firstMove ? double((accumulated > 0) - (accumulated < 0)) : std::trunc(accumulated / kDragStep);
		if(value->getType() == kReversedType)
			n = -n;
		if(n != 0)
		{
			if(UValueBox::isPopupSliderModifier())
			{
				if(!popupRequested)
					editing.requestPopup();
				popupRequested = true;
			}
			else
				UValueBox::stepValue(Binding::truncateToInt32(n), value, shiftHeld());
			if(!firstMove)
				accumulated = std::fmod(std::round(accumulated), double(kDragStep));
			firstMove = false;
		}
		lastY = y;
	}
	void mouseUp(UI::MouseEvent& event) override
	{
		close();
		editing.setMotionListener(nullptr);
		event.consumed = 1;
	}

private:
	double lastY = 0;
	double accumulated = 0;
	bool firstMove = true;
	bool popupRequested = false;
};

} // namespace ValueBoxMouseEditingDetail

UValueBox::MouseEditing::MouseEditing(UValueBox& box) : box(box), value(box.getValue())
{
}

UValueBox::MouseEditing::~MouseEditing()
{
	unregister();
	// The mode closes its bracket while the editing is still whole.
	currentMode.reset();
}

void UValueBox::MouseEditing::registerWithBox()
{
	if(registered)
		return;
	registered = true;
	box.addMouseListener(this);
	box.addMouseMotionListener(this);
}

void UValueBox::MouseEditing::unregister()
{
	if(!registered)
		return;
	registered = false;
	box.removeMouseListener(this);
	box.removeMouseMotionListener(this);
}

void UValueBox::MouseEditing::beginEdit(Binding::Value* edited)
{
	editDepth++;
	if(edited)
		edited->beginEdit();
}

void UValueBox::MouseEditing::endEdit(Binding::Value* edited)
{
	editDepth--;
	if(edited)
		edited->endEdit(true);
	if(box.getStyle() & UValueBox::kCloseAfterChange)
		if(UWindow* window = box.getWindow())
			window->closeDeferred();
}

void UValueBox::MouseEditing::requestPopup()
{
	const bool horizontal = (box.getStyle() & UValueBox::kPopupSlider) != 0;
	GuardedPtr<UValueBox> target(&box);
	Model::JobPtr job = Model::makeJob([target, horizontal] {
		if(UValueBox* alive = target.get())
			alive->openPopupSlider(horizontal);
	});
	if(Model::IEventQueue* queue = Model::getEventQueue())
		queue->post(job);
	// A queue that takes no jobs: the popup opens at once.
	if(job)
		job->call();
}

void UValueBox::MouseEditing::mouseDown(UI::MouseEvent& event)
{
	using namespace ValueBoxMouseEditingDetail;
	std::unique_ptr<MouseEditMode> mode;
	const bool middle = event.kind == UI::MouseEvent::kMiddleButton ||
	                    (event.kind == 0 && (event.buttons & UI::MouseEvent::kMiddleButton));
	if(middle)
		mode = std::make_unique<MiddleMouseEditMode>(*this, value);
	else if(UValueBox::getMouseMode() == UValueBox::kStepOnLeftRightClick)
		mode = std::make_unique<IncrementEditMode>(*this, value);
	else
		mode = std::make_unique<DragIncrementEditMode>(*this, value);
	motionTarget = nullptr;
	currentMode = std::move(mode);
	// The moves and the release reach the box wherever the pointer goes meanwhile.
	if(UWindow* window = box.getWindow())
		window->setMouseCaptureView(&box);
	currentMode->mouseDown(event);
}

void UValueBox::MouseEditing::mouseUp(UI::MouseEvent& event)
{
	if(!currentMode)
		return;
	std::unique_ptr<ValueBoxMouseEditingDetail::MouseEditMode> ending = std::move(currentMode);
	ending->mouseUp(event);
	motionTarget = nullptr;
}

void UValueBox::MouseEditing::mouseMoved(UI::MouseEvent& event)
{
	if(UI::IMouseMotionListener* target = motionTarget)
		target->mouseMoved(event);
}

void UValueBox::MouseEditing::mouseDragged(UI::MouseEvent& event)
{
	if(UI::IMouseMotionListener* target = motionTarget)
		target->mouseDragged(event);
	event.consumed = 1;
}

void UValueBox::MouseEditing::mouseEntered(UI::MouseEvent& event)
{
	event.delivered = 1;
	event.consumed = 1;
}

void UValueBox::MouseEditing::mouseExited(UI::MouseEvent& event)
{
	if(editDepth > 0)
		event.delivered = 1;
	event.consumed = 1;
}

} // namespace Quillmark
