/*
 * Implements a view that can sit inside another view or fill a window of its own, and that can
 * change the kind of that window while it is in use. setWindowState does the change: it takes the
 * view out of its present window, makes the new one, hands it the properties kept in the view and
 * puts the view in. The property setters therefore store a value in the view first and pass it on
 * if getOwnWindow finds a window. Messages are shared out between the view, its controller and the
 * base class in notify. The window state is remembered in settings filed under getSettingsName,
 * and the context menu changes it through selectMenuItem.
 */
#include "gui/app/UBaseView.h"

#include "base/FMessage.h"
#include "base/Saturate.h"
#include "components/FGlobalDefaultPool.h"
#include "components/TranslatedString.h"
#include "gui/app/UDesktop.h"
#include "gui/dialogs/UModalDialog.h"
#include "gui/dialogs/UMonitors.h"
#include "gui/menus/UMenu.h"
#include "gui/menus/UMenuItem.h"
#include "gui/views/UOverlayView.h"
#include "gui/skin/IController.h"
#include "gui/skin/UIWizard.h"
#include "gui/views/UPanel.h"
#include "gui/window/GuardedPtr.h"
#include "gui/window/UDocWindow.h"
#include "gui/window/UPopupWindow.h"
#include "gui/window/UWindow.h"

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

