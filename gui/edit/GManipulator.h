#pragma once
// One mouse gesture in an editor view, from the press of the button to its release: the
// manipulator follows the pointer in a modal tracking loop, calls its hooks at every phase
// (1 start, 2 every step, 3 end) and afterwards turns the gesture into an edit, which the
// viewer that drives it carries out (GViewer::driveManipulator).
//
// Points and rectangles are in the view's coordinates. The tracking loops run on the
// application's controller: each pass reads the modifier keys and handles the pending events
// once, and the view and its window are held for the whole gesture, so that a window closed
// meanwhile ends the loop instead of leaving it with a dead view.

#include "base/CmObject.h"
#include "base/FAttributeValue.h"
#include "base/Rect.h"
#include "core/IReference.h"

#include <vector>

namespace Quillmark {

class GManipulationHook;
class GManipulator;
class GSelection;
class GViewer;
class UController;
class UOverlayDrawing;
class UView;
class UWindow;

namespace GTK {
class PortDevice;
}

// Carries out a finished manipulation in place of the manipulator.
class GInterpreter
{
public:
	virtual ~GInterpreter() = default;
	virtual bool interpret(GManipulator* manipulator) = 0;
};

class GManipulator : public CmObject, public FStrIDAttributeList
{
public:
	SW_OBJECT_CLASS(GManipulator, CmObject)

	enum Phase : int32
	{
		kNotStarted = 0,
		kStart = 1,
		kTracking = 2,
		kEnd = 3
	};

	enum Flags : uint16
	{
		// The driving viewer brackets the gesture with its edit controller's notice.
		kAnnounce = 0x1
	};

	// Modifier bits of the controller.
	enum Modifiers : uint32
	{
		kShiftKey = 1,
		kOptionKey = 2,
		kCommandKey = 4,
		kControlKey = 8
	};

	// Phase 0 and no flags.
	GManipulator();
	// Phase 1 and the announce flag. Neither the view nor the selection is counted.
	GManipulator(UView* view, const Point& start, GSelection* selection);
	// Every field; the copy's hooks are clones and its overlay is its own.
	GManipulator(const GManipulator& other);
	GManipulator& operator=(const GManipulator&) = delete;
	// Releases the hooks and closes the overlay.
	~GManipulator() override;

	CmObject* clone() const override { return new GManipulator(*this); }

	// Runs the gesture; false when nothing is to be interpreted.
	virtual bool manipulate() { return true; }
	// The interpreter's answer when one is set, else false.
	virtual bool interpret();
	virtual UView* getView() const { return view; }
	virtual void setView(UView* newView) { view = newView; }
	virtual bool isModifying() const { return true; }
	virtual int32 getPhase() const { return phase; }
	virtual bool wantsSnap() const { return true; }

	// The manipulator owns the hook from then on.
	void addHook(GManipulationHook* hook);
	bool hasHook(int32 type) const;
	int32 countHooks() const { return int32(hooks.size()); }
	GManipulationHook* getHook(int32 index) const;
	// Sets the phase; with tellView the view's `trackManipulator` hears of the point, then every
	// hook in order.
	void setPhase(const Point& point, int32 newPhase, bool tellView);
	// Redraws (show) or erases only the drawn feedback: the feedback hooks are called in phase 2
	// or 3, and the phase is restored.
	void showDrawFeedback(bool show, const Point& point);
	// A port over the view (else the manipulator's view) drawing into the overlay; null for a
	// view in no window.
	Core::ReferencePtr<GTK::PortDevice> getOverlayDevice(UView* target = nullptr);
	// Clears a rectangle (the view's coordinates) of the overlay.
	void eraseOverlay(const Rect& rect, UView* target = nullptr);

	GInterpreter* getInterpreter() const { return interpreter; }
	// Not counted.
	void setInterpreter(GInterpreter* value) { interpreter = value; }
	GSelection* getSelection() const { return selection; }
	const Point& getStart() const { return start; }
	uint16 getFlags() const { return flags; }
	void setFlags(uint16 bits) { flags = bits; }
	// The view as a viewer, null when it is none.
	GViewer* getViewer() const;

protected:
	// The view and its window held for the whole gesture, and the event passes of the tracking
	// loop.
	class Tracking
	{
	public:
		explicit Tracking(GManipulator& manipulator);
		~Tracking();
		Tracking(const Tracking&) = delete;
		Tracking& operator=(const Tracking&) = delete;

		// A mouse button is held.
		bool buttonHeld();
		// One pass: the modifier keys are read and the pending events handled (after a short
		// wait for one when none is pending). False when the application quits or the view left
		// its window meanwhile.
		bool poll();
		// Both: the loop goes on.
		bool next() { return buttonHeld() && poll(); }
		// The view left its window (or had none): the gesture is void.
		bool isViewLost() const { return viewLost; }
		UController& getController() const { return controller; }

	private:
		bool viewInWindow();

		UController& controller;
		IPtr<UView> view;
		IPtr<UWindow> window;
		bool viewLost = false;
	};

	// The tracking area: the visible part of the view's client area in its own coordinates, as
	// a viewer gives it.
	Rect getTrackingArea() const;
	// Every hook in order.
	void callHooks(const Point& point);
	// The view's `trackManipulator`, when it is a viewer.
	void tellView(const Point& point);

	// A value clamped into [low, high]; an inverted pair gives its lower edge.
	static int32 clampInto(int32 value, int32 low, int32 high);

	UView* view = nullptr;
	GInterpreter* interpreter = nullptr;
	GSelection* selection = nullptr;
	Point start;
	std::vector<IPtr<GManipulationHook>> hooks;
	int32 phase = kNotStarted;
	uint16 flags = 0;
	IPtr<UOverlayDrawing> overlay;
};

} // namespace Quillmark
