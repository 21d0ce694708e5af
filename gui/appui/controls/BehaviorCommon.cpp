/*
 * Receives mouse, focus, timer and preference events for a control and passes them to the current
 * state object. Before a press or click reaches the state it is filtered by hit area, the
 * product's state bits, modifier clicks and whether the value is enabled. States replace one
 * another through changeState, so each dispatch holds the state it calls, and most mouse handlers
 * also hold the behaviour itself. Capture, hold timer, toast and edit gesture are kept here,
 * outside the states. The product pointer is not counted, so disconnect must run before the
 * product goes away.
 */
#include "gui/appui/controls/BehaviorCommon.h"

#include "components/TranslatedString.h"

#include "base/FMessage.h"
#include "gui/app/UController.h"
#include "gui/app/UDesktop.h"
#include "gui/appui/builder/CreatorParamParsing.h"
#include "gui/appui/controls/ControlMessages.h"
#include "gui/appui/controls/InteractionTiming.h"
#include "gui/appui/controls/TextCaptureParams.h"
#include "gui/appui/controls/UniControl.h"
#include "gui/appui/core/FocusBlinker.h"
#include "gui/appui/core/Params.h"
#include "gui/appui/overlays/Provider.h"
#include "gui/appui/overlays/ValueToast.h"
#include "gui/appui/renderers/IRenderer.h"
#include "gui/commands/GCommand.h"
#include "gui/commands/GCommandManager.h"
#include "gui/controls/ControlTimer.h"
#include "gui/controls/UControl.h"
#include "gui/preferences/PreferenceManager.h"
#include "gui/undo/GAction.h"
#include "gui/views/Informer.h"
#include "gui/window/UWindow.h"
#include "ui/context/UIEvents.h"

