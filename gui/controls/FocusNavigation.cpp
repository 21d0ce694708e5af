/*
 * Turns keys and commands into navigation codes, codes into directions, and directions into a move
 * of the desktop's focus. The handle functions pick the first moving code and pass its direction
 * to navigateFocus, which asks the nearest focus provider for the next view. When the provider
 * answers with the starting view for left, right, up or down, a controller or scroll view further
 * out gets a chance to carry on, and the search is repeated from where the focus then is. Views
 * and providers are held meanwhile.
 */
#include "gui/controls/FocusNavigation.h"

#include "base/UpdateHandler.h"
#include "gui/app/UBaseView.h"
#include "gui/app/UDesktop.h"
#include "gui/commands/GCommand.h"
#include "gui/controls/FFilters.h"
#include "gui/menus/UKeyCode.h"
#include "gui/skin/IController.h"
#include "gui/view/UScrollView.h"
#include "gui/view/UView.h"
#include "gui/window/UWindow.h"
#include "base/values/Value.h"
#include "ui/context/IFocusNavigationHandler.h"
#include "ui/context/IFocusNavigationProvider.h"

#include <cstring>
#include <string>

namespace Quillmark::UI {

namespace FocusNavigationDetail {

struct CommandCode
{
	const char8* category;
	const char8* name;
	int32 code;
};

const CommandCode commandCodes[] = {
    {"Focus", "Next", 1},          {"Focus", "Previous", 2},      {"Focus", "Hit", 3},
    {"Focus", "Edit", 4},          {"Focus", "Increase", 5},      {"Focus", "Decrease", 6},
    {"Navigate", "Left", 7},       {"Navigate", "Right", 8},      {"Navigate", "Up", 9},
    {"Navigate", "Down", 10},      {"Navigate", "Top", 11},       {"Navigate", "Bottom", 12},
    {"Navigate", "Page Up", 13},   {"Navigate", "Page Down", 14}, {"Navigate", "Add Left", 15},
    {"Navigate", "Add Right", 16}, {"Navigate", "Add Up", 17},    {"Navigate", "Add Down", 18},
};

// Directions of codes 1 to 14.
constexpr int32 codeDirections[] = {1, 0, kNoFocusDirection, kNoFocusDirection, kNoFocusDirection, kNoFocusDirection,
                                    2, 3, 4, 5, 8, 9, 6, 7};

constexpr uint8 kPadPlus = 35;
constexpr uint8 kPadMinus = 37;

constexpr int32 kLeft = 2;
constexpr int32 kRight = 3;
constexpr int32 kUp = 4;
constexpr int32 kDown = 5;
constexpr int32 kLastDirection = 9;

constexpr int32 kSideTop = 0;
constexpr int32 kSideRight = 2;
constexpr int32 kSideBottom = 4;
constexpr int32 kSideLeft = 6;

bool movesFocus(int32 code)
{
	return code == 1 || code == 2 || (code >= 7 && code <= 14);
}

NavigationCodes builtInCodes(const UKeyCode& key)
{
	// Shift must be the only modifier: Shift together with another one gives no codes at all.
	const bool shift = key.modifiers == UKeyCode::kShift;
	if(key.modifiers != 0 && !shift)
		return {};
	switch(key.virtualKey)
	{
	// The braces build a list holding that one code, not a list of that length.
	case UKeyCode::kTab: return {shift ? 2 : 1};
	// Return gives two codes, and neither moves the focus, so handleFocusNavigation would answer
	// false for them.
	case UKeyCode::kReturn: return shift ? NavigationCodes{} : NavigationCodes{3, 4};
	// Space presses a button and toggles a check box, as in every GTK program.
	case UKeyCode::kSpace: return shift ? NavigationCodes{} : NavigationCodes{3};
	case UKeyCode::kLeftArrow: return {shift ? 15 : 7};
	case UKeyCode::kRightArrow: return {shift ? 16 : 8};
	case UKeyCode::kUpArrow: return {shift ? 17 : 9};
	case UKeyCode::kDownArrow: return {shift ? 18 : 10};
	case UKeyCode::kPageUp: return shift ? NavigationCodes{} : NavigationCodes{13};
	case UKeyCode::kPageDown: return shift ? NavigationCodes{} : NavigationCodes{14};
	case kPadPlus: return shift ? NavigationCodes{} : NavigationCodes{5};
	case kPadMinus: return shift ? NavigationCodes{} : NavigationCodes{6};
	default: return {};
	}
}

UI::IFocusNavigationProvider* nearestProvider(UView* view)
{
	// The view itself is asked first, then its parents outward.
	for(UView* walk = view; walk; walk = walk->getParent())
		if(UI::IFocusNavigationProvider* provider = walk->getFocusNavigationProvider())
			return provider;
	return nullptr;
}

// Keeps the provider for the length of a navigation, which may close views and windows.
class ProviderHold
{
public:
	explicit ProviderHold(UI::IFocusNavigationProvider* provider) : provider(provider)
	{
		if(provider)
			provider->retain();
	}
	~ProviderHold()
	{
		if(provider)
			provider->release();
	}
	ProviderHold(const ProviderHold&) = delete;
	ProviderHold& operator=(const ProviderHold&) = delete;
	UI::IFocusNavigationProvider* operator->() const { return provider; }

private:
	UI::IFocusNavigationProvider* provider;
};

// A handler that is found comes with the reference queryInterface added, so the caller has to
// release it.
IFocusNavigationHandler* navigationHandlerOf(UView* view)
{
	if(!view->isTypeOf("UBaseView"))
		return nullptr;
	IController* controller = static_cast<UBaseView*>(view)->getOwnController();
	void* face = nullptr;
	if(!controller || controller->queryInterface(IFocusNavigationHandler::iid, &face) != ResultOk)
		return nullptr;
	return static_cast<IFocusNavigationHandler*>(face);
}

// One step of the scroll view toward the side, when it scrolls that way at all.
bool scrollTowardSide(UScrollView& scrollView, int32 side)
{
	// The style decides which axes can scroll; a side on an axis without its style leaves
	// direction at 0 and the answer false.
	const bool vertical = (scrollView.getStyle() & UScrollView::kVScroll) != 0;
	const bool horizontal = (scrollView.getStyle() & UScrollView::kHScroll) != 0;
	int32 direction = 0;
	if(side == kSideTop && vertical)
		direction = -2;
	else if(side == kSideBottom && vertical)
		direction = 2;
	else if(side == kSideRight && horizontal)
		direction = 1;
	else if(side == kSideLeft && horizontal)
		direction = -1;
	if(direction == 0 || !scrollView.scrollByLine(direction))
		return false;
	// The client follows its scroll value in a deferred update; the views it reveals have to be
	// in place before the next one is looked for.
	if(UpdateHandler* updates = UpdateHandler::instance(false))
	{
		// Picks the value of the axis that was just scrolled: 2 and -2 are vertical steps, 1 and
		// -1 horizontal ones.
		Binding::Value* value = vertical && (direction == -2 || direction == 2) ? scrollView.getVScrollValue()
		                                                                          : scrollView.getHScrollValue();
		if(value)
			updates->triggerDeferredUpdates(static_cast<FUnknown*>(static_cast<CmObject*>(value)));
	}
	return true;
}

} // namespace FocusNavigationDetail

bool WrappedIsFocusableFilter::operator()(const UView* view) const
{
	return ViewFilters::IsFocusable{}.test(view) && view->isEnabled();
}

NavigationCodes focusNavigationDirections(const UKeyCode& key, bool builtIn)
{
	if(builtIn)
		return FocusNavigationDetail::builtInCodes(key);
	return navigationCodesForCommand(getCommandManager()->findKeyCommand(key));
}

NavigationCodes navigationCodesForCommand(const char8* category, const char8* name)
{
	if(!category || !name)
		return {};
	for(const auto& entry : FocusNavigationDetail::commandCodes)
		if(std::strcmp(entry.category, category) == 0 && std::strcmp(entry.name, name) == 0)
			return {entry.code};
	return {};
}

NavigationCodes navigationCodesForCommand(const GCommand* command)
{
	if(!command)
		return {};
	// These strings own the text for as long as the c_str pointers below are in use.
	const std::string category = command->getCategory().text8();
	const std::string name = command->getName().text8();
	return navigationCodesForCommand(category.c_str(), name.c_str());
}

NavigationCodes navigationCodesForCommand(const GKeyCommand* command)
{
	if(!command)
		return {};
	const std::string category = command->getCategory().text8();
	const std::string name = command->getName().text8();
	return navigationCodesForCommand(category.c_str(), name.c_str());
}

int32 focusDirectionForCode(int32 code)
{
	if(code < 1 || code > 14)
		return kNoFocusDirection;
	// Codes start at 1 and the table at 0: code 7 reads index 6 and gives direction 2 (left), code
	// 13 reads index 12 and gives 6.
	return FocusNavigationDetail::codeDirections[code - 1];
}

int32 sideOfFocusDirection(int32 direction)
{
	using namespace FocusNavigationDetail;
	// Directions 6 and 8 count as upward and 7 and 9 as downward; next and previous (1 and 0) have
	// no side and give 9.
	switch(direction)
	{
	case kLeft: return kSideLeft;
	case kRight: return kSideRight;
	case kUp:
	case 6:
	case 8: return kSideTop;
	case kDown:
	case 7:
	case 9: return kSideBottom;
	default: return 9;
	}
}

bool handleFocusNavigation(UView* view, const NavigationCodes& codes, const ViewFilters::Filter& extra)
{
	for(int32 code : codes)
		if(FocusNavigationDetail::movesFocus(code))
			return navigateFocus(view, focusDirectionForCode(code), extra);
	return false;
}

bool handleFocusNavigationKey(UView* view, const UKeyCode& key, const ViewFilters::Filter& extra)
{
	// Passing false looks the key up among the key commands, not in the fixed table, so a key
	// without a matching command is left unhandled.
	return handleFocusNavigation(view, focusNavigationDirections(key, false), extra);
}

bool handleFocusNavigationCommand(UView* view, const GCommand* command, const ViewFilters::Filter& extra)
{
	return handleFocusNavigation(view, navigationCodesForCommand(command), extra);
}

bool navigateFocus(UView* view, int32 direction, const ViewFilters::Filter& extra)
{
	using namespace FocusNavigationDetail;
	if(!view || direction < 0 || direction > kLastDirection)
		return false;
	FFilters::Group<UView> group;
	// The caller's filter is asked before the focusable test, and an empty one is left out by the
	// group.
	group.add(extra).add(WrappedIsFocusableFilter{});
	// The lambda refers to the local group, so the filter is only valid during this call.
	const IFocusNavigationProvider::ViewFilter filter = [&group](const UView* candidate) { return group.test(candidate); };

	// Handlers, scrolling and focus changes below may close the view; this reference keeps it
	// usable until the end.
	IPtr<UView> start(view);
	ProviderHold provider(nearestProvider(view));
	if(!provider.operator->())
		return false;
	UView* target = provider->getNextFocusView(view, direction, filter);
	if(!target)
		return false;
	UDesktop* desktop = UDesktop::getInstance();
	if(target != view)
		return desktop && desktop->navigateFocus(target);
	// The provider came back to the starting view. For directions other than left, right, up and
	// down that already counts as handled, and the focus stays put.
	if(direction < kLeft || direction > kDown)
		return true;

	// Nothing further this way inside: a pane's controller or an enclosing scroll view may
	// carry the focus on.
	const int32 side = sideOfFocusDirection(direction);
	// The walk starts at the view itself and stops at the first handler or scroll view, even when
	// that one declines or cannot scroll.
	for(IPtr<UView> walk = view; walk; walk = walk->getParent())
	{
		if(IFocusNavigationHandler* handler = navigationHandlerOf(walk))
		{
			const tresult answer = handler->focusLeavingView(side);
			// Gives back the reference that came with navigationHandlerOf.
			handler->release();
			if(answer == ResultOk)
			{
				// The handler may have moved the focus, so the search goes on from the current
				// focus view. With no focus view there is no target left, and the navigation still
				// counts as handled.
				if(UView* chased = chaseWindowFocus(start->getWindow(), start))
					target = provider->getNextFocusView(chased, direction, filter);
				else if(target == start.get())
					target = nullptr;
			}
			break;
		}
		if(walk->isTypeOf("UScrollView"))
		{
			// After a successful step the provider is asked again, since views that have scrolled
			// into place may now qualify. Without a step the target remains the starting view.
			if(scrollTowardSide(*static_cast<UScrollView*>(walk.get()), side))
				if(UView* chased = chaseWindowFocus(start->getWindow(), start))
					target = provider->getNextFocusView(chased, direction, filter);
			break;
		}
	}
	// The repeated search may find nothing, which is still a handled navigation.
	if(!target)
		return true;
	return desktop && desktop->navigateFocus(target);
}

bool navigateFocusTo(UView* view, int32 targetIndex)
{
	// Holds the view while the provider and the desktop work with it.
	IPtr<UView> keep(view);
	FocusNavigationDetail::ProviderHold provider(FocusNavigationDetail::nearestProvider(view));
	if(!provider.operator->())
		return false;
	UView* target = provider->getTargetView(view, targetIndex, WrappedIsFocusableFilter{});
	UDesktop* desktop = UDesktop::getInstance();
	return target && desktop && desktop->navigateFocus(target);
}

UView* chaseWindowFocus(UWindow* window, UView* view)
{
	UDesktop* desktop = UDesktop::getInstance();
	if(!desktop)
		return nullptr;
	// Already having the focus avoids a chase, which could move it elsewhere.
	if(view && desktop->getDesktopFocusView() == view)
		return view;
	if(window)
		desktop->chaseFocus(window);
	// Read again after the chase, because the result may be another view than the one passed in,
	// or null. Without a window it is simply the present focus view.
	return desktop->getDesktopFocusView();
}

} // namespace Quillmark::UI
