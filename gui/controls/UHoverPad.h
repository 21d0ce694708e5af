#pragma once
// Invisible controls that drive their value from the situation of the view: a hover pad sets
// its value to a number while the mouse rests over it and back to 0 after the mouse left, each
// after its own delay (all pads of a window are followed by one handler that looks at the
// mouse every 100 ms); a clipping pad sets its value when its parent has become smaller than
// the pad's initial size, so that a layout can switch to a compact form.

#include "base/Timer.h"
#include "gui/controls/UControl.h"
#include "gui/window/ICloseWindowNotification.h"

#include <vector>

namespace Quillmark {

class UHoverPad : public UControl, public ITimerCallback
{
public:
	SW_OBJECT_CLASS(UHoverPad, UControl)

	enum Style : int32
	{
		kHesitate = 0x1, // the show delay applies; without it the value is set after 1 ms
		kPersist = 0x2, // the hide delay applies; without it the value is cleared after 1 ms
		kModified = 0x4, // hovering counts only while a modifier key is held
		kOffOnRemove = 0x8 // the value goes to 0 when the pad leaves its window
	};
	enum MouseState : int32
	{
		kInside = 0x1,
		kButtonHeld = 0x2
	};
	static constexpr int32 kDefaultShowDelay = 75;
	static constexpr int32 kDefaultHideDelay = 500;
	static constexpr uint32 kPollPeriod = 100;
	static constexpr const char8* kHandlerAttribute = "HoverHandler";

	// Follows the hover pads of one window; kept in the window's attributes.
	class Handler : public CmObject, public ICloseWindowNotification, public ITimerCallback
	{
	public:
		SW_OBJECT_CLASS(Handler, CmObject)

		explicit Handler(UWindow* window);
		~Handler() override;

		// One tracking step.
		void onTimer(Timer* timer) override;
		void windowClosed(FUnknown* window) override;

		void addPad(UHoverPad* pad);
		void removePad(UHoverPad* pad);
		const std::vector<UHoverPad*>& getPads() const { return pads; }
		UWindow* getWindow() const { return window; }
		bool isPolling() const { return timer != nullptr; }

	private:
		UWindow* window;
		IPtr<Timer> timer;
		std::vector<UHoverPad*> pads;
		Point position;

		void resetAll();
	};

	// Delays of 0 or less take the defaults.
	UHoverPad(const Rect& rect, Binding::Value* value, int32 style, int32 showDelay, int32 hideDelay, int32 onValue);
	// The copy starts without timers: the timers call back their own pad.
	UHoverPad(const UHoverPad& other);
	~UHoverPad() override;

	CmObject* clone() const override { return new UHoverPad(*this); }

	// The window's handler, made and stored when there is none.
	static Handler* getHandler(UWindow* window);
	// The window's handler, or null: nothing is made.
	static Handler* findHandler(UWindow* window);

	// "Wheel" is left unhandled: hovering pads take no wheel edits.
	int32 notify(FMessage* message) override;
	void onActivate(bool active) override;
	bool removed(UView* parent) override;
	bool attached(UView* parent) override;
	bool isPluggable() const override { return false; }
	void onTimer(Timer* timer) override;

	int32 getShowDelay() const { return showDelay; }
	int32 getHideDelay() const { return hideDelay; }
	int32 getOnValue() const { return onValue; }
	int32 getMouseState() const { return mouseState; }
	bool hasShowTimer() const { return showTimer != nullptr; }
	bool hasHideTimer() const { return hideTimer != nullptr; }

private:
	friend class Handler;

	IPtr<Timer> showTimer;
	IPtr<Timer> hideTimer;
	int32 showDelay;
	int32 hideDelay;
	int32 onValue;
	int32 mouseState = 0;
	Point position;

	void startShowTimer();
	void startHideTimer();
	void showTimerFired();
	// Both timers go and the value returns to 0.
	void reset();
	void clearValue();
};

class UClippingPad : public UControl
{
public:
	SW_OBJECT_CLASS(UClippingPad, UControl)

	enum Style : int32
	{
		kVertical = 0x1,
		kFalseIfClipped = 0x2 // the minimum when clipped, the maximum otherwise
	};

	UClippingPad(const Rect& rect, Binding::Value* value, const Rect& initialRect, int32 style);
	UClippingPad(const UClippingPad& other) = default;
	CmObject* clone() const override { return new UClippingPad(*this); }

	// The creator of the control type "clipping-pad".
	static bool registerSkinCreator();

	bool attached(UView* parent) override;
	bool onSized(const Rect& oldClient) override;
	bool isPluggable() const override { return false; }

	const Rect& getInitialRect() const { return initialRect; }

private:
	Rect initialRect;

	void updateValue();
};

} // namespace Quillmark
