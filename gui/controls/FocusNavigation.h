#pragma once
// Keyboard focus navigation: keys and the "Focus" and "Navigate" key commands become
// navigation codes, codes become focus directions, and the focus moves from a view in a
// direction, scrolling an enclosing scroll view when it cannot move further.
//
// Codes: 1 next, 2 previous, 3 hit, 4 edit, 5 increase, 6 decrease, 7 left, 8 right, 9 up,
// 10 down, 11 top, 12 bottom, 13 page up, 14 page down, 15..18 add left/right/up/down. Only
// 1, 2 and 7..14 move the focus; the others are for the focused control itself.

#include "base/Types.h"
#include "gui/view/ViewFilters.h"

#include <vector>

namespace Quillmark {

class GCommand;
class GKeyCommand;
class UKeyCode;
class UView;
class UWindow;

namespace UI {

using NavigationCodes = std::vector<int32>;

constexpr int32 kNoFocusDirection = 16;

// Accepts what `ViewFilters::IsFocusable` accepts, when the view is enabled as well.
struct WrappedIsFocusableFilter
{
	bool operator()(const UView* view) const;
};

// With `builtIn` the fixed key table (Tab, Return, the arrows, the page keys, Pad + and -);
// otherwise the key command that the command manager binds to the key.
NavigationCodes focusNavigationDirections(const UKeyCode& key, bool builtIn);
// Exact, case-sensitive match of category and name; anything else gives no code.
NavigationCodes navigationCodesForCommand(const char8* category, const char8* name);
NavigationCodes navigationCodesForCommand(const GCommand* command);
NavigationCodes navigationCodesForCommand(const GKeyCommand* command);
// 16 for codes that move nothing.
int32 focusDirectionForCode(int32 code);
// The side a direction leaves a view by: 0 top, 2 right, 4 bottom, 6 left, 9 for none.
int32 sideOfFocusDirection(int32 direction);

// The first code of the set that moves the focus decides; false when none does.
bool handleFocusNavigation(UView* view, const NavigationCodes& codes, const ViewFilters::Filter& extra);
bool handleFocusNavigationKey(UView* view, const UKeyCode& key, const ViewFilters::Filter& extra);
bool handleFocusNavigationCommand(UView* view, const GCommand* command, const ViewFilters::Filter& extra);
// True when the navigation was handled, also when the focus stays where it is.
bool navigateFocus(UView* view, int32 direction, const ViewFilters::Filter& extra);
bool navigateFocusTo(UView* view, int32 targetIndex);
// The view when it already is the desktop's focus view; else the desktop chases the focus in
// the window and its new focus view is the answer.
UView* chaseWindowFocus(UWindow* window, UView* view);

} // namespace UI

} // namespace Quillmark
