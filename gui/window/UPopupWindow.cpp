/*
 * Runs transient windows from opening to closing, with flag bits deciding which event ends them.
 * Activation, mouse, key and idle handlers each test their own bits and either request a deferred
 * close or arm a timer that onIdle() checks. kCloseOnDeactivate doubles as a suspend switch:
 * open() clears it on a parent popup and popupMenu() on the popup itself, and doClose() or the
 * menu listener puts it back. The static helpers build complete popups, set their rules and leave
 * them open. The platform menu call and background colour of UWindow are defined here too.
 */
#include "gui/window/UPopupWindow.h"

#include "base/FMessage.h"

#include <cmath>
#include "core/ProcessClock.h"
#include "gui/app/UBaseView.h"
#include "gui/app/UDesktop.h"
#include "gui/commands/GCommand.h"
#include "gui/skin/IController.h"
#include "gui/skin/UIWizard.h"
#include "gui/undo/GAction.h"
#include "gui/view/UScheme.h"
#include "gui/view/ViewFilters.h"
#include "gui/views/ULabel.h"
#include "ui/platform/IEventHandler.h"
#include "ui/platform/IFactory.h"
#include "ui/platform/IMenu.h"
#include "ui/platform/IPlugView.h"

namespace Quillmark {

SW_DEFINE_CLASS(UPopupWindow, UWindow)

namespace UPopupWindowDetail {

constexpr int32 kPanelBackColor = 19;
constexpr int32 kDataFieldBackColor = 12;
constexpr int32 kDataFieldForeColor = 13;
constexpr int32 kDataXLFontRole = 8;
// These bits belong to the style word, not to the window flags, although the numbers coincide:
// 0x10000 is kStyleNoActivate here and kAutoCloseArmed among the popup flags. Passing one to the
// setter of the other compiles and switches on an unrelated rule.
constexpr uint32 kStyleFrame = 0x80;
constexpr uint32 kStyleNoActivate = 0x10000;
constexpr uint32 kStyleCloseOnEnter = 0x20000;
constexpr uint32 kStyleCloseOnEscape = 0x40000;
constexpr const char8* kMessageMarker = "isPopupMsg";

struct MessageColors
{
	bool set = false;
	GTK::Color text{GTK::kBlackColor};
	GTK::Color back{GTK::kBlackColor};
};

// One instance for the process. popupMessage() reads it while building a message, so a later
// change affects the next message and not the one showing.
MessageColors& messageColors()
{
	static MessageColors colors;
	return colors;
}

// The point lies on the window's area, in the window's own coordinates.
bool liesInWindow(const UWindow& window, const Geometry::Point& point)
{
	// The far edges are exclusive: in a window 100 wide, x = 99.5 is inside and x = 100 is
	// outside.
	const Point size = window.getFrameSize();
	return point.x >= 0 && point.y >= 0 && point.x < size.x && point.y < size.y;
}

// Makes the template popup open right of the requested point, or left of it when the monitor
// has no room there.
class AdjustPopupTemplatePositionController : public FController
{
public:
	explicit AdjustPopupTemplatePositionController(const Point& requested) : requested(requested) {}

	int32 notify(FMessage* message) override
	{
		if(!message || !message->nameEquals("Before Open"))
			return 0;
		auto* window = objectCast<UWindow>(message->getObject("Window"));
		UDesktop* desktop = UDesktop::getInstance();
		if(!window || !desktop)
			return 0;
		// The frame may already have been shifted by runPopupTemplate(), so the wish is compared
		// with the requested point and not with the frame. Example: x = 1900 is requested for a
		// width of 300 and placing moved the left edge to 1620; that differs from 1900, so the
		// popup becomes 1600 to 1900 and ends at the point.
		const Rect frame = window->getFrameRect();
		Rect rect = frame;
		desktop->placeOnMouseMonitor(rect);
		if(rect.left != requested.x)
		{
			// No room right of the point: the popup ends at it instead.
			const int32 width = rect.getWidth();
			rect.right = requested.x;
			// Computed in 64 bits and held at INT32_MIN, as a point far to the left minus the
			// width could overflow 32 bits.
			rect.left = int32(std::max<int64>(int64(requested.x) - width, INT32_MIN));
			desktop->placeOnMouseMonitor(rect);
		}
		if(rect == frame)
			return 1;
		window->setRect(rect, true);
		return 1;
	}

private:
	Point requested;
};

} // namespace UPopupWindowDetail

// Gives the popup its deactivation rule back when the platform menu closes.
class UPopupWindow::PopupMenuCloseListener : public FObject, public UI::Platform::IPopupMenuListener
{
public:
	// Holds a reference to the popup until restore(), so the popup outlives the menu's closing
	// report even if it was closed in between.
	explicit PopupMenuCloseListener(UPopupWindow* popup) : popup(popup) {}