namespace Quillmark::AppUI::Controls::Behaviors {

namespace BehaviorCommonDetail {

Point pointOf(const UI::MouseEvent& event)
{
	return {Binding::truncateToInt32(event.position.x), Binding::truncateToInt32(event.position.y)};
}

bool inside(const Rect& rect, const Point& point)
{
	// Right and bottom are exclusive: a rectangle from 0 to 10 contains 9 but not 10. An empty
	// rectangle contains nothing, so a part without area cannot be hit.
	return point.x >= rect.left && point.x < rect.right && point.y >= rect.top && point.y < rect.bottom;
}

// A callable that does nothing. detach uses it to overwrite pending actions, and it is the default
// switch action, so callers can invoke the result without a test.
void nothing(const IConnect&) {}

// Holds the current state across one dispatch: its handler may replace it.
template <class Call>
void dispatch(BehaviorCommon& behavior, Call&& call)
{
	Core::ReferencePtr<StateBase> state(&behavior.getState());
	call(*state);
}

} // namespace BehaviorCommonDetail

using namespace BehaviorCommonDetail;

BehaviorCommon::BehaviorCommon() = default;

BehaviorCommon::~BehaviorCommon()
{
	capturing = false;
	// The preference manager was given a plain pointer to this object, so both registrations must
	// be withdrawn before it dies. The flag skips this for behaviours that never registered.
	if(preferencesRegistered)
		if(Preferences::IManager* manager = Preferences::getManager())
		{
			manager->removeValueChangedListener(Preferences::dialModePath(), this);
			manager->removeValueChangedListener(Preferences::sliderModePath(), this);
		}
	stopHoldTimer();
	// Only behaviours that want a toast show one; asking them is no longer possible here.
	removeValueToast();
	// Ends a gesture that is still open, so the value is not left in the middle of an edit.
	endEditGesture();
	if(params)
		params->release();
	currentState.reset();
}

UI::MouseEvent BehaviorCommon::makeSyntheticEvent()
{
	UI::MouseEvent event;
	event.time = UI::eventTime();
	// viewId keeps its default here; it is the field isSynthetic compares with zero.
	event.keepTracking = 1;
	return event;
}

bool BehaviorCommon::isSynthetic(const UI::MouseEvent& event)
{
	return event.viewId == 0;
}

void BehaviorCommon::beginEditGesture()
{
	// One gesture at a time: a second begin is ignored until endEditGesture has run. The value is
	// remembered so that the same one gets the end, even if the product has been given another
	// value by then.
	if(gestureValue || !product_)
		return;
	gestureValue = product_->getValue();
	if(gestureValue)
		beginValueEdit(gestureValue);
}

void BehaviorCommon::endEditGesture()
{
	// The member is moved out before the edit is ended, so a nested call finds nothing left to
	// end.
	if(IPtr<Binding::Value> value = std::move(gestureValue))
		endValueEdit(value);
}

const TextCapture::Params* BehaviorCommon::getTextOptions()
{
	// One set of defaults shared by the behaviours that do not override this. It is never deleted,
	// so it stays valid during static destruction as well.
	static const TextCapture::Params* shared = new TextCapture::Params;
	return shared;
}

// ---- focus ----

Structures::UInt32List BehaviorCommon::getFocusActions()
{
	Core::ReferencePtr<StateBase> state(&getState());
	return state->getFocusActions();
}

int32 BehaviorCommon::performFocusAction(int32 action, int32 flags)
{
	if(!product_)
		return 3;
	// The flash comes before the action, because the action may disconnect the behaviour from the
	// product that is to blink.
	if(const int32 bits = getFocusFlashState())
		Helpers::FocusBlinker::blink(product_, uint32(bits));
	int32 result = 3;
	dispatch(*this, [&](StateBase& state) { result = state.performFocusAction(*this, action, flags); });
	return result;
}

int32 BehaviorCommon::drawFocus(Graphics::IGraphicsPathSink* sink)
{
	int32 result = 3;
	dispatch(*this, [&](StateBase& state) { result = state.drawFocus(*this, sink); });
	return result;
}

void BehaviorCommon::focusGained(int32 reason)
{
	if(product_)
		dispatch(*this, [&](StateBase& state) { state.focusGained(*this, reason); });
}

void BehaviorCommon::focusLost(int32 reason)
{
	if(product_)
		dispatch(*this, [&](StateBase& state) { state.focusLost(*this, reason); });
}

UView* BehaviorCommon::getFocusTarget()
{
	return getState().getFocusTarget();
}

int32 BehaviorCommon::onContextMenu(UMenu* menu)
{
	if(!product_)
		return 0;
	// The same state bit also blocks presses, clicks and drags further down. Here it answers -1,
	// which differs from the 0 given without a product.
	if(product_->hasState(0x100))
		return -1;
	return offerContextMenu(*product_, menu);
}

// ---- preferences ----

void BehaviorCommon::registerPreferences()
{
	// Registration waits until a mode is first asked for. When no manager exists yet the flag
	// stays false, so the next query tries again.
	if(preferencesRegistered || !followsControlPreferences())
		return;
	Preferences::IManager* manager = Preferences::getManager();
	if(!manager)
		return;
	manager->addValueChangedListener(Preferences::dialModePath(), this);
	manager->addValueChangedListener(Preferences::sliderModePath(), this);
	preferencesRegistered = true;
}

int32 BehaviorCommon::getDialMode()
{
	registerPreferences();
	return dialMode;
}

int16 BehaviorCommon::getSliderMode()
{
	registerPreferences();
	return sliderMode;
}

void BehaviorCommon::preferenceValueChanged(std::u16string_view name, const Preferences::Value& value)
{
	// Values of another type are ignored and the last known mode stays. The slider mode is
	// narrowed to 16 bits when stored.
	if(!value.is<int32>())
		return;
	if(name == Preferences::dialModePath().getName())
		dialMode = value.getInt();
	else if(name == Preferences::sliderModePath().getName())
		sliderMode = int16(value.getInt());
}

// ---- product state, attach and detach ----

void BehaviorCommon::setProductState(uint32 bits, bool on)
{
	if(!product_)
		return;
	product_->setState(bits, on);
	product_->addDirtyFlags(kDirtySetup);
}

void BehaviorCommon::attach()
{
	if(!product_)
		return;
	// The state is set up before the listeners are added, so the first event already finds one.
	initState();
	UView* view = product_->getView();
	if(!view)
		return;
	if(wantsMouseListener())
		view->addMouseListener(this);
	if(wantsMotionListener())
		view->addMouseMotionListener(this);
}

void BehaviorCommon::detach()
{
	if(!product_)
		return;
	// Replaces actions still waiting on the control, so they do not run after the detach. Unlike
	// disconnect, this keeps product_, and attach can follow.
	setAfterPressAction(nothing);
	setAfterReleaseAction(nothing);
	initState();
	UView* view = product_->getView();
	if(!view)
		return;
	if(wantsMouseListener())
		view->removeMouseListener(this);
	if(wantsMotionListener())
		view->removeMouseMotionListener(this);
}

void BehaviorCommon::disconnect()
{
	if(!product_)
		return;
	if(UView* view = product_->getView())
	{
		// Both listeners are removed without asking whether they were wanted, so a changed answer
		// cannot leave this object registered.
		view->removeMouseListener(this);
		view->removeMouseMotionListener(this);
	}
	// Runs while product_ is still set, since an overriding initState may read it. The pointer is
	// cleared last for the same reason.
	initState();
	capturing = false;
	stopHoldTimer();
	removeValueToast();
	endEditGesture();
	product_ = nullptr;
}

// ---- the value toast ----

void BehaviorCommon::showValueToast()
{
	// An id of -1 means no toast is up; any other id blocks a second one.
	if(!product_ || !wantsValueToast() || toastId != -1)
		return;
	Rect valueRect;
	product_->getPartRect(Renderers::kValuePart, valueRect);
	// The toast stands in for a value display: a control whose value part has an area already
	// shows the value and gets no toast.
	if(!valueRect.isEmpty())
		return;
	toastId = Overlays::getProvider().show(Overlays::makeValueToastParams(*product_));
}

void BehaviorCommon::removeValueToast()
{
	if(toastId == -1)
		return;
	const int64 shown = toastId;
	// Forgotten before the hide call, so a nested removal does not hide the same toast twice.
	toastId = -1;
	Overlays::getProvider().hide(shown);
}

void BehaviorCommon::removeValueToasts()
{
	toastId = -1;
	// Hides by the id derived from the view and not by toastId, so it also works when this
	// behaviour has no toast on record.
	if(product_)
		if(UView* view = product_->getView())
			Overlays::getProvider().hide(Overlays::Overlay::idOf(view));
}

void BehaviorCommon::setCustomParams(IParams* given)
{
	// Null or empty parameters leave the current ones in place; this call cannot be used to clear
	// them.
	if(!given || !given->hasEntries() || given == params)
		return;
	// The new object is retained before the old one is released. This behaviour keeps one
	// reference, which the destructor gives back.
	given->retain();
	if(params)
		params->release();
	params = given;
}

// ---- the state machine ----

StateBase& BehaviorCommon::getState()
{
	// With no state set, the shared ErrorState takes the calls, so dispatch has no null case to
	// handle.
	if(currentState)
		return *currentState;
	return ErrorState::instance();
}

ControlAction BehaviorCommon::getSwitchAction()
{
	return nothing;
}

void BehaviorCommon::changeState(StateBase* next, UI::MouseEvent& event)
{
	// The old state may be the caller: it lives until its last call returned.
	Core::ReferencePtr<StateBase> old = currentState;
	// The order is closed and left on the old state, then the swap, then entered and opened on the
	// new one. Passing the current state again still runs all four calls, which restarts it.
	if(old)
	{
		old->stateClosed(*this, event);
		old->stateLeft(*this, event);
	}
	if(next != currentState.get())
		currentState = next;
	if(Core::ReferencePtr<StateBase> now = currentState)
	{
		now->stateEntered(*this, event);
		now->stateOpened(*this, event);
	}
	event.consumed = 1;
}

void BehaviorCommon::setInitialState(StateBase* state)
{
	// Unlike changeState this runs no enter or leave callbacks and needs no event. It also forgets
	// a capture, since the state that took it is gone.
	capturing = false;
	if(state != currentState.get())
		currentState = state;
}

void BehaviorCommon::setAfterPressAction(ControlAction action)
{
	if(!product_)
		return;
	// The type test makes the static_cast valid. On another kind of view the action is dropped
	// silently.
	if(UView* view = product_->getView(); view && view->isTypeOf("UniControl"))
		static_cast<UniControl*>(view)->setAfterPressAction(std::move(action));
}

void BehaviorCommon::setAfterReleaseAction(ControlAction action)
{
	if(!product_)
		return;
	if(UView* view = product_->getView(); view && view->isTypeOf("UniControl"))
		static_cast<UniControl*>(view)->setAfterReleaseAction(std::move(action));
}

// ---- the mouse ----

bool BehaviorCommon::hitRect(int32 part, const UI::MouseEvent& event)
{
	return hitRect(part, pointOf(event));
}

bool BehaviorCommon::hitRect(int32 part, const Point& point)
{
	if(!product_)
		return false;
	Rect rect;
	product_->getPartRect(uint8(part), rect);
	return inside(rect, point);
}

uint8 BehaviorCommon::hitWidgetOrPart(const UI::MouseEvent& event)
{
	if(hitRect(Renderers::kWidgetPart, event))
		return Renderers::kWidgetPart;
	// The qualified call skips overrides, so a derived hitPart can use this method without
	// recursing into itself.
	return BehaviorCommon::hitPart(event);
}

bool BehaviorCommon::widgetTooltip(String& text, const Point& where, const TranslatedString& tip)
{
	if(!hitRect(Renderers::kWidgetPart, where))
		return false;
	text = tip.text();
	return true;
}

uint8 BehaviorCommon::hitPart(const UI::MouseEvent& event)
{
	// The order settles overlaps: a point in both the value and the title counts as the value. 0
	// means none of the three was hit.
	for(uint8 part : {Renderers::kValuePart, Renderers::kTitlePart, Renderers::kGadgetPart})
		if(hitRect(part, event))
			return part;
	return 0;
}

bool BehaviorCommon::updateHoverPart(const UI::MouseEvent& event)
{
	const uint8 part = hitPart(event);
	// Returns true only on a change, so moves within one part neither mark the product dirty nor
	// notify the state.
	if(part == hoverPart)
		return false;
	hoverPart = part;
	if(product_)
		product_->addDirtyFlags(UniControl::kPendingHoverPart);
	return true;
}

void BehaviorCommon::captureMouse(UI::MouseEvent& event)
{
	event.keepTracking = 1;
	capturing = true;
	showValueToast();
}

void BehaviorCommon::releaseMouse(UI::MouseEvent& event)
{
	// Tracking is ended only if this behaviour captured the mouse; otherwise the event's flag is
	// left as it came.
	if(capturing)
	{
		event.keepTracking = 0;
		capturing = false;
	}
	// After a release the toast stays while the pointer is still over the layout part; mouseExited
	// removes it later.
	if(wantsValueToast() && !hitRect(Renderers::kLayoutChosenPart, event))
		removeValueToast();
}

bool BehaviorCommon::isValueEnabled()
{
	if(!product_)
		return false;
	UView* view = product_->getView();
	if(!view || !view->isTypeOf("UControl"))
		return false;
	Binding::Value* value = static_cast<UControl*>(view)->getValue();
	return value && value->isEnabled();
}

void BehaviorCommon::mouseEntered(UI::MouseEvent& event)
{
	if(!product_)
		return;
	event.consumed = 1;
	mousePosition = pointOf(event);
	if(!isValueEnabled())
		return;
	// Entering with a button held counts only if the last recorded press lay inside the control.
	// For a control of 40 by 20, a press at (39, 19) passes and one at (40, 19) does not. This
	// keeps a drag begun elsewhere from lighting up each control it crosses.
	if(event.buttons != 0 && !inside(Rect(0, 0, product_->getSize().x, product_->getSize().y), mouseDownPosition))
		return;
	Core::ReferencePtr<BehaviorCommon> keep(this);
	product_->getView()->setMouseInside(true);
	if(tracksHover() && updateHoverPart(event))
		dispatch(*this, [&](StateBase& state) { state.hoverPartChanged(*this, event); });
	dispatch(*this, [&](StateBase& state) { state.mouseEntered(*this, event); });
	showValueToast();
}

void BehaviorCommon::mouseExited(UI::MouseEvent& event)
{
	if(!product_)
		return;
	Core::ReferencePtr<BehaviorCommon> keep(this);
	product_->getView()->setMouseInside(false);
	if(tracksHover() && updateHoverPart(event))
		dispatch(*this, [&](StateBase& state) { state.hoverPartChanged(*this, event); });
	dispatch(*this, [&](StateBase& state) { state.mouseExited(*this, event); });
	// A captured drag goes on outside the control, so tracking is kept and the toast stays until
	// the release.
	if(capturing)
	{
		event.keepTracking = 1;
		event.consumed = 1;
		return;
	}
	if(wantsValueToast())
		removeValueToast();
}

void BehaviorCommon::mouseDown(UI::MouseEvent& event)
{
	if(!product_)
		return;
	Core::ReferencePtr<BehaviorCommon> keep(this);
	mouseDownPosition = mousePosition = pointOf(event);
	pressConsumed = false;
	if(!event.consumed && (event.buttons & UI::MouseEvent::kLeftButton) && hitRect(Renderers::kLayoutChosenPart, event))
	{
		// Modifier clicks are tried before the state sees the press; one that is taken starts
		// neither a state change nor the hold timer.
		if(!product_->hasState(0x100) && !handleClick(event))
		{
			if(isValueEnabled())
				dispatch(*this, [&](StateBase& state) { state.mouseDown(*this, event); });
			// The product is tested again because the state's handler may have disconnected the
			// behaviour. The timer does not depend on the value being enabled, and an earlier one
			// is stopped before it is replaced.
			if(usesHoldTimer() && product_)
			{
				stopHoldTimer();
				holdTimer = owned(ControlTimer::create(this, uint32(holdDelay())));
			}
		}
	}
	// Remembered for mouseClicked, which ignores the click that follows a consumed press, so one
	// gesture is not handled twice.
	pressConsumed = event.consumed != 0;
}

void BehaviorCommon::mouseUp(UI::MouseEvent& event)
{
	if(!product_)
		return;
	Core::ReferencePtr<BehaviorCommon> keep(this);
	// The capture ends before the state hears of the release, so a state that captures again in
	// its mouseUp is not undone here.
	releaseMouse(event);
	dispatch(*this, [&](StateBase& state) { state.mouseUp(*this, event); });
	stopHoldTimer();
}

void BehaviorCommon::mouseClicked(UI::MouseEvent& event)
{
	if(!product_)
		return;
	Core::ReferencePtr<BehaviorCommon> keep(this);
	mouseDownPosition = mousePosition = pointOf(event);
	if(event.consumed || pressConsumed || !hitRect(Renderers::kLayoutChosenPart, event) || product_->hasState(0x100) ||
	   handleClick(event))
		return;
	if(isValueEnabled())
		dispatch(*this, [&](StateBase& state) { state.mouseClicked(*this, event); });
}

void BehaviorCommon::mouseWheelMoved(UI::MouseEvent& event)
{
	if(!product_)
		return;
	Core::ReferencePtr<BehaviorCommon> keep(this);
	// The state gets a copy whose position is converted from window to local coordinates. Only the
	// consumed flag goes back, so the caller's event keeps its own position.
	UI::MouseEvent copy = event;
	if(UView* view = product_->getView())
	{
		Point where = pointOf(copy);
		view->windowToLocal(where);
		copy.position = {double(where.x), double(where.y)};
	}
	dispatch(*this, [&](StateBase& state) { state.mouseWheel(*this, copy); });
	if(copy.consumed)
		event.consumed = 1;
}

void BehaviorCommon::mouseMoved(UI::MouseEvent& event)
{
	if(!product_)
		return;
	Core::ReferencePtr<BehaviorCommon> keep(this);
	mousePosition = pointOf(event);
	if(tracksHover() && updateHoverPart(event))
		dispatch(*this, [&](StateBase& state) { state.hoverPartChanged(*this, event); });
	dispatch(*this, [&](StateBase& state) { state.mouseMoved(*this, event); });
}

void BehaviorCommon::mouseDragged(UI::MouseEvent& event)
{
	if(!product_)
		return;
	Core::ReferencePtr<BehaviorCommon> keep(this);
	mousePosition = pointOf(event);
	if(!product_->hasState(0x100))
		dispatch(*this, [&](StateBase& state) { state.mouseDragged(*this, event); });
}

// ---- clicks with modifiers ----

bool BehaviorCommon::handleClick(UI::MouseEvent& event)
{
	// The reset has priority; the auxiliary command is tried only when the reset did not apply or
	// failed.
	if(resetValueOnClick(event))
		return true;
	return fireAuxCommand(event);
}

bool BehaviorCommon::resetValueOnClick(UI::MouseEvent& event)
{
	if(!product_ || !isCommandKeyOnly())
		return false;
	Binding::Value* value = product_->getValue();
	if(!value)
		return false;
	// The scope lasts until the method returns, so the reset happens inside it. A failed reset
	// returns false with the event unconsumed.
	ValueEditScope scope(value);
	if(!value->resetToDefaultValue())
		return false;
	event.consumed = 1;
	return true;
}

bool BehaviorCommon::fireAuxCommand(UI::MouseEvent& event)
{
	// Needs a configured command and at least one modifier key, so a plain click does not fire it.
	if(auxCommand.empty() || UController::instance().getModifiers() == 0)
		return false;
	std::string category;
	std::string name;
	if(!splitCommandName(auxCommand, category, name))
		return false;
	GCommand* registered = GCommandManager::instance().findCommand(category.c_str(), name.c_str());
	if(!registered)
		return false;
	UDesktop* desktop = UDesktop::getInstance();
	// Held through the question and the command, either of which may close it.
	IPtr<UWindow> window(desktop ? desktop->getMouseWindow() : nullptr);
	if(!window)
		return false;
	IPtr<GAction> action = owned(new GAction(category.c_str(), name.c_str()));
	IPtr<FMessage> question = owned(new FMessage("CanInterpret"));
	question->setObject(GAction::kActionAttribute, action, 0);
	// If the window under the mouse can interpret the action, the registered command runs and a
	// notice with its name appears. Otherwise a fresh command with the same category and name runs
	// without a notice. The event is consumed either way.
	if(window->notify(question) == 1)
	{
		IPtr<GCommand> keep(registered);
		registered->execute(0);
		UI::Informer::Message notice(registered->getName());
		notice.setDuration(2000);
		UI::Informer::inform(notice);
	}
	else
	{
		IPtr<GCommand> command = owned(new GCommand(category.c_str(), name.c_str()));
		command->execute(0);
	}
	event.consumed = 1;
	return true;
}

// ---- the hold timer ----

void BehaviorCommon::onTimer(Timer* timer)
{
	// Ignores a timer that has since been stopped or replaced by a newer press.
	if(!timer || timer != holdTimer.get())
		return;
	Core::ReferencePtr<BehaviorCommon> keep(this);
	// Fires once: stopped before the state hears of it.
	stopHoldTimer();
	if(product_)
		dispatch(*this, [&](StateBase& state) { state.mouseHeld(*this); });
}

void BehaviorCommon::stopHoldTimer()
{
	// The member is emptied before stop is called, so a callback during the stop no longer matches
	// the hold timer.
	if(IPtr<Timer> timer = std::move(holdTimer))
		timer->stop();
}

} // namespace Quillmark::AppUI::Controls::Behaviors
