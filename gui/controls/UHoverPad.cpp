/*
 * Switches a value on while the mouse is over a pad and back to 0 once it has left, and tells a
 * second kind of pad's value whether its parent has become too small. One handler per window, kept
 * in the window's attributes, polls the mouse by timer; pads join it when attached and leave it
 * when removed. Each poll records where the mouse is relative to every pad and then starts show or
 * hide timers, whose firing edits the values. Edits can run listeners that change the set of pads,
 * so loops work on held copies of the list.
 */
#include "gui/controls/UHoverPad.h"

#include "base/FMessage.h"
#include "base/OneTimeProcedure.h"
#include "gui/app/UController.h"
#include "gui/app/UDesktop.h"
#include "gui/controls/ControlTimer.h"
#include "gui/skin/FViewNode.h"
#include "gui/skin/SkinKeywords.h"
#include "gui/skin/UIWizard.h"
#include "gui/window/UWindow.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>

namespace Quillmark {

namespace UHoverPadDetail {

// Only a value that does not hold 0 is written back to 0.
void clearIfSet(Binding::Value* value)
{
	if(value->getValue() != 0)
		value->performEdit(0);
}

bool isTextEdit(UView* view)
{
	return view && view->isTypeOf("UTextEdit", true);
}

// A decimal attribute, else the fallback.
int32 intAttribute(FViewNode* node, const char8* name, int32 fallback)
{
	const char8* text = node->findAttribute(name);
	if(!text || !*text)
		return fallback;
	errno = 0;
	char* end = nullptr;
	const long long number = std::strtoll(text, &end, 10);
	// Text without leading digits or beyond 32 bits gives the fallback, while characters after the
	// number are ignored: "12px" gives 12.
	if(errno != 0 || end == text || number < INT32_MIN || number > INT32_MAX)
		return fallback;
	return int32(number);
}

UView* createClippingPad(FViewNode* node, IController* controller)
{
	static const SkinKeyword styleTable[] = {
	    {"vertical", UClippingPad::kVertical}, {"horizontal", 0}, {"false-if-clipped", UClippingPad::kFalseIfClipped}, {nullptr, 0}};
	UIWizard* wizard = UIWizard::getActiveWizard();
	// The node's name is what the value is looked up by, so a nameless node cannot make a pad.
	if(!node || !wizard || !*node->getName())
		return nullptr;
	IPtr<Binding::Value> value = owned(wizard->findIntValue(node->getName(), controller));
	if(!value)
		return nullptr;
	const Rect rect = node->getRect();
	const int32 width = intAttribute(node, "initWidth", rect.getWidth());
	const int32 height = intAttribute(node, "initHeight", rect.getHeight());
	int32 style = 0;
	parseKeywordFlags(node->findAttribute("style"), styleTable, style);
	// The sums are made in 64 bits and clamped, so a huge size cannot overflow: left 10 with
	// initWidth 200 gives right 210.
	const Rect initial(rect.left, rect.top, int32(std::clamp<int64>(int64(rect.left) + width, INT32_MIN, INT32_MAX)),
	                   int32(std::clamp<int64>(int64(rect.top) + height, INT32_MIN, INT32_MAX)));
	auto* pad = new UClippingPad(rect, value, initial, style);
	pad->setAttachFlags((style & UClippingPad::kVertical) ? 0xA00 : 0xF00);
	return pad;
}

bool registerClippingPad()
{
	return UClippingPad::registerSkinCreator();
}

const OneTimeProcedure gClippingPadProcedure(&registerClippingPad, "UClippingPad", 25);

} // namespace UHoverPadDetail

// ---- the hover pad ----

UHoverPad::UHoverPad(const Rect& rect, Binding::Value* value, int32 style, int32 showDelay, int32 hideDelay, int32 onValue)
: UControl(rect, nullptr, value, style), showDelay(showDelay > 0 ? showDelay : kDefaultShowDelay),
  hideDelay(hideDelay > 0 ? hideDelay : kDefaultHideDelay), onValue(onValue)
{
}

// The timers are not copied; a copy starts with none pending.
UHoverPad::UHoverPad(const UHoverPad& other)
: UControl(other), showDelay(other.showDelay), hideDelay(other.hideDelay), onValue(other.onValue),
  mouseState(other.mouseState), position(other.position)
{
}

UHoverPad::~UHoverPad()
{
	hideTimer.reset();
	showTimer.reset();
}

UHoverPad::Handler* UHoverPad::findHandler(UWindow* window)
{
	if(!window)
		return nullptr;
	FStringIDAttribute* attribute = window->find(kHandlerAttribute);
	return attribute ? castTo<Handler>(attribute->getObject()) : nullptr;
}

UHoverPad::Handler* UHoverPad::getHandler(UWindow* window)
{
	if(!window)
		return nullptr;
	if(Handler* found = findHandler(window))
		return found;
	auto* handler = new Handler(window);
	// The attribute list holds the handler's only reference.
	window->setObject(kHandlerAttribute, handler, 1, FStrIDAttributeList::kMarkNotCopied | FStrIDAttributeList::kMarkNotArchived);
	return handler;
}

bool UHoverPad::attached(UView* parent)
{
	if(Handler* handler = getHandler(getWindow()))
		handler->addPad(this);
	return UControl::attached(parent);
}

bool UHoverPad::removed(UView* parent)
{
	// Only a handler that exists can hold the pad.
	Handler* handler = findHandler(getWindow());
	// Writes 0 even when the value already holds 0, unlike reset below, which edits only a value
	// that is set.
	if(getStyle() & kOffOnRemove)
		getValue()->performEdit(0);
	reset();
	if(handler)
		handler->removePad(this);
	return UControl::removed(parent);
}

void UHoverPad::onActivate(bool active)
{
	if(!active)
		reset();
	UControl::onActivate(active);
}

int32 UHoverPad::notify(FMessage* message)
{
	// Keeps the wheel editing of the base class away from a value that only hovering should set.
	if(message && message->nameEquals("Wheel"))
		return 0;
	return UControl::notify(message);
}

void UHoverPad::reset()
{
	// Both timers go before the value is cleared, so a pending show cannot switch it on again
	// afterwards.
	showTimer.reset();
	hideTimer.reset();
	UHoverPadDetail::clearIfSet(getValue());
}

void UHoverPad::clearValue()
{
	getValue()->performEdit(0);
}

void UHoverPad::startShowTimer()
{
	// Without kHesitate the value is still set from a timer, only with the shortest delay.
	showTimer = owned(ControlTimer::create(this, uint32((getStyle() & kHesitate) ? showDelay : 1)));
}

void UHoverPad::startHideTimer()
{
	showTimer.reset();
	// A hide timer already running is kept; replacing it on each poll would push the hiding back
	// for as long as the mouse moves.
	if(!hideTimer)
		hideTimer = owned(ControlTimer::create(this, uint32((getStyle() & kPersist) ? hideDelay : 1)));
}

void UHoverPad::onTimer(Timer* timer)
{
	if(!timer)
		return;
	// The edits below run listeners that may release the pad, so it is held until the handler
	// returns.
	IPtr<UView> keep(this);
	if(timer == showTimer.get())
		showTimerFired();
	else if(timer == hideTimer.get())
	{
		// Dropped before the edit, which makes the timer fire once and lets a listener's edit meet
		// a pad with no hide pending.
		hideTimer.reset();
		clearValue();
	}
}

void UHoverPad::showTimerFired()
{
	showTimer.reset();
	bool inside = false;
	if(mouseState & kButtonHeld)
		inside = getFrameRect().pointInside(position);
	else
	{
		// The mouse is asked for anew, since it may have left the pad while the delay ran.
		Point mouse;
		inside = getMouseLocation(mouse) && getClientRect().pointInside(mouse);
	}
	if(inside)
		getValue()->performEdit(onValue);
}

// ---- the handler ----

UHoverPad::Handler::Handler(UWindow* window) : window(window)
{
	timer = owned(ControlTimer::create(this, kPollPeriod));
	window->addCloseNotification(this);
}

UHoverPad::Handler::~Handler()
{
	// windowClosed clears the pointer, so a handler that outlives its window does not call into it
	// here.
	if(window)
		window->removeCloseNotification(this);
	pads.clear();
	timer.reset();
}

void UHoverPad::Handler::windowClosed(FUnknown*)
{
	timer.reset();
	window = nullptr;
}

void UHoverPad::Handler::addPad(UHoverPad* pad)
{
	// Attaching a pad twice leaves a single entry, so one removal is enough.
	if(std::find(pads.begin(), pads.end(), pad) == pads.end())
		pads.push_back(pad);
}

void UHoverPad::Handler::removePad(UHoverPad* pad)
{
	pads.erase(std::remove(pads.begin(), pads.end(), pad), pads.end());
}

void UHoverPad::Handler::resetAll()
{
	// Resetting edits values, and a listener may remove pads meanwhile; the copy keeps both the
	// iteration and the pads valid.
	std::vector<IPtr<UHoverPad>> held(pads.begin(), pads.end());
	for(const IPtr<UHoverPad>& pad : held)
		pad->reset();
}

void UHoverPad::Handler::onTimer(Timer*)
{
	if(!window)
		return;
	// The window's attributes hold this handler, so holding the window also guards the handler
	// against a listener that lets the window go during the step.
	IPtr<UWindow> keepWindow(window);
	UDesktop* desktop = UDesktop::getInstance();
	UController& controller = UController::instance();
	if(window->isMaximized())
	{
		resetAll();
		return;
	}
	// While text is being edited the step is skipped without a reset: values and running timers
	// stay as they are.
	if(desktop && UHoverPadDetail::isTextEdit(desktop->getEditControl()))
		return;
	// Only document windows must be both frontmost and active; other window types go on to the
	// checks below.
	if(window->getWindowType() == UWindow::kDocumentWindow &&
	   (!window->isFrontmostOfType() || !desktop || desktop->getActiveWindow() != window))
	{
		resetAll();
		return;
	}
	if(!controller.isActive())
	{
		resetAll();
		return;
	}
	Point p;
	window->getMouseLocation(p);
	const bool buttonHeld = window->getMouseButtons() != 0;
	// With a button down the position is taken from the screen and the hit test is skipped, so a
	// drag that leaves the window does not reset the pads. If the screen position is unavailable,
	// the window's own answer is kept.
	if(buttonHeld)
	{
		Geometry::Point screen;
		if(controller.getMousePosition(screen))
		{
			// Clamped first, because converting a double beyond the int32 range is undefined.
			Point whole(int32(std::clamp(screen.x, double(INT32_MIN), double(INT32_MAX))),
			            int32(std::clamp(screen.y, double(INT32_MIN), double(INT32_MAX))));
			window->screenToLocal(whole);
			p = whole;
		}
	}
	else if(!window->hitTest(p))
	{
		resetAll();
		return;
	}
	// A mouse at rest needs no new evaluation, but a held button has every poll evaluated.
	if(p == position && !buttonHeld)
		return;
	position = p;
	// Edits run listeners that may take pads away: the step works on held pads.
	std::vector<IPtr<UHoverPad>> held(pads.begin(), pads.end());
	for(const IPtr<UHoverPad>& pad : held)
	{
		Point local = p;
		pad->windowToLocal(local);
		pad->position = local;
		const bool inside = pad->getClientRect().pointInside(local);
		pad->mouseState = (inside ? kInside : 0) | (buttonHeld ? kButtonHeld : 0);
	}
	// Collects the values under the mouse, because several pads may share one: moving from one
	// such pad to its neighbour must not switch the value off.
	std::vector<Binding::Value*> hovered;
	const bool modifierHeld = controller.getModifiers() != 0;
	for(const IPtr<UHoverPad>& pad : held)
	{
		if(!(pad->mouseState & kInside))
			continue;
		// A delay starts only for a value at 0 with no show pending, so repeated polls do not
		// restart it. With kModified any modifier key must be down as well.
		if(pad->getValue()->getValue() == 0 && !pad->showTimer && (!(pad->getStyle() & kModified) || modifierHeld))
			pad->startShowTimer();
		hovered.push_back(pad->getValue());
	}
	for(const IPtr<UHoverPad>& pad : held)
	{
		if((pad->mouseState & kInside) || std::find(hovered.begin(), hovered.end(), pad->getValue()) != hovered.end())
			continue;
		// A pad whose show is still pending also passes here; startHideTimer then cancels that
		// show.
		if(pad->getValue()->getValue() != 0 || pad->showTimer)
			pad->startHideTimer();
	}
}

// ---- the clipping pad ----

UClippingPad::UClippingPad(const Rect& rect, Binding::Value* value, const Rect& initialRect, int32 style)
: UControl(rect, nullptr, value, style), initialRect(initialRect)
{
}

bool UClippingPad::registerSkinCreator()
{
	// Makes a second call harmless: an existing creator is kept and counts as success.
	if(UIWizard::findControlCreator("clipping-pad"))
		return true;
	return UIWizard::registerControlCreator("clipping-pad", &UHoverPadDetail::createClippingPad);
}

void UClippingPad::updateValue()
{
	UView* parent = getParent();
	if(!parent)
		return;
	const Rect& frame = parent->getFrameRect();
	// Falling short in one direction is enough, and an equal size is not clipped: with an initial
	// 200 by 100, a parent of 180 by 100 is clipped.
	const bool clipped = frame.getWidth() < initialRect.getWidth() || frame.getHeight() < initialRect.getHeight();
	Binding::Value* value = getValue();
	// The style inverts the result: a clipped parent gives the maximum normally and the minimum
	// with kFalseIfClipped.
	const bool maximum = clipped != ((getStyle() & kFalseIfClipped) != 0);
	value->performEdit(maximum ? value->getMax() : value->getMin());
}

bool UClippingPad::attached(UView* parent)
{
	updateValue();
	return UControl::attached(parent);
}

bool UClippingPad::onSized(const Rect& oldClient)
{
	updateValue();
	return UControl::onSized(oldClient);
}

} // namespace Quillmark