	tresult queryInterface(const FUID& iid, void** object) override
	{
		if(iid == UI::Platform::IPopupMenuListener::iid)
		{
			addRef();
			*object = static_cast<UI::Platform::IPopupMenuListener*>(this);
			return ResultOk;
		}
		return FObject::queryInterface(iid, object);
	}
	// Both bases share the one FObject count, so a reference taken through either interface is
	// released correctly through the other.
	uint32 addRef() override { return FObject::addRef(); }
	uint32 release() override { return FObject::release(); }

	void popupMenuClosed(UI::Platform::IPopupMenu* menu) override { restore(menu); }

	// Once only: the rule comes back and the listener leaves the menu.
	void restore(UI::Platform::IPopupMenu* menu)
	{
		// Leaving the menu may drop the last reference to this listener while restore() still
		// runs.
		IPtr<PopupMenuCloseListener> keep(this);
		if(popup)
		{
			popup->setPopupFlag(kCloseOnDeactivate, true);
			popup = nullptr;
		}
		if(menu)
			menu->removePopupMenuListener(this);
	}

private:
	IPtr<UPopupWindow> popup;
};

// ---- the window's share for popups ----

int32 UWindow::popupMenu(UI::Platform::IPopupMenu* menu, const Geometry::Rect& rect, int32 defaultTag)
{
	UI::Platform::IWindow* platform = getPlatformWindow();
	void* native = platform ? platform->getNativeHandle() : nullptr;
	if(!native)
		return ResultInternalError;
	if(!menu)
		return ResultInvalidArgument;
	// The menu may run events before popup() returns, and those can close this window; both
	// references keep the window and its platform side alive for the call.
	IPtr<UWindow> keep(this);
	IPtr<UI::Platform::IWindow> holdPlatform(platform);
	// Casting a NaN or an out-of-range double to int32 is undefined, so non-finite values become 0
	// and the others are cut toward zero and clamped: 12.9 gives 12, 1e12 gives 2147483647.
	auto whole = [](double value) {
		return std::isfinite(value) ? int32(std::clamp(std::trunc(value), -2147483648.0, 2147483647.0)) : 0;
	};
	const int32 x = whole(rect.origin.x);
	// With a default item the menu starts at the rectangle's top, otherwise below it: for y = 10
	// and height 20 a tag of 3 gives 10, a tag of -1 gives 30.
	const int32 y = whole(defaultTag >= 0 ? rect.origin.y : rect.origin.y + rect.size.height);
	// x fills the low half and y the high half. The step through uint32 keeps a negative x from
	// spreading its sign into y: x = -1, y = 2 packs to 0x00000002FFFFFFFF.
	const uint64 point = uint64(uint32(x)) | uint64(uint32(y)) << 32;
	UI::Platform::PopupOptions options;
	options.positionTag = defaultTag;
	return menu->popup(native, kPlatformTypeNSView, point, std::max(whole(rect.size.width), 0), options);
}

void UWindow::setBackgroundColor(const GTK::Color& color)
{
	background.setColor(color);
	// The flag makes getBackgroundColor() answer this colour from now on instead of the scheme's.
	// The platform window is told only if one exists already.
	setWindowFlag(kOwnBackgroundColor, true);
	if(UI::Platform::IWindow* platform = getPlatformWindow())
		platform->setBackgroundColor(color.toARGB());
}

GTK::Color UWindow::getBackgroundColor() const
{
	if(hasOwnBackgroundColor())
		return background.getColor();
	return getScheme()->getColor(UScheme::kWindowBack).getColor();
}

// ---- the popup window ----

UPopupWindow::UPopupWindow() : UPopupWindow(Rect(), 0, nullptr)
{
}

UPopupWindow::UPopupWindow(const Rect& rect, uint32 style, const char16* title) : UWindow(rect, style, title)
{
	setCanBecomeMain(false);
	setCanBecomeKey(false);
	setBackgroundBrush(GTK::Brush(getScheme()->getColor(UPopupWindowDetail::kPanelBackColor).getColor()));
}

UPopupWindow::~UPopupWindow()
{
	// Takes the popup off the idle list before its memory goes, and then gives back the reference
	// to the parent.
	if(UDesktop* desktop = UDesktop::getInstance())
		desktop->registerIdleView(this, false);
	setParentPopup(nullptr);
}

CmObject* UPopupWindow::clone() const
{
	auto* copy = new UPopupWindow(getFrameRect(), getStyle(), getTitle().text16());
	// The copy keeps the rules, but has its own life: no timer of the original and no parent to
	// hand back to.
	constexpr uint32 kRules = kCloseOnDeactivate | kCloseOnOutsideClick | kCloseOnClick | kKeepWhileUnderMouse |
	                          kAllowOffScreen | kCloseOnMouseLeave | kChildPopup | kCloseOnMouseUp;
	// kAutoCloseArmed is left out of the mask because the copy is not on the idle list. The delay
	// copied below is therefore only a stored value until something arms it.
	copy->setWindowFlag(getWindowFlags() & kRules, true);
	copy->setCanBecomeKey(hasWindowFlag(kCanBecomeKey));
	copy->autoCloseDelay = autoCloseDelay;
	return copy;
}

void UPopupWindow::update(CmObject* changed, int32 message)
{
	if(auto* object = objectCast<CmObject>(getController()))
		object->update(changed, message);
	else
		UWindow::update(changed, message);
}

GTK::Color UPopupWindow::getBackgroundColor() const
{
	if(hasOwnBackgroundColor())
		return UWindow::getBackgroundColor();
	return getScheme()->getColor(UPopupWindowDetail::kPanelBackColor).getColor();
}

int32 UPopupWindow::now()
{
	return static_cast<int32>(Time::getProcessClock()->processMilliseconds());
}

// Example: armed at 0x7FFFFFF0 and checked at 0x80000010, the signed times jump from positive to
// negative, yet the wrapped difference is 32 ms. A check time just before the start gives a huge
// difference, which the upper bound rejects.
bool UPopupWindow::autoCloseDue(int32 at) const
{
	// The process clock wraps at 32 bits: the elapsed time is the wrapped difference.
	const uint32 elapsed = static_cast<uint32>(at) - static_cast<uint32>(autoCloseStart);
	return autoCloseDelay >= 0 && elapsed >= static_cast<uint32>(autoCloseDelay) && elapsed < 0x80000000u;
}

// Arming again while armed replaces the delay and restarts the count, so a hover close overwrites
// a delay set earlier. Without the idle registration the flag alone would close nothing.
void UPopupWindow::armAutoClose(int32 milliseconds)
{
	if(UDesktop* desktop = UDesktop::getInstance())
		desktop->registerIdleView(this, true);
	setWindowFlag(kAutoCloseArmed, true);
	autoCloseDelay = milliseconds;
	autoCloseStart = now();
}

void UPopupWindow::disarmAutoClose()
{
	setWindowFlag(kAutoCloseArmed, false);
	if(UDesktop* desktop = UDesktop::getInstance())
		desktop->registerIdleView(this, false);
}

// Disarming leaves the stored delay as it was, so getAutoCloseDelay() can still answer the
// previous value afterwards.
void UPopupWindow::setAutoCloseDelay(int32 milliseconds)
{
	if(milliseconds <= 0)
		disarmAutoClose();
	else
		armAutoClose(milliseconds);
}

void UPopupWindow::restartAutoCloseTimer()
{
	if(hasWindowFlag(kAutoCloseArmed))
		autoCloseStart = now();
}

// The new parent is retained before the old one is released, and the member is changed first, so
// code run by that release already sees the new state.
void UPopupWindow::setParentPopup(UPopupWindow* popup)
{
	if(popup == parentPopup)
		return;
	if(popup)
		popup->addRef();
	UPopupWindow* old = parentPopup;
	parentPopup = popup;
	if(old)
		old->release();
}

void UPopupWindow::onActivate(bool active)
{
	// A popup that is about to close skips the base class's deactivation handling. With the rule
	// suspended, losing activation is handled as for any window.
	if(!active && hasWindowFlag(kCloseOnDeactivate))
		closeDeferred(this);
	else
		UWindow::onActivate(active);
}

bool UPopupWindow::open()
{
	// An open popup returns before the parent logic, so opening it twice cannot link it to another
	// parent.
	if(isOpen() && getPlatformWindow())
		return true;
	if(hasWindowFlag(kChildPopup))
	{
		setWindowFlag(kCloseOnOutsideClick, true);
		UDesktop* desktop = UDesktop::getInstance();
		auto* top = desktop ? objectCast<UPopupWindow>(desktop->findWindowByType(kPopupWindow)) : nullptr;
		// Only a popup that can be key and has its rule on becomes the parent, since doClose()
		// later activates it and switches the rule on. The rule is cleared before UWindow::open(),
		// where the new window could take activation and so close the parent.
		if(top && top != this && top->hasWindowFlag(kCloseOnDeactivate) && top->hasWindowFlag(kCanBecomeKey))
		{
			top->setWindowFlag(kCloseOnDeactivate, false);
			setParentPopup(top);
		}
		else
			setParentPopup(nullptr);
	}
	if(!UWindow::open())
		return false;
	// mouseExited() ignores exits while this bit is off, so a hover popup needs it; it also lets a
	// menu or child popup suspend the hover close.
	if(hasWindowFlag(kCloseOnMouseLeave))
		setWindowFlag(kCloseOnDeactivate, true);
	return true;
}

void UPopupWindow::doClose()
{
	// The base close may drop the last outside reference, and parentPopup is read after it.
	IPtr<UPopupWindow> keep(this);
	// A popup that stays on the idle list would be closed again by the next idle pass.
	disarmAutoClose();
	UWindow::doClose();
	if(UPopupWindow* parent = parentPopup)
	{
		// Clearing the member releases the popup's own reference, so the parent is held separately
		// until it has been reactivated.
		IPtr<UPopupWindow> held(parent);
		setParentPopup(nullptr);
		// A parent that closed meanwhile has nothing to take back.
		if(parent->isOpen() && !parent->hasWindowFlag(kClosing))
		{
			// Activation comes before the rule: with the rule on, a deactivation arriving during
			// the switch would close the parent as well.
			parent->activate();
			parent->setWindowFlag(kCloseOnDeactivate, true);
		}
	}
}

int32 UPopupWindow::mouseDown(UI::MouseEvent& event)
{
	lastDownInside = UPopupWindowDetail::liesInWindow(*this, event.position);
	if(!lastDownInside && hasWindowFlag(kCloseOnOutsideClick))
	{
		// An outside click is treated as lost activation, so it closes the popup only if
		// kCloseOnDeactivate is on. While a child popup suspends that rule, the click is still
		// consumed but this popup stays.
		onActivate(false);
		event.consumed = 1;
		return kHandled;
	}
	if(hasWindowFlag(kCloseOnClick))
	{
		closeDeferred(this);
		event.consumed = 1;
		return kHandled;
	}
	return UWindow::mouseDown(event);
}

int32 UPopupWindow::mouseUp(UI::MouseEvent& event)
{
	if(hasWindowFlag(kCloseOnMouseUp))
	{
		closeDeferred(this);
		return kNotHandled;
	}
	return UWindow::mouseUp(event);
}

int32 UPopupWindow::mouseMoved(UI::MouseEvent& event)
{
	if(hasWindowFlag(kCloseOnMouseLeave))
		return kNotHandled;
	return UWindow::mouseMoved(event);
}

int32 UPopupWindow::mouseEntered(UI::MouseEvent& event)
{
	if(hasWindowFlag(kCloseOnMouseLeave) && UPopupWindowDetail::liesInWindow(*this, event.position))
	{
		disarmAutoClose();
		return kNotHandled;
	}
	return UWindow::mouseEntered(event);
}

int32 UPopupWindow::mouseExited(UI::MouseEvent& event)
{
	if(!hasWindowFlag(kCloseOnMouseLeave))
		return UWindow::mouseExited(event);
	// The rule is off while a platform menu or child popup is open; moving the mouse over to that
	// must not start the close.
	if(!hasWindowFlag(kCloseOnDeactivate))
		return kNotHandled;
	UI::Platform::IEventHandler* handler = UI::Platform::getEventHandler();
	Geometry::Point mouse;
	if(!handler || !handler->getMousePosition(mouse))
		return kNotHandled;
	// The platform may report the exit while the mouse still lies over the popup.
	const Geometry::Rect& frame = getPreciseFrameRect();
	if(mouse.x >= frame.left() && mouse.x < frame.right() && mouse.y >= frame.top() && mouse.y < frame.bottom())
		return kNotHandled;
	armAutoClose(kHoverCloseDelay);
	return kNotHandled;
}

bool UPopupWindow::onKeyDown(const UKeyCode& key)
{
	// The base class goes first, so a command is looked up only for keys it left unhandled.
	if(UWindow::onKeyDown(key))
		return true;
	if(!hasWindowFlag(kCanBecomeKey))
		return false;
	if(key.isEmpty())
		return true;
	GKeyCommand* command = getCommandManager()->findKeyCommand(key);
	if(!command)
		return false;
	// The command's names are converted to UTF-8 in place, as text8() is handed to the action
	// below. The action travels in an "Interpret" message, and the key counts as handled only if
	// notify() answers 1.
	String category(command->getCategory());
	String name(command->getName());
	category.toMultiByte(kCP_UTF8);
	name.toMultiByte(kCP_UTF8);
	IPtr<GAction> action = owned(new GAction(category.text8(), name.text8()));
	IPtr<FMessage> message = owned(new FMessage("Interpret"));
	message->setObject("Action", action.get(), 2);
	return notify(message) == 1;
}

void UPopupWindow::onIdle()
{
	if(hasWindowFlag(kAutoCloseArmed) && autoCloseDue(now()))
	{
		// The timer stays armed and is not restarted: with a delay of 2000 ms and the mouse
		// leaving after 5000 ms, the next idle pass closes the popup at once.
		if(hasWindowFlag(kKeepWhileUnderMouse))
			if(UDesktop* desktop = UDesktop::getInstance(); desktop && desktop->getMouseWindow() == this)
				return;
		// Off the idle list first, so that no later pass closes it again.
		disarmAutoClose();
		closeAndRelease();
		return;
	}
	UWindow::onIdle();
}

int32 UPopupWindow::popupMenu(UI::Platform::IPopupMenu* menu, const Geometry::Rect& rect, int32 defaultTag)
{
	IPtr<PopupMenuCloseListener> listener;
	if(menu && hasWindowFlag(kCloseOnDeactivate))
	{
		// Cleared before the menu shows, because the menu may take activation and the popup would
		// close beneath it. The listener is added only if the rule was on, so a popup without the
		// rule does not gain it afterwards.
		setWindowFlag(kCloseOnDeactivate, false);
		listener = owned(new PopupMenuCloseListener(this));
		menu->addPopupMenuListener(listener);
	}
	const int32 result = UWindow::popupMenu(menu, rect, defaultTag);
	// No menu showed: nothing will report its closing.
	if(listener && result == ResultInternalError)
		listener->restore(menu);
	return result;
}

bool UPopupWindow::openPopup()
{
	setWindowFlag(kCloseOnDeactivate, true);
	setStyle(UPopupWindowDetail::kStyleCloseOnEscape, true);
	if(!isVisible() || !isOpen())
		open();
	return true;
}

bool UPopupWindow::runPopup()
{
	// The modal run may close the popup and drop its other references before requestClose() is
	// reached.
	IPtr<UPopupWindow> keep(this);
	setWindowFlag(kCloseOnDeactivate, true);
	setStyle(UPopupWindowDetail::kStyleCloseOnEscape, true);
	UDesktop* desktop = UDesktop::getInstance();
	if(!desktop || desktop->runPopup(this) != ResultOk)
		requestClose();
	return true;
}

bool UPopupWindow::runPopupTemplate(const char8* templateName, IController* controller, const Point& position,
                                    uint32 style, const char8* windowType)
{
	if(!controller || !templateName)
		return false;
	UIWizard* wizard = UIWizard::getInstance();
	IPtr<UView> view = wizard ? owned(wizard->createView(templateName, controller, nullptr)) : IPtr<UView>();
	if(!view)
		return false;
	if(style == 0)
		if(auto* base = objectCast<UBaseView>(view.get()))
			style = static_cast<uint32>(base->getWindowStyle());
	const Point size = view->getFrameSize();
	// The far edges are added in 64 bits and held at INT32_MAX, so a position near the limit
	// cannot wrap to a negative edge.
	Rect rect(position.x, position.y, int32(std::min<int64>(int64(position.x) + size.x, INT32_MAX)),
	          int32(std::min<int64>(int64(position.y) + size.y, INT32_MAX)));
	if(UDesktop* desktop = UDesktop::getInstance())
		desktop->placeOnMouseMonitor(rect);
	IPtr<UPopupWindow> window = owned(new UPopupWindow(rect, style, nullptr));
	window->setStyle(UPopupWindowDetail::kStyleCloseOnEnter | UPopupWindowDetail::kStyleCloseOnEscape, true);
	// Reverses the constructor's default. Without it onKeyDown() would not look up commands, and a
	// child popup opened from here would not take this window as its parent.
	window->setCanBecomeKey(true);
	window->addView(view);
	IPtr<UPopupWindowDetail::AdjustPopupTemplatePositionController> adjust =
	    owned(new UPopupWindowDetail::AdjustPopupTemplatePositionController(position));
	// Must be set before open(): the controller moves the window when it receives "Before Open".
	window->setController(adjust.get());
	if(windowType && *windowType)
		window->setWindowTypeName(windowType);
	if(UView* focus = window->findDeepestFirstViewIf(ViewFilters::canFocus()))
		window->setFocusView(focus);
	window->setWindowFlag(kCloseOnDeactivate, true);
	window->setStyle(UPopupWindowDetail::kStyleCloseOnEscape, true);
	if(!window->isVisible() || !window->isOpen())
		window->open();
	return true;
}

UPopupWindow* UPopupWindow::popupMessage(const char16* text, int32 durationMs)
{
	using namespace UPopupWindowDetail;
	UDesktop* desktop = UDesktop::getInstance();
	// Messages are recognised by the presence of the marker attribute, whatever its value, so each
	// message built below must carry it.
	if(desktop)
		desktop->closeWindowsIf([](UWindow* window) -> bool { return window->find(kMessageMarker) != nullptr; });
	IPtr<ULabel> label = owned(new ULabel(Rect(), text, 0, ULabel::kFitWidth | ULabel::kFitHeight));
	UScheme* scheme = UScheme::getCurrent(UScheme::getDefault());
	const MessageColors& colors = messageColors();
	// The font is set before the frame is read, since the label fits its size to its text. The
	// label then takes the padded area: 80 x 16 becomes 90 x 20.
	label->setFontRole(kDataXLFontRole,
	                   colors.set ? colors.text : scheme->getColor(kDataFieldForeColor).getColor(), 0);
	Rect rect = label->getFrameRect();
	rect = Rect(0, 0, rect.getWidth() + 10, rect.getHeight() + 4);
	label->setRect(rect, false);
	if(desktop)
		desktop->centerOnMouseMonitor(rect);
	uint32 style = kStyleFrame;
	if(durationMs > 0)
		style |= kStyleNoActivate;
	IPtr<UPopupWindow> window = owned(new UPopupWindow(rect, style, nullptr));
	window->setBackgroundColor(colors.set ? colors.back : scheme->getColor(kDataFieldBackColor).getColor());
	window->setInt(kMessageMarker, 1);
	window->addView(IPtr<UView>(label.get()));
	// On failure the local references are the ones that go, so the caller gets null and no
	// half-opened window.
	if(!window->open())
		return nullptr;
	// The closing rules come after open(), so activation changes during opening cannot close the
	// message.
	window->setWindowFlag(kCloseOnDeactivate | kCloseOnClick, true);
	if(durationMs > 0)
		window->armAutoClose(durationMs);
	// While open the window holds itself.
	return window.get();
}

// Both colours are switched together: once set, they replace the scheme's text and background
// colours for later messages.
void UPopupWindow::setMessageColors(const GTK::Color& text, const GTK::Color& back)
{
	UPopupWindowDetail::MessageColors& colors = UPopupWindowDetail::messageColors();
	colors.text = text;
	colors.back = back;
	colors.set = true;
}

bool UPopupWindow::hasMessageColors()
{
	return UPopupWindowDetail::messageColors().set;
}

} // namespace Quillmark
