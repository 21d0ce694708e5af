/*
 * Shows the bound value's current choice as text and turns a press into a popup whose result is
 * written back as an edit of that value. onMouseDown finds the screen point, marks the control
 * pressed and picks a native menu, range menu, list selector or tree from the style bits and the
 * presence of a menu; endPopup clears the mark. A menu value's choice comes back as a tag in tag
 * mode, otherwise as an index. Wheel and focus actions change the value without a popup. Layout
 * and drawing share the arrow widths 7, 12 and 15, which must agree. The toggle cycles its value
 * directly.
 */
#include "gui/menus/UOptionMenu.h"

#include "base/FMessage.h"
#include "base/Saturate.h"
#include "graphics/gtk/PortDevice.h"
#include "gui/app/UController.h"
#include "gui/controls/UStringList.h"
#include "gui/menus/UMenuValue.h"
#include "gui/menus/UPopupSelector.h"
#include "gui/menus/ValueRangeTexts.h"
#include "gui/skin/SkinColor.h"
#include "gui/view/UScheme.h"
#include "gui/view/UViewCore.h"
#include "gui/window/UWindow.h"
#include "ui/context/UIEvents.h"

#include <cmath>
#include <cstring>

namespace Quillmark {

namespace OptionMenuDetail {

// These numbers go straight to the scheme's getColor, getFont, getMetric, drawPart and drawArrow,
// so they have to match the scheme's own numbering.
constexpr int32 kColorDataFieldBack = 12;
constexpr int32 kColorFrame = 6;
constexpr int32 kColorLabel = 20;
constexpr int32 kColorLabelInactive = 21;
constexpr int32 kFontLabel = 1;
constexpr int32 kMetricDataFieldBorder = 5;
constexpr int32 kMetricScrollbarWidth = 6;
constexpr int32 kPartDataField = 7;
constexpr int32 kPartDataFieldDisabled = 8;
constexpr int32 kPartArrowBox = 9;
constexpr int32 kPartArrowBoxPressed = 10;
constexpr int32 kArrowDown = 3;
constexpr uint32 kRangeMenuFlags = UMenuItem::kManualEnable | UMenuItem::kPlatformOption;
constexpr uint32 kListViewStyle = 0x20000012;

using namespace ValueRangeTexts;

// Turns the null text of an empty string into an empty literal. The result points into the
// argument, so it is good only as long as that string lives unchanged.
const char16* textOf(const String& text)
{
	return text.text16() ? text.text16() : u"";
}

// Moves all four edges outwards by the amount, computed in 64 bits and saturated, so a rectangle
// near the int32 limits cannot wrap round. Growing (10, 10, 20, 20) by 3 gives (7, 7, 23, 23).
Rect grown(const Rect& rect, int32 by)
{
	return Rect(saturateInt32(int64(rect.left) - by), saturateInt32(int64(rect.top) - by),
	            saturateInt32(int64(rect.right) + by), saturateInt32(int64(rect.bottom) + by));
}

} // namespace OptionMenuDetail

using namespace OptionMenuDetail;

// ---- construction ----

UOptionMenu::UOptionMenu() : UTextDisplay()
{
	setAlignment(kAlignLeft);
}

// The new menu value is held by a temporary until the base constructor returns; from then on the
// control's binding is what keeps it alive.
UOptionMenu::UOptionMenu(const Rect& rect, uint32 style, UMenu* menu, const char16* title, int32 displayWidth,
                         int32 menuValueFlags)
: UTextDisplay(rect, int32(style), owned(new UMenuValue(menu, uint32(menuValueFlags))).get(), title, displayWidth)
{
	// The column break is set on the caller's own menu object, so it shows wherever else that menu
	// is used.
	if(menu && (style & kMenuBreak))
		menu->setFlag(UMenuItem::kColumnBreak, true);
	commonConstruction(title);
}

UOptionMenu::UOptionMenu(const Rect& rect, uint32 style, Binding::Value* value, const char16* title, int32 displayWidth)
: UTextDisplay(rect, int32(style), value ? value : owned(new UMenuValue(nullptr, 0)).get(), title, displayWidth)
{
	commonConstruction(title);
}

UOptionMenu::UOptionMenu(const UOptionMenu& other) : UTextDisplay(other), popupSize(other.popupSize)
{
}

UOptionMenu::~UOptionMenu()
{
	popupTreeControl.close();
}

// Shared tail of the two binding constructors. While the base constructor runs, virtual calls
// cannot reach this class's updateClientRect, so the client area is computed again here to leave
// room for the arrow. A title that is present and not suppressed makes the control focusable and,
// unless it takes the frame, widens the frame to fit.
void UOptionMenu::commonConstruction(const char16* title)
{
	popupSize = Rect();
	setAlignment(kAlignLeft);
	if(title && *title && !hasOptionStyle(kNoTitle))
	{
		setFocusEnabled(true);
		if(!hasOptionStyle(kTitleTakesFrame))
			sizeToFit(0, 0);
	}
	updateClientRect();
}

UMenuValue* UOptionMenu::getMenuValue() const
{
	return UMenuValue::fromValue(getValue());
}

UMenu* UOptionMenu::getMenu() const
{
	UMenuValue* menuValue = getMenuValue();
	return menuValue ? menuValue->getMenu() : nullptr;
}

// Listener and tag are read from the old value before setValue replaces it. The new value starts
// with flags 0, so tag mode does not carry over from the old one.
void UOptionMenu::setMenu(UMenu* menu)
{
	Binding::Value* old = getValue();
	IPtr<UMenuValue> value = owned(new UMenuValue(menu, 0));
	value->setListener(old->getListener(), old->getTag(), false);
	setValue(value);
}

void UOptionMenu::getPopupPosition(Point& where)
{
	where = Point(0, getClientRect().getHeight());
}

bool UOptionMenu::removed(UView* parent)
{
	// A tree popup may still be up when the control leaves its parent; it is closed first, while
	// the control is still attached.
	popupTreeControl.close();
	return UTextDisplay::removed(parent);
}

// ---- opening ----

bool UOptionMenu::onMouseDown(const Point&)
{
	Binding::Value* value = getValue();
	if(!value->isEnabled())
		return true;
	// The popups run events in which the window, and the control with it, may go.
	IPtr<UOptionMenu> keep(this);
	IPtr<UWindow> keepWindow(getWindow());
	Point where;
	// Both branches end in screen coordinates. Mouse positions are fractional and rounded down, so
	// -0.5 becomes -1; without a current position the place of the last press serves.
	if(hasOptionStyle(kUseMouseCoords))
	{
		Geometry::Point mouse;
		if(UController::instance().getMousePosition(mouse))
			where = Point(saturateInt32(int64(std::floor(mouse.x))), saturateInt32(int64(std::floor(mouse.y))));
		else
			where = UController::instance().getMouseDownPosition();
	}
	else
	{
		getPopupPosition(where);
		localToScreen(where);
	}
	// Set before any popup runs, because drawDropDownArrow picks the pressed arrow box from it.
	// Each way out of this method has to reach endPopup, or the arrow stays pressed.
	setFlag(kPressed, true);
	bool redrawAfter = false;
	if(!hasOptionStyle(kNoDropDown | kTransparent) || hasOptionStyle(kRollover))
	{
		invalidFrame();
		redrawAfter = true;
	}
	// A menu value that has no menu is treated like a plain value and falls through to the
	// branches after this block.
	UMenuValue* menuValue = getMenuValue();
	IPtr<UMenuValue> keepMenuValue(menuValue);
	if(menuValue && menuValue->getMenu())
	{
		// kTestSelectable wins over the tree and selector styles, since popupNative is the path
		// that runs the menu's canSelect. With both other bits set, the tree is preferred to the
		// selector.
		if(!hasOptionStyle(kPopupTree | kPopupSelect) || hasOptionStyle(kTestSelectable))
			popupNative(*menuValue, where);
		else if(hasOptionStyle(kPopupTree))
			popupTree(menuValue, where);
		else
		{
			// The selector's result callback ends the popup.
			popupSelector(menuValue);
			return true;
		}
	}
	else if(hasOptionStyle(kPopupTree))
		popupTree(nullptr, where);
	else if(hasOptionStyle(kPopupSelect))
	{
		popupSelector(nullptr);
		return true;
	}
	else
		popupRange(where);
	endPopup(redrawAfter);
	return true;
}

// Without a parent the control was taken out of its view while the popup ran: the flag still goes,
// but nothing is redrawn. A rollover control redraws only while the mouse is inside and ignores
// the argument.
void UOptionMenu::endPopup(bool redrawAfter)
{
	setFlag(kPressed, false);
	if(!getParent())
		return;
	if(hasOptionStyle(kRollover) ? hasFlag(kMouseInside) : redrawAfter)
		invalidFrame();
}

void UOptionMenu::popupNative(UMenuValue& menuValue, const Point& where)
{
	IPtr<UMenu> menu(menuValue.getMenu());
	// The bound value may be a proxy in front of menuValue. Reading and editing go through the
	// bound value, while the menu, tag mode and popup messages come from menuValue.
	Binding::Value* value = getValue();
	// Covers every return below, so a cancelled popup is followed by afterPopup just like a
	// completed one.
	UMenuValue::PopupGuard guard(&menuValue);
	if(hasOptionStyle(kTestSelectable))
		menu->canSelect();
	IPtr<UMenuItem> current;
	int32 defaultTag = kNoDefaultTag;
	const bool tagMode = menuValue.isTagMode();
	if(!hasOptionStyle(kCommandMenu))
	{
		// beforePopup has just run and the listener may have changed the menu, so the range is
		// brought into line before the value is used to look up the current item.
		menuValue.updateRange();
		if(tagMode)
		{
			current = menu->findItemByTag(value->getValue());
			defaultTag = value->getValue();
		}
		else
			current = menu->getItem(value->getValue());
		// The check mark is there for the time of the popup and is taken off again before the
		// result is looked at, so cancelling leaves no mark in the shared menu.
		if(current)
			current->setChecked(true);
	}
	int32 tag = 0;
	const int32 index = menu->popup(where, hasOptionStyle(kUseMouseCoords) ? nullptr : this, -1, &tag, nullptr, defaultTag);
	if(current)
		current->setChecked(false);
	if(index < 0)
		return;
	// Writes the tag or the index: choosing the third item, tagged 40, stores 40 in tag mode and 2
	// otherwise. Unlike popupRange, choosing the current item again still performs an edit.
	value->beginEdit();
	value->performEdit(tagMode ? tag : index);
	value->endEdit(true);
}

// Builds a throwaway menu with one item per integer, in order, so that an item's index is its
// distance from the minimum.
void UOptionMenu::popupRange(const Point& at)
{
	Binding::Value* value = getValue();
	IPtr<Binding::Value> keepValue(value);
	// One item per integer: a range wider than a menu can show opens nothing.
	if(!rangeFitsAMenu(*value))
		return;
	IPtr<UMenu> menu = owned(new UMenu(nullptr, kRangeMenuFlags));
	if(hasOptionStyle(kMenuBreak))
		menu->setFlag(UMenuItem::kColumnBreak, true);
	Point where = at;
	const bool commandMenu = hasOptionStyle(kCommandMenu);
	// Moves the point from the bottom of the client area to its top, so the menu opens over the
	// control: with a height of 18, y 218 becomes 200. A command menu stays below.
	if(!commandMenu)
		where.y = saturateInt32(int64(where.y) - getClientRect().getHeight());
	const int32 minimum = value->getMin();
	const int32 current = value->getValue();
	int32 defaultTag = kNoDefaultTag;
	// Counted in 64 bits: a range may end at INT32_MAX.
	int64 number = minimum;
	for(const String& text : rangeTexts(*value))
	{
		if(commandMenu)
			menu->addCommandItem(textOf(text), 0, nullptr, UMenuItem::Icon(), 0);
		else
		{
			// The integer plus one, wrapping at INT32_MAX: no other integer of a range that fits
			// a menu has INT32_MIN as its tag, so the current item stays the one its tag finds.
			const int32 tag = int32(uint32(number) + 1u);
			UCommandMenuItem* item = menu->addCommandItem(textOf(text), tag);
			if(item && number == current)
			{
				item->setChecked(true);
				defaultTag = tag;
			}
		}
		number++;
	}
	const int32 index = menu->popup(where, hasOptionStyle(kUseMouseCoords) ? nullptr : this, -1, nullptr, nullptr, defaultTag);
	if(index < 0)
		return;
	value->beginEdit();
	// Undoes the offset of the list: with a minimum of -2, index 3 stands for 1. The sum is taken
	// in 64 bits so it cannot overflow.
	const int32 chosen = saturateInt32(int64(index) + minimum);
	// Picking the current integer again performs no edit unless the style asks for one, yet the
	// edit bracket is opened and closed either way.
	if(hasOptionStyle(kAlwaysNotify | kCommandMenu) || chosen != current)
		value->performEdit(chosen);
	value->endEdit(true);
}

// Shows the choices in a list. The caller returns right after this call, so each path in here has
// to see to endPopup itself, directly or through the result callback.
void UOptionMenu::popupSelector(UMenuValue* menuValue)
{
	Binding::Value* value = getValue();
	IPtr<Binding::Value> keepValue(value);
	IPtr<UMenu> menu(menuValue ? menuValue->getMenu() : nullptr);
	const bool tagMode = menu && menuValue->isTagMode();
	// Tag mode lists the menu's items, so the width of the value's range does not matter there;
	// otherwise there is one row per integer and too wide a range opens nothing.
	if(!tagMode && !rangeFitsAMenu(*value))
	{
		endPopup(false);
		return;
	}
	UMenuValue::PopupGuard guard(menuValue);
	UScheme& current = scheme();
	// The width is the skin's popup width if given, else the display's text width, else the
	// frame's width. The scrollbar is added on top so that it does not cover the texts.
	int64 width = popupSize.getWidth() > 0    ? popupSize.getWidth()
	              : getTextWidth() > 0         ? getTextWidth()
	                                           : getFrameSize().x;
	width += current.getMetric(kMetricScrollbarWidth);
	const int32 height = popupSize.getHeight() > 0 ? popupSize.getHeight() : kDefaultListHeight;
	auto* list = new UStringList(Rect(0, 0, saturateInt32(width), height), kListViewStyle, 0, nullptr);
	int32 row = 0;
	const int32 minimum = value->getMin();
	if(tagMode)
	{
		for(int32 index = 0; UMenuItem* item = menu->getItem(index); index++)
		{
			list->addString(item->getTitle().text16() ? item->getTitle().text16() : u"");
			if(item->getTag() == value->getValue())
				row = index;
		}
	}
	else
	{
		for(const String& text : rangeTexts(*value))
			list->addString(textOf(text));
		// Rows count from zero: with a minimum of -5 the value 2 is row 7, and the callback below
		// turns row 7 back into 2.
		row = saturateInt32(int64(value->getValue()) - minimum);
	}
	list->selectRow(row);
	Core::ReferencePtr<UPopupSelector> selector =
	    Core::ReferencePtr<UPopupSelector>::adopt(new UMatrixPopupSelector(list, this));
	Point where(0, getClientRect().getHeight());
	localToScreen(where);
	where = Point(saturateInt32(int64(where.x) + popupSize.left), saturateInt32(int64(where.y) + popupSize.top));
	const bool redrawAfter = !hasOptionStyle(kNoDropDown | kTransparent) || hasOptionStyle(kRollover);
	IPtr<UOptionMenu> self(this);
	// Everything is captured by value, so the control and the menu stay alive until the callback
	// is gone. The captured minimum is the one the rows were built with, which keeps row and
	// integer matched even if the range changes meanwhile.
	auto chosen = [self, menu, tagMode, minimum, redrawAfter](bool accepted, int32 index, int32) {
		if(accepted)
		{
			Binding::Value* target = self->getValue();
			target->beginEdit();
			if(tagMode)
			{
				if(UMenuItem* item = menu->getItem(index))
					target->performEdit(item->getTag());
			}
			else
				target->performEdit(saturateInt32(int64(index) + minimum));
			target->endEdit(true);
		}
		self->endPopup(redrawAfter);
	};
	// When the selector does not open, no result will arrive: the list is released here and the
	// pressed state ended by hand.
	if(!selector->popup(where, chosen, 0))
	{
		list->release();
		endPopup(redrawAfter);
	}
}

// Popup messages are bracketed by hand, not with a PopupGuard, because the end of the popup is
// reported through the callback, which sends afterPopup whether or not an item was chosen.
void UOptionMenu::popupTree(UMenuValue* menuValue, const Point& where)
{
	MenuTrees::PopupTreeControlConfig config;
	config.position = where;
	config.window = getWindow();
	if(menuValue)
	{
		IPtr<UMenu> menu(menuValue->getMenu());
		menuValue->beforePopup();
		IPtr<UOptionMenu> self(this);
		IPtr<UMenuValue> keepValue(menuValue);
		popupTreeControl.popupMenu(
		    menu, config, nullptr,
		    [self, menu, keepValue](UMenuItem* item) {
			    Binding::Value* target = self->getValue();
			    if(item)
			    {
				    // The tree hands back an item and not a position, so index mode looks up its
				    // flat index. A negative index means the item is not in the menu, and no edit
				    // is performed.
				    const int32 chosen = keepValue->isTagMode() ? item->getTag() : menu->getFlatIndex(item);
				    target->beginEdit();
				    if(keepValue->isTagMode() || chosen >= 0)
					    target->performEdit(chosen);
				    target->endEdit(true);
			    }
			    keepValue->afterPopup();
			    return true;
		    },
		    nullptr);
		// No popup opened: the after-popup message still closes the bracket.
		if(popupTreeControl.getId() == -1)
			menuValue->afterPopup();
	}
	else
		popupTreeControl.popupValue(getValue(), config, nullptr);
}

// Works without a control: the value is held here for the whole popup, and its listener is told
// before and after when it is a menu value.
int32 UOptionMenu::popupValueMenu(const Point& screenPoint, Binding::Value* value, uint32 menuFlags, bool noCurrentItem)
{
	if(!value)
		return -1;
	IPtr<Binding::Value> held(value);
	UMenuValue* menuValue = UMenuValue::fromValue(value);
	UMenuValue::PopupGuard guard(menuValue);
	int32 defaultTag = UMenu::kNoDefaultTag;
	if(menuValue && !noCurrentItem && menuValue->isTagMode())
		defaultTag = menuValue->getValue();
	// makeMenu hands over one reference, which owned takes. It answers null when the range is too
	// wide for a menu, and the call then ends with -1 and the value untouched.
	IPtr<UMenu> menu = owned(UMenuValue::makeMenu(value, nullptr, int32(menuFlags), noCurrentItem));
	if(!menu)
		return -1;
	IPtr<UMenuItem> current;
	if(menuValue && !noCurrentItem)
		current = menuValue->isTagMode() ? menu->findItemByTag(menuValue->getValue()) : menu->getItem(menuValue->getValue());
	int32 tag = 0;
	const int32 index = menu->popup(screenPoint, nullptr, -1, &tag, nullptr, defaultTag);
	if(index < 0)
		return -1;
	if(current)
		current->setChecked(false);
	const bool tagMode = menuValue && menuValue->isTagMode();
	if(tagMode)
	{
		value->beginEdit();
		value->performEdit(tag);
		value->endEdit(true);
	}
	else
	{
		int32 minimum = 0;
		{
			QuietTexts quiet(value);
			minimum = value->getMin();
		}
		// With a range of 10 to 20, index 3 writes 13.
		value->beginEdit();
		value->performEdit(saturateInt32(int64(index) + minimum));
		value->endEdit(true);
	}
	// The flat index in both modes; in tag mode this differs from what was written into the value.
	return index;
}

// ---- wheel and focus ----

int32 UOptionMenu::notify(FMessage* message)
{
	if(!message || !message->getName() || std::strcmp(message->getName(), "Wheel") != 0)
		return UTextDisplay::notify(message);
	Binding::Value* value = getValue();
	// Answering 1 although nothing changes keeps the wheel event from being passed on to the base
	// class.
	if(message->getInt("Axis") == 2 || !value->isEnabled() || hasOptionStyle(kNoWheel | kCommandMenu))
		return 1;
	double distance = message->getFloat("Distance");
	if(!std::isfinite(distance) || std::fabs(distance) <= 0.0001)
		return 1;
	// Two independent sign flips. A distance of 1 that is not inverted becomes -1 and decrements;
	// for a value of type 4 it is flipped back and increments. Just the sign counts from here on:
	// a distance of 3 is still one step.
	if(message->getInt("Inverted") == 0)
		distance = -distance;
	if(value->getType() == 4)
		distance = -distance;
	IPtr<UOptionMenu> keep(this);
	IPtr<UWindow> keepWindow(getWindow());
	IPtr<Binding::Value> keepValue(value);
	// One bracket spans both possible steps, so passing over a separator belongs to the same edit.
	value->beginEdit();
	auto step = [&] {
		if(distance < 0)
			value->decrement();
		else
			value->increment();
	};
	step();
	String text;
	value->toString(text);
	// A separator entry is passed over.
	if(text.compare(ConstString(UCommandMenuItem::kSeparatorTitle)) == 0)
		step();
	value->endEdit(false);
	return 1;
}

Structures::UInt32List UOptionMenu::getFocusActions()
{
	if(!getValue()->isEnabled())
		return {};
	if(hasOptionStyle(kCommandMenu))
		return {kFocusHit};
	return {kFocusHit, kFocusIncrease, kFocusDecrease, kFocusUp, kFocusDown, kFocusTop, kFocusBottom};
}

tresult UOptionMenu::handleFocusAction(uint32 action)
{
	Binding::Value* value = getValue();
	if(!value->isEnabled())
		return ResultFalse;
	const Structures::UInt32List handled = getFocusActions();
	// The list from getFocusActions is the gate: a command menu offers just the hit action, so the
	// stepping actions are refused there.
	if(std::find(handled.begin(), handled.end(), action) == handled.end())
		return ResultFalse;
	if(action == kFocusHit)
	{
		if(!isFocusEnabled())
			return ResultFalse;
		// onMouseDown ignores its point, so any point will do.
		onMouseDown(Point(0, 0));
		return ResultOk;
	}
	IPtr<Binding::Value> keep(value);
	const int32 current = value->getValue();
	const int32 minimum = value->getMin();
	const int32 maximum = value->getMax();
	// Steps stop at the ends and do not wrap. Comparing before adding also avoids overflow at the
	// int32 limits: at a maximum of 5, increase leaves 5 and no edit follows.
	int32 wanted = current;
	switch(action)
	{
	case kFocusIncrease:
	case kFocusDown: wanted = current < maximum ? current + 1 : maximum; break;
	case kFocusDecrease:
	case kFocusUp: wanted = current > minimum ? current - 1 : minimum; break;
	case kFocusBottom: wanted = maximum; break;
	case kFocusTop: wanted = minimum; break;
	default: break;
	}
	if(wanted != current)
		value->performEdit(wanted);
	return ResultOk;
}

void UOptionMenu::invalidateFocus()
{
	UWindow* window = getWindow();
	if(!window)
		return;
	Geometry::Rect rect{{0, 0}, {double(getClientRect().getWidth()), double(getClientRect().getHeight())}};
	localRectToWindow(rect);
	window->invalidRect(grown(truncatedRect(rect), 10));
}

int32 UOptionMenu::mouseDownOutside(UI::MouseEvent& event)
{
	if(hasOptionStyle(kRollover))
		return kNotHandled;
	if(getValue()->isEnabled())
	{
		if(isFocusEnabled())
			takeFocus();
		// Converting a double beyond the int32 range is undefined in C++, so it is truncated and
		// clamped first: 3.9 gives 3, 1e12 gives 2147483647, and NaN or infinity gives 0.
		auto whole = [](double number) {
			return std::isfinite(number) ? int32(std::clamp(std::trunc(number), -2147483648.0, 2147483647.0)) : 0;
		};
		onMouseDown(Point(whole(event.position.x), whole(event.position.y)));
	}
	// A disabled control opens nothing but still consumes the press.
	event.consumed = 1;
	return kHandled;
}

bool UOptionMenu::onMouseEnter(const Point&)
{
	if(!hasOptionStyle(kRollover))
		return false;
	setMouseInside(true);
	return true;
}

bool UOptionMenu::onMouseExit(const Point&)
{
	if(hasOptionStyle(kRollover))
		setMouseInside(false);
	return true;
}

// ---- geometry ----

void UOptionMenu::updateClientRect()
{
	// Either bit is enough. These styles reserve no arrow room, so the client area is the whole
	// frame and a rollover arrow is drawn inside it.
	if(hasOptionStyle(kRollover | kInvisible))
	{
		const Point size = getFrameSize();
		setClientRect(Rect(0, 0, size.x, size.y));
		return;
	}
	UTextDisplay::updateClientRect();
	if(hasOptionStyle(kNoDropDown))
		return;
	Rect client = getClientRect();
	// The room kept for the arrow, with the thin frame winning over the framed style.
	// drawDropDownArrow and drawBackground add the same numbers back, so they change together. A
	// plain client ending at 100 is cut to 88, and never to less than its left edge.
	const int32 room = hasOptionStyle(kThinFrame) ? 7 : hasOptionStyle(kFramed) ? 15 : 12;
	client.right = std::max(client.left, saturateInt32(int64(client.right) - room));
	setClientRect(client);
}

bool UOptionMenu::onSized(const Rect& oldClient)
{
	const bool result = UTextDisplay::onSized(oldClient);
	if(!(oldClient == getClientRect()))
	{
		// The base class knows nothing of the arrow, so its room is taken off again after a change
		// of size.
		updateClientRect();
		invalidFrame();
	}
	return result;
}

void UOptionMenu::sizeToFit(int32, int32)
{
	if(getName().isEmpty() || hasOptionStyle(kCommandMenu))
		return;
	// The client width goes into the sum below, so it must be current first.
	updateClientRect();
	UScheme& current = scheme();
	const int64 titleWidth = current.getFont(kFontLabel).getStringWidth(getName().text16());
	const int64 base = titleWidth + getClientRect().getWidth() + 5;
	int64 wanted = 0;
	if(hasOptionStyle(kThinFrame))
		wanted = base + 8 + (hasOptionStyle(kFramed) ? 1 : 0);
	else
		wanted = base + 13 + (hasOptionStyle(kFramed) ? 3 + 2 * int64(current.getMetric(kMetricDataFieldBorder)) : 0);
	Rect frame = getFrameRect();
	if(wanted == frame.getWidth())
		return;
	frame.right = saturateInt32(int64(frame.left) + wanted);
	if(UView* parent = getParent())
		parent->setChildViewRect(this, frame, isOpen());
	else
		setRect(frame, false);
}

// ---- texts ----

void UOptionMenu::getText(String& text)
{
	// A command menu shows a fixed caption, not the current choice: the menu's title, or the
	// control's name when there is no menu or its title is empty.
	if(!hasOptionStyle(kCommandMenu))
	{
		UTextDisplay::getText(text);
		return;
	}
	UMenu* menu = getMenu();
	if(menu && !menu->getTitle().isEmpty())
		text.assign(menu->getTitle().text16());
	else
		text.assign(getName().text16() ? getName().text16() : u"");
}

const GTK::Font& UOptionMenu::getDrawFont()
{
	// A rollover control uses the base class's font only while hovered and not transparent;
	// otherwise it looks like a label. The label font is built in a member and returned by
	// reference, so the next call changes it. An own style keeps its color unless the value is
	// disabled.
	if(!hasOptionStyle(kRollover) || (!hasOptionStyle(kTransparent) && hasFlag(kMouseInside)))
		return UTextDisplay::getDrawFont();
	UScheme& current = scheme();
	const bool enabled = getValue()->isEnabled();
	const bool own = (ownFlags & 0x02) != 0;
	drawFont = own ? ownStyle : current.getFont(kFontLabel);
	if(!own || !enabled)
		drawFont.setColor(current.getColor(enabled ? kColorLabel : kColorLabelInactive).getColor());
	return drawFont;
}

// ---- drawing ----

bool UOptionMenu::redrawRect(const Rect& rect)
{
	if(hasOptionStyle(kInvisible))
		return false;
	return UTextDisplay::redrawRect(rect);
}

int32 UOptionMenu::draw(const Rect& updateRect)
{
	if(hasOptionStyle(kInvisible) || hasOptionStyle(kNoContent))
		return UView::draw(updateRect);
	Binding::Value* value = getValue();
	// The lowest choice is shown as blank: in a range of 0 to 5, the value 0 draws no text and 1
	// does.
	if(hasOptionStyle(kHideFirst) && value->getValue() == value->getMin())
	{
		if(!hasOptionStyle(kTransparent))
		{
			GTK::PortDevice port(this);
			port.setBrush(scheme().getColor(kColorDataFieldBack));
			port.fillRect(getClientBounds());
		}
		return UView::draw(updateRect);
	}
	if(!hasOptionStyle(kRollover))
		return UTextDisplay::draw(updateRect);
	// The arrow appears while the mouse is over an enabled control; the text is drawn in either
	// case, set in by 3.
	if(hasFlag(kMouseInside) && value->isEnabled())
	{
		GTK::PortDevice frame(this);
		frame.prepareFrame();
		drawDropDownArrow(frame);
	}
	GTK::PortDevice port(this);
	Rect bounds = getClientBounds();
	bounds.left = saturateInt32(int64(bounds.left) + 3);
	drawText(port, bounds);
	return UView::draw(updateRect);
}

void UOptionMenu::drawFrame(GTK::IDevice& device, const Rect& rect, bool enabled)
{
	UScheme& current = scheme();
	if(hasOptionStyle(kTransparent))
	{
		device.setPen(current.getPen(kColorFrame));
		current.drawPart(device, rect, -4, nullptr);
	}
	else
		current.drawPart(device, rect, enabled ? kPartDataField : kPartDataFieldDisabled, nullptr);
}

void UOptionMenu::drawBackground(const Rect& updateRect)
{
	if(hasOptionStyle(kInvisible))
		return;
	if(hasOptionStyle(kNoDropDown) && !hasOptionStyle(kFramed) && getName().isEmpty())
		return;
	UControl::drawBackground(updateRect);
	const bool enabled = getValue()->isEnabled();
	GTK::PortDevice port(this);
	port.prepareFrame();
	Rect rect = getClientRect();
	if(hasOptionStyle(kRollover))
	{
		// The rollover frame follows the same condition as the arrow in draw, so both come and go
		// together.
		if(hasFlag(kMouseInside) && enabled)
			drawFrame(port, rect, true);
		return;
	}
	const bool led = hasOptionStyle(kThinFrame);
	const bool border = hasOptionStyle(kFramed);
	const bool noDropDown = hasOptionStyle(kNoDropDown);
	// Takes the arrow's strip back in, so a thin frame encloses text and arrow together.
	if(led && !noDropDown)
		rect.right = saturateInt32(int64(rect.right) + 7);
	if(border && !led)
	{
		rect = grown(rect, scheme().getMetric(kMetricDataFieldBorder));
		drawFrame(port, rect, enabled);
	}
	else if(border && led)
	{
		port.setPen(GTK::Pen(getDrawFont().getColor(), 1, false));
		port.frameRect(rect);
	}
	if(!noDropDown || (border && hasOptionStyle(kTransparent)))
		drawDropDownArrow(port);
	// The title is placed beside the whole control, so the arrow's width is added after the frame
	// has been drawn; doing it earlier would widen the frame.
	if(!noDropDown && !led)
		rect.right = saturateInt32(int64(rect.right) + 15);
	if(hasTitle())
		drawTitle(port, rect);
}

void UOptionMenu::drawDropDownArrow(GTK::IDevice& device)
{
	UScheme& current = scheme();
	const bool led = hasOptionStyle(kThinFrame);
	const bool border = hasOptionStyle(kFramed);
	const Rect& client = getClientRect();
	Rect box = client;
	if(!hasOptionStyle(kRollover))
	{
		// The box fills the strip that updateClientRect cut off. Framed, with the client ending at
		// 85 and a border metric of 2, the right edge goes to 100, grows to 101, and the left edge
		// is then set to 88; setting it last discards the growth on that side.
		box.right = saturateInt32(int64(client.right) + (led ? 7 : border ? 15 : 12));
		if(border && !led)
			box = grown(box, current.getMetric(kMetricDataFieldBorder) - 1);
		box.left = saturateInt32(int64(client.right) + (border && !led ? 3 : 0));
	}
	else
		box = Rect(saturateInt32(int64(client.right) - (led ? 8 : 13)), saturateInt32(int64(client.top) + 2),
		           saturateInt32(int64(client.right) - 1), saturateInt32(int64(client.bottom) - 1));
	const bool enabled = getValue()->isEnabled();
	GTK::Color color;
	if(!led)
	{
		const bool pressed = hasFlag(kPressed);
		current.drawPart(device, box, pressed ? kPartArrowBoxPressed : kPartArrowBox, nullptr);
		// The box is one narrower when not pressed, which shifts the space the arrow is drawn in
		// between the two states.
		if(!pressed)
			box.right = saturateInt32(int64(box.right) - 1);
		color = current.getColor(enabled ? kColorLabel : kColorLabelInactive).getColor();
	}
	else
	{
		if(!hasOptionStyle(kRollover | kTransparent))
		{
			device.setBrush(current.getColor(kColorDataFieldBack));
			device.fillRect(box);
		}
		static const Scheme::SkinColor ledGadget("datafieldledgadget", GTK::kWhiteColor);
		color = hasOptionStyle(kTransparent) ? GTK::Color(ledGadget) : getDrawFont().getColor();
	}
	device.setPen(GTK::Pen(color, 1, false));
	current.drawArrow(device, box, kArrowDown);
}

// ---- the option toggle ----

UOptionToggle::UOptionToggle(const Rect& rect, uint32 style, Binding::Value* value, const char16* title, int32 displayWidth)
: UTextDisplay(rect, int32(style), value ? value : owned(new Binding::Value).get(), title, displayWidth)
{
	sizeToFit(0, 0);
	updateClientRect();
}

bool UOptionToggle::onMouseDown(const Point&)
{
	Binding::Value* value = getValue();
	if(!value->isEnabled())
		return true;
	IPtr<Binding::Value> keepValue(value);
	// Decides whether the change is one edit held open until the button is released, or a single
	// call that returns at once.
	const bool bracket = value->isEditBracketed();
	if(bracket)
		value->beginEdit();
	const int32 current = value->getValue();
	const int32 minimum = value->getMin();
	const int32 maximum = value->getMax();
	// In a range of 0 to 2, presses go 0, 1, 2, 0; backwards, 0 is followed by 2. A value of type
	// 1 jumps from anything below its maximum straight to it.
	if(getStyle() & kDecrement)
	{
		if(current != minimum)
			value->decrement();
		else
			value->performEdit(maximum);
	}
	else if(current != maximum)
	{
		if(value->getType() == 1)
			value->performEdit(maximum);
		else
			value->increment();
	}
	else
		value->performEdit(minimum);
	if(!bracket)
		return true;
	// Drawn at once, since the loop below may keep this call from returning for as long as the
	// button is down.
	redrawRect(getClientBounds());
	IPtr<UOptionToggle> keep(this);
	UController& controller = UController::instance();
	// The edit stays open while the button is held; the loop ends with the application.
	while(controller.getMouseButtons() != 0 && getWindow() && !controller.isQuitting() && !controller.checkUserCancel())
	{
		if(!controller.hasPendingEvents())
			controller.waitForEvent(1);
		if(!controller.processEventOrMessages())
			break;
	}
	value->endEdit(true);
	return true;
}

} // namespace Quillmark