namespace Quillmark {

namespace UBaseViewDetail {

// Shared by all views. While it is null, setWindowState cannot make a full-screen window and
// returns null for those states.
UBaseView::FullScreenMaker gFullScreenMaker = nullptr;

// The controllers of the views a click passes through, innermost last.
std::vector<IPtr<IController>>& controllerStack()
{
	// There is one entry for each click in progress, not one for each view: inner views overwrite
	// the last entry. A click that starts at another outermost view while the first is still being
	// handled gets an entry of its own.
	static std::vector<IPtr<IController>> stack;
	return stack;
}

const TranslatedString& alwaysOnTopText()
{
	static const TranslatedString text(u"Always on Top", "UBaseView");
	return text;
}

const TranslatedString& fullScreenText()
{
	static const TranslatedString text(u"Full Screen - Monitor %d", "UBaseView");
	return text;
}

// A stored state from the settings (or a window layout) is outside data: only the states a
// view can be restored to count, anything else (0 and 4 included) stands for a document window.
int32 sanitizedStoredState(int64 value)
{
	// The range is tested on the 64-bit value, before the cast could cut a large number down to a
	// valid-looking one. For example, 9 and -1 both become kDocument.
	if(value < 0 || value > 7 || value == UBaseView::kEmbedded || value == UBaseView::kRestore)
		return UBaseView::kDocument;
	return int32(value);
}

// The kind a window state gives the platform window.
int32 kindOf(int32 state)
{
	// The number goes to the controller as NewType in MsgWindowTypeChange. Both full-screen states
	// share 4, and all states not listed, such as popup and modal dialog, give 0.
	switch(state)
	{
	case UBaseView::kPanel: return 1;
	case UBaseView::kFullScreen:
	case UBaseView::kFullScreenExclusive: return 4;
	default: return 0;
	}
}

// With the untranslated text, number 2 and the name Left give "Full Screen - Monitor 2 [Left]".
std::u16string monitorTitle(int32 number, const char16* name)
{
	String title(fullScreenText().text());
	std::string pattern;
	std::u16string text(title.text16() ? title.text16() : u"");
	const std::u16string marker = u"%d";
	const std::string digits = std::to_string(number);
	// The marker is replaced by hand instead of using the text as a format. A translation without
	// %d is kept as it is and simply shows no number.
	if(size_t at = text.find(marker); at != std::u16string::npos)
		text.replace(at, marker.size(), std::u16string(digits.begin(), digits.end()));
	if(name && *name)
		text += u" [" + std::u16string(name) + u"]";
	return text;
}

} // namespace UBaseViewDetail

using namespace UBaseViewDetail;

UBaseView::UBaseView(const Rect& rect, int32 windowStyle, const char16* name) : UView(rect, name), windowStyle(windowStyle) {}

UBaseView::~UBaseView()
{
	if(controller)
		controller->release();
}

void UBaseView::setFullScreenMaker(FullScreenMaker maker)
{
	gFullScreenMaker = maker;
}

// ---- properties ----

void UBaseView::setHelpText(const char8* text)
{
	// Null is stored as an empty text. An own window is told even then, so this can clear its help
	// identifier, whereas attached passes on non-empty texts only.
	helpText = text ? text : "";
	if(UWindow* window = getOwnWindow())
		window->setHelpIdentifier(helpText.c_str());
}

void UBaseView::setName(const char16* name)
{
	UView::setName(name);
	if(UWindow* window = getOwnWindow())
		window->setName(name);
}

void UBaseView::setSizeLimits(int32 minWidth, int32 minHeight, int32 maxWidth, int32 maxHeight)
{
	sizeLimits[0] = minWidth;
	sizeLimits[1] = minHeight;
	sizeLimits[2] = maxWidth;
	sizeLimits[3] = maxHeight;
	// The rectangle is just a carrier here: left and top hold the minimum, right and bottom the
	// maximum.
	if(UWindow* window = getOwnWindow())
		window->setSizeConstraints(Rect(minWidth, minHeight, maxWidth, maxHeight));
}

void UBaseView::getSizeLimits(int32 limits[4]) const
{
	for(int32 i = 0; i < 4; i++)
		limits[i] = sizeLimits[i];
}

bool UBaseView::hasSizeLimits() const
{
	return sizeLimits[0] != kNoMinimum || sizeLimits[1] != kNoMinimum || sizeLimits[2] != kNoMaximum ||
	       sizeLimits[3] != kNoMaximum;
}

UScheme* UBaseView::getScheme() const
{
	return scheme ? scheme : UView::getScheme();
}

void UBaseView::setBackgroundBrush(const GTK::Color& color)
{
	background = color;
	// The flag, not the colour value, decides whether the view's own background counts, so any
	// colour can be set.
	baseFlags |= kOwnBackground;
}

GTK::Color UBaseView::getBackgroundColor() const
{
	return hasBaseFlag(kOwnBackground) ? background : UView::getBackgroundColor();
}

void UBaseView::setController(IController* newController)
{
	// The new controller gets its reference before the old one loses its own. Setting the same
	// controller again therefore cannot destroy it in between.
	if(newController)
	{
		// A view offered as its own controller would hold itself alive.
		if(objectCast(newController, UView::kClassName))
			newController = nullptr;
		else
			newController->addRef();
	}
	if(controller)
		controller->release();
	controller = newController;
	// A view of the plain base class has no class name worth filing settings under, so it borrows
	// the controller's. The first name sticks: a later controller does not move the settings
	// elsewhere.
	if(controller && settingsName.empty() && isA(kClassName))
		if(FObject* object = objectCast(controller))
			settingsName = object->isA();
}

IController* UBaseView::getController() const
{
	return controller ? controller : UView::getController();
}

void UBaseView::setAttachedObject(FUnknown* object)
{
	attachedObject = object;
}

// Returns true once the focus controller has been handed to the window; without the flag, a
// controller or a window nothing changes.
bool UBaseView::activateControllerFocus()
{
	if(!hasBaseFlag(kFocusController) || !controller)
		return false;
	UWindow* window = getWindow();
	if(!window)
		return false;
	window->setFocusController(controller);
	return true;
}

// Tells whether the single child could stand in for this view without losing anything: there must
// be no size limits, scheme, focus role or own window to preserve.
bool UBaseView::isCollapsible() const
{
	if(!hasBaseFlag(kCollapsible) || hasBaseFlag(kFocusController) || hasSizeLimits() || scheme)
		return false;
	if(getOwnWindow() || getChildCount() != 1)
		return false;
	const Rect& frame = getChild(0)->getFrameRect();
	// The child must start at the view's origin, otherwise it would be displaced when it takes the
	// view's place.
	return frame.left == 0 && frame.top == 0;
}

// With mark set, the view is first declared collapsible; the other conditions still have to hold.
// The child is returned while still attached to its parent, and views of other types come back
// unchanged.
UView* UBaseView::collapseForSkin(UView* view, bool mark)
{
	UBaseView* base = castTo<UBaseView>(view);
	if(!base)
		return view;
	if(mark)
		base->setBaseFlag(kCollapsible, true);
	return base->isCollapsible() && base->getChildCount() == 1 ? base->getChild(0) : view;
}

// ---- the window of its own ----

void UBaseView::closeWindow()
{
	// Hiding alone would leave the window registered and holding itself for good.
	if(UWindow* window = getOwnWindow())
		window->closeAndRelease();
}

// A window counts as the view's own when it is the direct parent, has no parent itself and holds
// no other content. With two views in one window neither owns it, and setters such as setName
// leave that window alone.
UWindow* UBaseView::getOwnWindow() const
{
	UView* parent = getParent();
	if(!parent || parent->getParent())
		return nullptr;
	UWindow* window = parent->getWindow();
	// This also covers a null window, since parent is not null here.
	if(static_cast<UView*>(window) != parent)
		return nullptr;
	return window->getContentCount() == 1 ? window : nullptr;
}

void UBaseView::setSize(const Point& size)
{
	if(UWindow* window = getOwnWindow())
	{
		window->setSize(size);
		return;
	}
	const Rect& frame = getFrameRect();
	// The sum is formed in 64 bits and then limited to the 32-bit range, so a large size cannot
	// wrap around to a negative edge.
	setRect(Rect(frame.left, frame.top, saturateInt32(int64(frame.left) + size.x), saturateInt32(int64(frame.top) + size.y)),
	        true);
}

Point UBaseView::getSize() const
{
	if(UWindow* window = getOwnWindow())
		return window->getSize();
	return getFrameSize();
}

// With an own window this is the window's position; otherwise it is the view's place within its
// parent.
Point UBaseView::getPosition() const
{
	if(UWindow* window = getOwnWindow())
		return window->getPosition();
	const Rect& frame = getFrameRect();
	return Point(frame.left, frame.top);
}

void UBaseView::bringWindowToFront()
{
	if(UWindow* window = getOwnWindow())
		window->activate();
}

void UBaseView::setWindowFlag(bool on)
{
	if(UWindow* window = getOwnWindow())
		window->setWindowFlag(UWindow::kDefaultsApplied, on);
}

// Moves the view into a window of the given kind and returns that window, or null if none was
// made. For kEmbedded the view leaves its window, and the window just closed is returned. center
// and open take effect when they are 1. storedState matters for kRestore alone, where -1 means
// that the settings are read.
IPtr<UWindow> UBaseView::setWindowState(int32 state, int32 center, int32 open, UWindow* owner, int32 storedState)
{
	// The window may hold the view's only reference, and it is closed below.
	IPtr<UBaseView> keep(this);
	void* ownerData = owner;
	// The hooks get pointers and may change the state, the options and the owner, so the values
	// are used only after this call.
	UWindow::runBaseViewStateHooks(this, &state, &center, &open, &ownerData);
	IPtr<UWindow> ownerWindow(static_cast<UWindow*>(ownerData));

	if(state == kRestore)
	{
		// From now on the chosen state is written to the settings, and the context menu offers its
		// window items.
		setBaseFlag(kRememberState, true);
		int32 restored = storedState == -1 ? readStoredState(kDocument, true) : storedState;
		// Both sources are checked here. readStoredState gives 0 if there are no settings, and
		// that becomes kDocument.
		restored = sanitizedStoredState(restored);
		if((restored == kFullScreen || restored == kFullScreenExclusive) && !hasBaseFlag(kFullScreenOffered))
			restored = kDocument;
		state = restored;
		if(!hasBaseFlag(kStoredPosition))
			center = 1;
	}
	windowState = state;

	IPtr<UWindow> current(castTo<UWindow>(getParent()));
	if(state == kEmbedded)
	{
		if(!current)
			return nullptr;
		// A window of its own passes its position on to the view, so the embedded frame starts
		// where the window was. In a shared window the view's frame position is kept.
		const Point origin = getOwnWindow() ? current->getPosition() : Point(getFrameRect().left, getFrameRect().top);
		const Point size = getFrameSize();
		current->removeView(this);
		// Takes over the reference that the window held, without adding one, and drops it at the
		// end of the block. The view is out of the window before that closes, and keep holds it
		// until the return.
		IPtr<UView> given = owned<UView>(this);
		current->closeAndRelease();
		setFrameRect(Rect(origin.x, origin.y, saturateInt32(int64(origin.x) + size.x), saturateInt32(int64(origin.y) + size.y)));
		return current;
	}

	// The focus goes back to where it was, when the view still holds it.
	GuardedPtr<UView> focus;
	if(UWindow* focusWindow = getWindow())
		if(UView* focused = focusWindow->getFocusView(); focused && UView::isDescendant(focused, this))
			focus = focused;

	bool hadEscapeStyle = false;
	const bool replacing = bool(current);
	if(current)
	{
		// The owner of the window being replaced takes precedence over the one passed in, so the
		// new window stays with the same owner.
		if(UWindow* currentOwner = current->getOwnerWindow())
			ownerWindow = currentOwner;
		hadEscapeStyle = current->hasStyle(UWindow::kStyleCloseOnEscape);
		Rect rect = getFrameRect();
		// A full-screen window's own bounds are useless for the next window, so those noted before
		// it are used. A stored position of 100, 50 and size of 800 by 600 give the rectangle 100,
		// 50, 900, 650. Without a stored size the view's present size is taken.
		if(current->getWindowType() == UWindow::kFullScreenWindow)
		{
			const int32 width = storedWindowSize.x > 0 ? storedWindowSize.x : rect.getWidth();
			const int32 height = storedWindowSize.y > 0 ? storedWindowSize.y : rect.getHeight();
			rect = Rect(storedWindowPosition.x, storedWindowPosition.y, saturateInt32(int64(storedWindowPosition.x) + width),
			            saturateInt32(int64(storedWindowPosition.y) + height));
		}
		else
		{
			// Noted whenever a window that is not full screen is left, so that a later return from
			// full screen finds its place again.
			storedWindowPosition = current->getPosition();
			storedWindowSize = current->getSize();
			rect = Rect(storedWindowPosition.x, storedWindowPosition.y,
			            saturateInt32(int64(storedWindowPosition.x) + storedWindowSize.x),
			            saturateInt32(int64(storedWindowPosition.y) + storedWindowSize.y));
		}
		// A view that already sits in a window can change to a document, panel or full-screen
		// window. For other states the current window stays open.
		if(state != kDocument && state != kPanel && state != kFullScreen && state != kFullScreenExclusive)
			return nullptr;
		if(controller)
		{
			IPtr<FMessage> message = owned(new FMessage("MsgWindowTypeChange"));
			message->setObject("Window", current, 0);
			message->setInt("NewType", kindOf(state));
			// The extra reference keeps the controller alive during the call, even if it reacts by
			// having itself replaced in the view.
			IPtr<IController> told(controller);
			told->notify(message);
		}
		current->setCollectUpdates(false);
		current->removeView(this);
		IPtr<UView> given = owned<UView>(this);
		current->closeAndRelease();
		setFrameRect(rect);
	}

	// At this point the frame is still in window position terms: its corner becomes the new
	// window's position further down, its size the view's size.
	const Rect frame = getFrameRect();
	const char16* name = getName().text16();
	IPtr<UWindow> window;
	int32 monitor = -1;
	switch(state)
	{
	case kDocument: window = owned<UWindow>(new UDocWindow(frame, uint32(windowStyle), name)); break;
	case kPanel: window = owned<UWindow>(new UPanel(frame, windowStyle, name)); break;
	case kPopup: window = owned<UWindow>(new UPopupWindow(frame, uint32(windowStyle), name)); break;
	case kModalDialog:
	{
		auto* dialog = new UModalDialog(frame, 0, name);
		// The dialog is constructed with style 0 and gets the view's style separately.
		dialog->setInitialStyle(uint32(windowStyle));
		window = owned<UWindow>(dialog);
		break;
	}
	case kFullScreen:
	case kFullScreenExclusive:
	{
		int64 stored = -1;
		if(FStringIDAttribute* attribute = find("monitor"))
			stored = attribute->getInt();
		// A monitor beyond the ones there are selects none: the one under the view is taken.
		UI::IMonitors* monitors = UMonitors::instance();
		const int64 count = monitors ? monitors->getCount() : 0;
		// With two monitors a stored 1 is accepted, while a stored 2 gives -1.
		monitor = stored >= 0 && stored < std::min<int64>(count, kMaxMonitorItems) ? int32(stored) : -1;
		// The two full-screen states differ in this one style bit.
		const int32 style = windowStyle | (state == kFullScreenExclusive ? int32(0x40000000) : 0);
		if(gFullScreenMaker)
			window = gFullScreenMaker(frame, style, name, monitor);
		break;
	}
	default: break;
	}
	if(!window)
		return nullptr;

	window->setUIViewName(getUIViewName());
	// Written after the window was made, so a state that produced no window is not remembered.
	// readStoredState reads the same entry.
	if(hasBaseFlag(kRememberState))
		if(FDefaults* settings = getSettings())
			settings->setInt("State", state);
	if(scheme)
		window->setScheme(scheme);
	window->setName(name);
	window->setController(controller);
	const std::string typeName = getSettingsName();
	window->setWindowTypeName(typeName.c_str());
	window->setAttrDefaultVersion(attributeVersion);
	window->setSizeConstraints(Rect(sizeLimits[0], sizeLimits[1], sizeLimits[2], sizeLimits[3]));
	if(hasBaseFlag(kOwnBackground))
		window->setBackgroundColor(background);
	if(!helpText.empty())
		window->setHelpIdentifier(helpText.c_str());
	if(hadEscapeStyle)
		window->setStyle(UWindow::kStyleCloseOnEscape, true);

	// Keeps the position before the view is moved to the origin of its new window.
	const Point before(frame.left, frame.top);
	setFrameRect(Rect(0, 0, frame.getWidth(), frame.getHeight()));
	setFlag(kAttachMask, true);
	window->addView(IPtr<UView>(this));

	if(center == 1)
		window->center();
	else
	{
		// A later kRestore finds this flag and does not force centring.
		setBaseFlag(kStoredPosition, true);
		// A full-screen window is not moved, since its place follows from the monitor.
		if(state != kFullScreen && state != kFullScreenExclusive)
			window->setPosition(before);
	}
	if(ownerWindow)
		ownerWindow->addChildWindow(window);
	if(replacing)
		window->setWindowFlag(UWindow::kDefaultsApplied, true);
	if(controller)
	{
		// Sent when the window is filled and placed but not yet opened, so the controller can
		// still adjust it before it shows.
		IPtr<FMessage> message = owned(new FMessage("MsgWindowized"));
		message->setObject("Window", window, 0);
		IPtr<IController> told(controller);
		told->notify(message);
	}
	if(open == 1)
		window->open();
	// The guarded pointer is asked again here because the notifications and the opening above may
	// have destroyed the focused view.
	if(UView* focused = focus.get())
		window->setFocusView(focused);
	return window;
}

// ---- settings ----

std::string UBaseView::getSettingsName() const
{
	// An explicit name wins, then the class name of a derived view. A plain base view without
	// either gives an empty name, which means no settings.
	if(!settingsName.empty())
		return settingsName;
	return isA(kClassName) ? std::string() : std::string(isA());
}

FDefaults* UBaseView::getSettings()
{
	const std::string name = getSettingsName();
	if(name.empty())
		return nullptr;
	return FGlobalDefaultPool::instance().getDefaults(name.c_str(), attributeVersion, true);
}

void UBaseView::removeSettings()
{
	const std::string name = getSettingsName();
	if(!name.empty())
		FGlobalDefaultPool::instance().removeDefaults(name.c_str());
}

// A result of 0 means that nothing was stored, because an invalid stored value comes back as
// kDocument. force replaces that 0 by defaultState if the group exists but has no State entry;
// without a group the result stays 0.
int32 UBaseView::readStoredState(int32 defaultState, bool force)
{
	const std::string name = getSettingsName();
	FDefaults* settings = name.empty() ? nullptr : FGlobalDefaultPool::instance().findDefaults(name.c_str(), attributeVersion);
	if(!settings)
		return 0;
	int32 value = 0;
	if(!settings->getInt("State", value))
		return force ? defaultState : 0;
	return sanitizedStoredState(value);
}

// ---- messages ----

int32 UBaseView::tellController(FMessage* message, bool notWindowsOwn)
{
	if(!controller)
		return 0;
	// setWindowState makes the view's controller the window's controller too. With notWindowsOwn
	// set, such a controller is not told from here, and 0 is returned as if it had not answered.
	if(notWindowsOwn)
		if(UWindow* window = getWindow(); window && window->getController() == controller)
			return 0;
	// Either object could lose its last other reference while the controller handles the message.
	IPtr<IController> told(controller);
	IPtr<UBaseView> keep(this);
	return told->notify(message);
}

// Adds the window items to the menu carried by the message. Returns true once the menu was found,
// for views that remember their state and sit directly in a window.
bool UBaseView::addContextMenuItems(FMessage* message)
{
	UWindow* window = castTo<UWindow>(getParent());
	if(!hasBaseFlag(kRememberState) || !window)
		return false;
	UMenu* menu = castTo<UMenu>(message->getObject("Menu"));
	if(!menu)
		return false;
	UMenuItem* onTop = menu->addCommandItem(alwaysOnTopText().text(), kAlwaysOnTopTag);
	if(onTop)
		onTop->setChecked(windowState == kPanel);
	if(hasBaseFlag(kFullScreenOffered))
		if(UI::IMonitors* monitors = UMonitors::instance())
		{
			// The limit keeps the tags inside the range that selectMenuItem accepts.
			const int32 count = std::min(monitors->getCount(), kMaxMonitorItems);
			const bool fullScreen = window->getWindowType() == UWindow::kFullScreenWindow;
			// -1 matches no index, so no monitor is checked unless the window is full screen.
			const int32 shown = fullScreen ? window->getMonitorIndex() : -1;
			for(int32 index = 0; index < count; ++index)
			{
				const std::u16string title = monitorTitle(index + 1, monitors->getMonitorName(index));
				if(UMenuItem* item = menu->addCommandItem(title.c_str(), kFirstMonitorTag + index))
					item->setChecked(index == shown);
			}
		}
	return true;
}

// Carries out one of the items from addContextMenuItems and returns 1, or 0 for a foreign tag.
// Always on Top switches between panel and document.
int32 UBaseView::selectMenuItem(int32 tag)
{
	int32 state = 0;
	if(tag == kAlwaysOnTopTag)
		state = windowState == kPanel ? kDocument : kPanel;
	else if(tag >= kFirstMonitorTag && tag < kFirstMonitorTag + kMaxMonitorItems)
	{
		const int32 index = tag - kFirstMonitorTag;
		UI::IMonitors* monitors = UMonitors::instance();
		// A tag beyond the monitors there are selects nothing.
		if(!monitors || index >= monitors->getCount())
			return 0;
		UWindow* window = getOwnWindow();
		if(window && window->getWindowType() == UWindow::kFullScreenWindow)
		{
			// Choosing another monitor moves the full-screen window there; choosing the one it is
			// on goes back to a document window.
			if(window->getMonitorIndex() != index)
			{
				setInt("monitor", index);
				window->moveToMonitor(index);
				return 1;
			}
			state = kDocument;
		}
		else
		{
			// Must come before setWindowState, which reads this attribute to pick the monitor.
			setInt("monitor", index);
			state = kFullScreen;
		}
	}
	else
		return 0;
	setWindowState(state, 0, 1, nullptr, -1);
	return 1;
}

int32 UBaseView::notify(FMessage* message)
{
	if(!message)
		return 0;
	// Changing the window state or a controller's reaction can release the view, so it is held
	// until the answer is returned.
	IPtr<UBaseView> keep(this);
	if(message->nameEquals("ContextMenu"))
	{
		const bool added = addContextMenuItems(message);
		bool ask = true;
		if(FObject* object = objectCast(controller); object && object->isTypeOf("GEditUnitController"))
			ask = false;
		// A non-zero answer from the controller replaces the 2 that reports the view's own items.
		if(int32 answer = ask ? tellController(message, true) : 0)
			return answer;
		return added ? 2 : 0;
	}
	if(message->nameEquals("MenuSelect"))
	{
		// The controller is asked first and can take any selection over, including the view's own
		// items.
		if(int32 answer = tellController(message, true))
			return answer;
		return selectMenuItem(int32(message->getInt("Tag")));
	}
	if(message->nameEquals("SetActivePane"))
	{
		if(UWindow* window = getWindow(); window && !helpText.empty())
			window->setHelpIdentifier(helpText.c_str());
		// A controller that is this very view is not told, as the message would come straight back
		// here.
		if(objectCast(controller) != static_cast<FObject*>(this))
			if(int32 answer = tellController(message, true))
				return answer;
		return 1;
	}
	// What remains goes to the controller alone if the view is embedded in a window and has a
	// controller. Wheel messages and all other cases take the base class's route.
	if(message->nameEquals("Wheel") || getOwnWindow() || !getWindow() || !controller)
		return UView::notify(message);
	return tellController(message, false);
}

// ---- view operations ----

void UBaseView::clearFocusController()
{
	if(!hasBaseFlag(kFocusController) || !controller)
		return;
	// The window is left alone if its focus controller has meanwhile become another one.
	if(UWindow* window = getWindow(); window && window->getFocusController() == controller)
		window->setFocusController(nullptr);
}

bool UBaseView::open()
{
	IPtr<UBaseView> keep(this);
	const bool opened = UView::open();
	if(UWindow* window = getOwnWindow())
		window->open();
	return opened;
}

bool UBaseView::close()
{
	// Closing the window may drop the last reference to the view, which is still used afterwards.
	IPtr<UBaseView> keep(this);
	clearFocusController();
	const bool closed = UView::close();
	if(UWindow* window = getOwnWindow())
		window->close();
	return closed;
}

bool UBaseView::attached(UView* parent)
{
	const bool done = UView::attached(parent);
	// The window is looked up after the base class has attached the view. An empty help text
	// leaves the window's identifier as it is.
	if(UWindow* window = getWindow(); window && !helpText.empty())
		window->setHelpIdentifier(helpText.c_str());
	return done;
}

bool UBaseView::removed(UView* parent)
{
	// Done before the base class detaches the view, while its window can still be found.
	clearFocusController();
	return UView::removed(parent);
}

bool UBaseView::onMouseDown(const Point& where)
{
	// The innermost root view with a focus controller wins: the outermost one opens the
	// stack's entry and hands the winner to the window after the click.
	bool outermost = true;
	for(UView* walk = getParent(); walk; walk = walk->getParent())
		if(castTo<UBaseView>(walk))
			outermost = false;
	auto& stack = controllerStack();
	if(outermost)
		stack.emplace_back();
	// Written before the children see the click, so an inner view overwrites it. With outer A and
	// inner B both taking focus, the entry is A first, then B, and B wins; if B has no controller,
	// A remains.
	if(hasBaseFlag(kFocusController) && controller && !stack.empty())
		stack.back() = controller;
	IPtr<UBaseView> keep(this);
	const bool handled = UView::onMouseDown(where);
	if(outermost && !stack.empty())
	{
		// The entry is taken off before the window is told, so the stack is already back to its
		// earlier depth if that call leads to another click.
		IPtr<IController> winner = std::move(stack.back());
		stack.pop_back();
		if(winner)
			if(UWindow* window = getWindow())
				window->setFocusController(winner);
	}
	return handled;
}

bool UBaseView::writeAttributes(FAttributes& attributes)
{
	UWindow* window = getOwnWindow();
	// Without an own window, or if the view itself is the window's controller, nothing is stored
	// and the answer is false. readAttributes follows the same rule.
	if(!window || objectCast(window->getController()) == static_cast<FObject*>(this))
		return false;
	return window->storeAttributes(attributes);
}

bool UBaseView::readAttributes(FAttributes& attributes)
{
	UWindow* window = getOwnWindow();
	if(!window || objectCast(window->getController()) == static_cast<FObject*>(this))
		return false;
	return window->restoreAttributes(attributes);
}

// Limits the size and leaves the origin alone; returns whether anything changed. A negative limit
// is ignored. The maximum is applied last and so wins a conflict: minimum 300 and maximum 200 give
// 200.
bool UBaseView::limitSize(Geometry::Rect& rect) const
{
	double width = rect.size.width;
	double height = rect.size.height;
	if(sizeLimits[0] >= 0)
		width = std::max(width, double(sizeLimits[0]));
	if(sizeLimits[1] >= 0)
		height = std::max(height, double(sizeLimits[1]));
	if(sizeLimits[2] >= 0)
		width = std::min(width, double(sizeLimits[2]));
	if(sizeLimits[3] >= 0)
		height = std::min(height, double(sizeLimits[3]));
	const bool limited = width != rect.size.width || height != rect.size.height;
	rect.size = {width, height};
	return limited;
}

int32 UBaseView::checkSizeRequest(Geometry::Rect& rect, bool invalidate)
{
	// Notes for rectRequestDone whether the request was cut. A view with its own window is not
	// limited here, because that window was given the same limits as constraints.
	sizeLimited = false;
	if(getOwnWindow())
		return UView::checkSizeRequest(rect, invalidate);
	sizeLimited = limitSize(rect);
	return UView::checkSizeRequest(rect, invalidate);
}

// Places the child and then asks the parent to fit this view around its children. That happens for
// a single child or with the flag set. The result concerns the child's placement alone.
bool UBaseView::setChildViewRect(UView* child, const Rect& rect, bool invalidate)
{
	IPtr<UBaseView> keep(this);
	const bool placed = UView::setChildViewRect(child, rect, invalidate);
	UView* parent = getParent();
	if(!parent || !(getChildCount() == 1 || hasBaseFlag(kAlwaysResizeToRodarid)))
		return placed;
	int32 right = 0, bottom = 0;
	for(int32 index = 0; index < getChildCount(); ++index)
	{
		const Rect& frame = getChild(index)->getFrameRect();
		right = std::max(right, frame.right);
		bottom = std::max(bottom, frame.bottom);
	}
	const Rect& frame = getFrameRect();
	// Children ending at 120, 80 and 200, 60 in a view at 10, 20 give a frame from 10, 20 to 210,
	// 100.
	const Rect fitted(frame.left, frame.top, saturateInt32(int64(frame.left) + right), saturateInt32(int64(frame.top) + bottom));
	// Asking only on a real change ends the exchange between view and parent once the sizes agree.
	if(!(fitted == frame))
		parent->setChildViewRect(this, fitted, invalidate);
	return placed;
}

// Reports failure for a request that checkSizeRequest had to cut, even if the base class was
// content. The note is cleared so that it does not affect the next request.
bool UBaseView::rectRequestDone(bool ok, Rect& rect, bool invalidate)
{
	const bool done = UView::rectRequestDone(ok, rect, invalidate);
	const bool limited = sizeLimited;
	sizeLimited = false;
	return done && !limited;
}

} // namespace Quillmark
