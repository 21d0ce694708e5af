#pragma once
// A timed overlay window that floats over a view of a window and draws a toast beside it: the
// toast's interfaces, the parameters an overlay is shown with, the step script (wait, fade in,
// stay, fade out, remove) and the overlay itself. The provider (Provider.h) shows and hides
// them; the mouse tracker (MouseTracker.h) tells them of the mouse.

#include "base/Rect.h"
#include "base/Timer.h"
#include "core/IReference.h"
#include "gui/views/UOverlayView.h"
#include "ui/context/ViewListeners.h"

#include <atomic>
#include <functional>

namespace Quillmark {

namespace GTK {
class PortDevice;
}

namespace AppUI::Overlays {

struct MouseSample;

// What a toast sees of its overlay.
class Info
{
public:
	virtual UView* getView() const = 0;
	// In overlay coordinates.
	virtual Rect getToastRect() const = 0;
	// Rect(0, 0, width, height) of the overlay.
	virtual Rect getBounds() const = 0;

protected:
	~Info() = default;
};

// The content of an overlay.
class Toast : public Core::ReferenceImpl<Core::IReference, std::atomic<int>>
{
public:
	// Keeps `invalidate` to ask for a redraw later; false: the overlay draws nothing.
	virtual bool setup(Info& info, std::function<bool()> invalidate) = 0;
	virtual void draw(GTK::PortDevice& device, Info& info) = 0;
	// The overlay is being destroyed: every registration that could call back goes.
	virtual void detach(Info& info) = 0;
};

struct OverlayParams
{
	OverlayParams() = default;
	OverlayParams(const OverlayParams& other);
	OverlayParams& operator=(const OverlayParams& other);
	~OverlayParams();

	// Takes a reference of its own; null is allowed (nothing is shown then).
	void setToast(Toast* given);

	Toast* toast = nullptr; // one reference
	UView* target = nullptr; // not owned
	// In the target view's coordinates when given to `show`.
	Rect toastRect;
	// Room around the toast inside the overlay, in units of 25 pixels: left, top, right, bottom.
	double margins[4] = {0, 0, 0, 0};
};

class Overlay;

// One step of an overlay's script. Each keeps its remaining time in milliseconds.
class Step : public Core::ReferenceImpl<Core::IReference, std::atomic<int>>
{
public:
	virtual void enter(Overlay&) {}
	// Every 50 ms.
	virtual void tick(Overlay&) {}
	// The overlay was asked to show again.
	virtual void retrigger(Overlay&) {}
	// 0 Wait, 1 Show, 2 Hide, 3 Post.
	virtual int32 getKind() const = 0;

	int32 remaining = 0;
};

class Overlay : public UOverlayView, public Info, public ITimerCallback, public UI::ViewAdapter<UI::IViewListener>
{
public:
	SW_OBJECT_CLASS(Overlay, UOverlayView)

	enum StepKind : int32
	{
		kWait = 0,
		kShow = 1,
		kHide = 2,
		kPost = 3
	};
	static constexpr int32 kStepPeriod = 50;

	// Level 4, opacity 0.
	explicit Overlay(const OverlayParams& params);
	~Overlay() override;

	CmObject* clone() const override { return nullptr; }

	// The overlay's id (its UI view's), also for a null view: 0.
	static int64 idOf(const UView* view);
	int64 getId() const { return idOf(this); }

	virtual UView* getTargetView() const { return params.target; }
	Rect getToastRect() const override { return params.toastRect; }
	virtual Rect getOverlayBounds() const { return getClientBounds(); }

	// The mouse over the toast, from the tracker; nothing here. The view's own mouse events
	// stay reachable under the same names.
	using UView::mouseEntered;
	using UView::mouseExited;
	using UView::mouseMoved;
	virtual void mousePressed(const MouseSample&) {}
	virtual void mouseReleased(const MouseSample&) {}
	virtual void mouseEntered(const MouseSample&) {}
	virtual void mouseExited(const MouseSample&) {}
	virtual void mouseMoved(const MouseSample&) {}
	virtual void mouseDragged(const MouseSample&) {}

	UView* getView() const override { return params.target; }
	Rect getBounds() const override { return getOverlayBounds(); }

	// Places the overlay in the target's window and sets its toast up; false without toast,
	// toast rect or window.
	bool setup();
	// A new step of the kind becomes current and enters.
	void switchStep(int32 kind);
	Step* getStep() const { return step; }
	int32 getStepKind() const { return step ? step->getKind() : -1; }
	void retrigger();
	// Stops the script, leaves the window and posts the release of the overlay's own
	// reference to the event queue.
	void cleanup();

	// The provider keeps the hit test's copy of the frame.
	void onMoved() override;
	bool onSized(const Rect& oldClient) override;

	void startStepTimer();
	void onTimer(Timer* timer) override;
	void viewRemoved(const UI::ViewEvent& event) override;

	// The last mouse position any Show step saw, (-1, -1) at first.
	static Point& lastShowMouse();

private:
	OverlayParams params;
	IPtr<Timer> stepTimer;
	Step* step = nullptr; // one reference
	int64 targetId = 0;
	bool listening = false;
	bool cleanedUp = false;
};

} // namespace AppUI::Overlays
} // namespace Quillmark
