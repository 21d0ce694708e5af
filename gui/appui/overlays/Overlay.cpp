#include "gui/appui/overlays/Overlay.h"

#include "core/IEventQueue.h"
#include "core/NoEventQueue.h"
#include "core/WeakAddressRef.h"
#include "gui/app/UDesktop.h"
#include "gui/appui/overlays/Provider.h"
#include "gui/appui/controls/InteractionTiming.h"
#include "gui/controls/ControlTimer.h"
#include "gui/controls/UToolTipHandler.h"
#include "ui/context/View.h"

#include <algorithm>
#include <cstdint>

namespace Quillmark::AppUI::Overlays {

namespace OverlayDetail {

namespace Timing = Controls::Behaviors;

// Units of 25 pixels to whole pixels, truncated toward zero.
int32 marginPixels(double units)
{
	const double pixels = units * 25.0;
	if(!(pixels == pixels))
		return 0;
	if(pixels >= 1000000.0)
		return 1000000;
	if(pixels <= -1000000.0)
		return -1000000;
	return int32(pixels);
}

Rect clampedRect(int64 left, int64 top, int64 right, int64 bottom)
{
	auto clamp = [](int64 value) { return int32(std::clamp<int64>(value, INT32_MIN, INT32_MAX)); };
	return Rect(clamp(left), clamp(top), clamp(right), clamp(bottom));
}

class Wait : public Step
{
public:
	int32 getKind() const override { return Overlay::kWait; }
	void enter(Overlay& overlay) override
	{
		overlay.startStepTimer();
		remaining = Timing::twoThirdsDoubleClickTime();
	}
	void tick(Overlay& overlay) override
	{
		const bool last = remaining < Overlay::kStepPeriod;
		remaining -= Overlay::kStepPeriod;
		if(last)
			overlay.switchStep(Overlay::kShow);
	}
};

class Show : public Step
{
public:
	int32 getKind() const override { return Overlay::kShow; }
	void enter(Overlay& overlay) override
	{
		UToolTipHandler::setShowTooltips(false);
		overlay.setOpacityAnimationDuration(float(Timing::doubleClickTime()) / 2.0f / 1000.0f);
		overlay.setOpacity(1.0f);
		remaining = Timing::toastShowTime();
	}
	void tick(Overlay& overlay) override
	{
		remaining -= Overlay::kStepPeriod;
		Point mouse(-1000, -1000);
		if(UDesktop* desktop = UDesktop::getInstance())
			desktop->getMousePosition(mouse);
		if(mouse != Overlay::lastShowMouse())
		{
			Overlay::lastShowMouse() = mouse;
			// A mouse that never rests must not run the count over.
			remaining = int32(std::min<int64>(int64(remaining) + 1000, INT32_MAX));
		}
		if(remaining < 0)
			overlay.switchStep(Overlay::kHide);
	}
};

class Hide : public Step
{
public:
	int32 getKind() const override { return Overlay::kHide; }
	void enter(Overlay& overlay) override
	{
		const int32 doubleClick = Timing::doubleClickTime();
		overlay.setOpacityAnimationDuration(float(doubleClick) / 1000.0f);
		overlay.setOpacity(0.0f);
		remaining = int32(std::min<int64>(int64(doubleClick) + 50, INT32_MAX));
	}
	void tick(Overlay& overlay) override
	{
		const bool last = remaining < Overlay::kStepPeriod;
		remaining -= Overlay::kStepPeriod;
		if(last)
			overlay.switchStep(Overlay::kPost);
	}
	void retrigger(Overlay& overlay) override { overlay.switchStep(Overlay::kShow); }
};

class Post : public Step
{
public:
	int32 getKind() const override { return Overlay::kPost; }
	void enter(Overlay& overlay) override { overlay.cleanup(); }
};

Step* makeStep(int32 kind)
{
	switch(kind)
	{
	case Overlay::kWait:
		return new Wait;
	case Overlay::kShow:
		return new Show;
	case Overlay::kHide:
		return new Hide;
	default:
		return new Post;
	}
}

} // namespace OverlayDetail

// ---- params ----

OverlayParams::OverlayParams(const OverlayParams& other)
: target(other.target), toastRect(other.toastRect), margins{other.margins[0], other.margins[1], other.margins[2], other.margins[3]}
{
	setToast(other.toast);
}

OverlayParams& OverlayParams::operator=(const OverlayParams& other)
{
	if(this != &other)
	{
		setToast(other.toast);
		target = other.target;
		toastRect = other.toastRect;
		for(int32 i = 0; i < 4; ++i)
			margins[i] = other.margins[i];
	}
	return *this;
}

OverlayParams::~OverlayParams()
{
	setToast(nullptr);
}

void OverlayParams::setToast(Toast* given)
{
	if(given == toast)
		return;
	if(given)
		given->retain();
	if(Toast* old = toast)
	{
		toast = nullptr;
		old->release();
	}
	toast = given;
}

// ---- overlay ----

Overlay::Overlay(const OverlayParams& given) : UOverlayView(Rect(0, 0, 1, 1)), params(given)
{
	setWindowLevel(4);
	setOpacity(0.0f);
	targetId = idOf(params.target);
}

Overlay::~Overlay()
{
	if(params.toast)
		params.toast->detach(*this);
	if(Step* old = step)
	{
		step = nullptr;
		old->release();
	}
	stepTimer.reset();
	if(listening && params.target)
		params.target->removeViewListener(this);
	params.setToast(nullptr);
}

int64 Overlay::idOf(const UView* view)
{
	const UI::View* core = view ? view->getUIView() : nullptr;
	return core ? int64(core->id) : 0;
}

Point& Overlay::lastShowMouse()
{
	static Point last(-1, -1);
	return last;
}

bool Overlay::setup()
{
	UView* target = params.target;
	UWindow* window = target ? target->getWindow() : nullptr;
	if(!params.toast || params.toastRect.isEmpty() || !window)
		return false;
	listening = target->addViewListener(this);

	const int32 left = OverlayDetail::marginPixels(params.margins[0]);
	const int32 top = OverlayDetail::marginPixels(params.margins[1]);
	const int32 right = OverlayDetail::marginPixels(params.margins[2]);
	const int32 bottom = OverlayDetail::marginPixels(params.margins[3]);
	// In 64 bits: the rectangle is the caller's and may lie anywhere.
	Rect& toast = params.toastRect;
	const Point offset = target->getWindowOffset();
	const int64 x = int64(toast.left) + offset.x;
	const int64 y = int64(toast.top) + offset.y;
	const int64 width = int64(toast.right) - toast.left;
	const int64 height = int64(toast.bottom) - toast.top;
	setRect(OverlayDetail::clampedRect(x - left, y - top, x + width + right, y + height + bottom), false);
	toast = OverlayDetail::clampedRect(left, top, left + width, top + height);

	window->addView(IPtr<UView>(this));

	// The toast may outlive the overlay (a caller still holding the params): the function
	// asks only while the overlay lives.
	Core::ReferencePtr<Core::WeakAddressRef> alive =
	    Core::ReferencePtr<Core::WeakAddressRef>::adopt(Core::WeakAddressRef::add(Core::WeakGuard::address()));
	auto invalidate = [this, alive]() -> bool { return alive->isAlive() && invalid(); };
	if(params.toast->setup(*this, invalidate))
		setDrawFunc([this](UOverlayView*, GTK::PortDevice& port, const Rect&) {
			if(params.toast)
				params.toast->draw(port, *this);
		});
	else
		setDrawFunc({});
	return true;
}

void Overlay::switchStep(int32 kind)
{
	Step* made = OverlayDetail::makeStep(kind);
	if(made != step)
	{
		Step* old = step;
		step = made;
		if(old)
			old->release();
	}
	// The step may switch again or end the overlay from its enter.
	Core::ReferencePtr<Step> keep(step);
	IPtr<Overlay> self(this);
	step->enter(*this);
}

void Overlay::retrigger()
{
	if(step)
	{
		Core::ReferencePtr<Step> keep(step);
		IPtr<Overlay> self(this);
		step->retrigger(*this);
	}
}

void Overlay::onMoved()
{
	UOverlayView::onMoved();
	getProvider().overlayMoved(this);
}

bool Overlay::onSized(const Rect& oldClient)
{
	const bool done = UOverlayView::onSized(oldClient);
	getProvider().overlayMoved(this);
	return done;
}

void Overlay::startStepTimer()
{
	stepTimer = owned(ControlTimer::create(this, kStepPeriod));
}

void Overlay::onTimer(Timer* timer)
{
	if(timer != stepTimer.get() || !step)
		return;
	Core::ReferencePtr<Step> keep(step);
	IPtr<Overlay> self(this);
	step->tick(*this);
}

void Overlay::viewRemoved(const UI::ViewEvent& event)
{
	if(targetId != 0 && int64(event.viewId) == targetId)
		cleanup();
}

void Overlay::cleanup()
{
	if(cleanedUp)
		return;
	cleanedUp = true;
	IPtr<Overlay> self(this);
	stepTimer.reset();
	UView* target = params.target;
	if(target && listening)
		target->removeViewListener(this);
	listening = false;
	UWindow* window = target ? target->getWindow() : nullptr;
	// The window hands its reference back with the removal.
	if(window && getParent() == window && window->removeView(this))
		release();
	params.target = nullptr;
	// The job holds the overlay's own reference: it goes when the job is destroyed, whether
	// it ran or a queue dropped it.
	IPtr<Overlay> held = owned(this);
	Model::JobPtr job = Model::makeJob([held]() {});
	if(Model::IEventQueue* queue = Model::getEventQueue())
		queue->post(job);
}

} // namespace Quillmark::AppUI::Overlays
