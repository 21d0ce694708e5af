#pragma once
// What every concrete behaviour shares: the current state and its transitions, mouse capture,
// the renderer part under the mouse, the press-and-hold timer, the modifier clicks (Command
// alone resets the value, any modifier fires the aux command), the two control preferences,
// the custom params and the control's deferred actions. Each behaviour installs its neutral
// state in initState and returns to it in resetState.
//
// Every dispatch holds the state it calls, so that a handler may change the state it runs in;
// every entry of a behaviour that lost its product does nothing.

#include "base/Timer.h"
#include "base/values/Value.h"
#include "core/WeakAddressRef.h"
#include "gui/appui/controls/BehaviorBase.h"
#include "gui/appui/controls/StateBase.h"
#include "gui/preferences/StandardController.h"

#include <functional>
#include <string>

namespace Quillmark {
class TranslatedString;
} // namespace Quillmark

namespace Quillmark::AppUI {
class IConnect;
}

namespace Quillmark::AppUI::Controls::Behaviors {

// A deferred action of the control: it runs after the event has been dispatched.
using ControlAction = std::function<void(const IConnect&)>;

class BehaviorCommon : public BehaviorBase,
                       public ITimerCallback,
                       public Preferences::IPreferenceValueChangedListener,
                       public Core::WeakGuard
{
public:
	BehaviorCommon();
	~BehaviorCommon() override;

	// ---- IBehavior ----
	bool acceptsMouse() override { return isInteractive(); }
	bool wantsValueToast() override { return false; }
	int32 getDefaultToastPosition() override { return 1; }
	const TextCapture::Params* getTextOptions() override;
	bool hasState() override { return currentState != nullptr; }
	bool isCapturing() override { return capturing; }
	Structures::UInt32List getFocusActions() override;
	int32 performFocusAction(int32 action, int32 flags) override;
	int32 drawFocus(Graphics::IGraphicsPathSink* sink) override;
	void focusGained(int32 reason) override;
	void focusLost(int32 reason) override;
	UView* getFocusTarget() override;
	void openPopupAt() override {}
	int32 onContextMenu(UMenu* menu) override;
	uint8 getHoverPart() override { return hoverPart; }
	bool followsControlPreferences() override { return false; }
	int32 getDialMode() override;
	int16 getSliderMode() override;
	void setProductState(uint32 bits, bool on) override;
	bool wantsMouseListener() override { return true; }
	bool wantsMotionListener() override { return false; }
	bool usesHoldTimer() override { return false; }
	bool tracksHover() override { return false; }
	void attach() override;
	void detach() override;
	bool hasTooltip() override { return false; }
	bool getTooltip(String&, const Point&) override { return false; }
	void setCommand(const char8* text) override { command = text ? text : ""; }
	void setAuxCommand(const char8* text) override { auxCommand = text ? text : ""; }
	void setCustomParams(IParams* given) override;
	bool hasCustomParams() override { return params != nullptr; }
	IParams* getCustomParams() override { return params; }

	// ---- the state machine ----
	// Closes and leaves the current state, then enters and opens the next; the event ends
	// handled. The old state lives until its stateLeft returned.
	virtual void changeState(StateBase* next, UI::MouseEvent& event);
	// The current state, or the shared error state.
	virtual StateBase& getState();
	virtual ControlAction getSwitchAction();
	// Installs the state without calling it; capture ends.
	virtual void setInitialState(StateBase* state);

	// ---- UI::IMouseListener, UI::IMouseMotionListener ----
	void mouseEntered(UI::MouseEvent& event) override;
	void mouseExited(UI::MouseEvent& event) override;
	void mouseDown(UI::MouseEvent& event) override;
	void mouseUp(UI::MouseEvent& event) override;
	void mouseClicked(UI::MouseEvent& event) override;
	void mouseWheelMoved(UI::MouseEvent& event) override;
	void mouseMoved(UI::MouseEvent& event) override;
	void mouseDragged(UI::MouseEvent& event) override;

	Point getMouseDownPosition() const { return mouseDownPosition; }
	Point getMousePosition() const { return mousePosition; }
	// The point lies in the product's rectangle of the renderer part (left and top inclusive).
	bool hitRect(int32 part, const UI::MouseEvent& event);
	bool hitRect(int32 part, const Point& point);
	// The first of value, title and gadget under the event; 0 for none.
	virtual uint8 hitPart(const UI::MouseEvent& event);
	// For behaviours whose widget part acts on its own: the widget where it is hit, else hitPart's
	// answer; and the widget's tip, which shows over the widget only.
	uint8 hitWidgetOrPart(const UI::MouseEvent& event);
	bool widgetTooltip(String& text, const Point& where, const TranslatedString& tip);
	virtual void captureMouse(UI::MouseEvent& event);
	virtual void releaseMouse(UI::MouseEvent& event);
	void clearCapture() { capturing = false; }
	// The control's bound value is enabled.
	bool isValueEnabled();
	// The modifier clicks; true when they consumed the event.
	virtual bool handleClick(UI::MouseEvent& event);
	virtual void handleMousePress(UI::MouseEvent&) {}
	virtual void handleMouseRelease(UI::MouseEvent&) {}
	virtual void handleMouseWheel(UI::MouseEvent&) {}
	virtual void startDrag(UI::MouseEvent&) {}
	virtual void openPopup() {}

	// Replace the control's deferred actions; dropped when the product is not a unified control.
	void setAfterPressAction(ControlAction action);
	void setAfterReleaseAction(ControlAction action);

	// ---- BehaviorCommon ----
	void preferenceValueChanged(std::u16string_view name, const Preferences::Value& value) override;
	// The state bits that a focus action flashes; 0 here.
	virtual int32 getFocusFlashState() { return 0; }
	// Command alone resets the bound value to its default; true when it did.
	virtual bool resetValueOnClick(UI::MouseEvent& event);
	void onTimer(Timer* timer) override;

	const std::string& getCommand() const { return command; }
	const std::string& getAuxCommand() const { return auxCommand; }

	// A synthetic event: the current time and the keep-tracking flag, nothing else.
	static UI::MouseEvent makeSyntheticEvent();
	// Synthetic events name no view.
	static bool isSynthetic(const UI::MouseEvent& event);

	// One edit gesture on the bound value: begun when the neutral state is left, ended on
	// return. The value it began on is held and ended, even when the control was bound to
	// another meanwhile; an end without a begun gesture ends nothing.
	void beginEditGesture();
	void endEditGesture();

	// The value toast beside the control, for behaviours that want one and controls that show
	// no value text of their own; one at a time.
	void showValueToast();
	bool hasValueToast() const { return toastId != -1; }
	// Every toast of the control, whoever showed it.
	void removeValueToasts();

	// Stops listening, returns to the neutral state, stops the hold timer, removes the toast and
	// forgets the product: the control that is destroyed calls it before it lets go of the
	// behaviour, which timer states and deferred work may hold.
	void disconnect();

protected:
	// Stores the part under the event; true when it changed (pending 4096 on the product).
	bool updateHoverPart(const UI::MouseEvent& event);

private:
	Core::ReferencePtr<StateBase> currentState;
	bool capturing = false;
	std::string command;
	std::string auxCommand;
	IParams* params = nullptr; // one reference
	IPtr<Timer> holdTimer;
	IPtr<Binding::Value> gestureValue;
	Point mouseDownPosition;
	Point mousePosition;
	uint8 hoverPart = 0;
	int64 toastId = -1;
	int16 sliderMode = 0;
	int32 dialMode = 0;
	bool preferencesRegistered = false;
	bool pressConsumed = false;

	bool fireAuxCommand(UI::MouseEvent& event);
	void registerPreferences();
	void stopHoldTimer();
	void removeValueToast();
};

} // namespace Quillmark::AppUI::Controls::Behaviors
