/*
 * Wraps native controls as views: the base class embeds the native control through a host view,
 * and the derived classes translate between it and the bound value. A change of the value arrives
 * in update, which calls the virtual pushValue to bring the native control in line. The other way,
 * the native control calls a listener record owned by the view, and the record's callbacks turn a
 * click, a scroll or a selected row into performEdit on the value. Records are not reference
 * counted, so a view takes its record off the native control before destroying it. Without a
 * native control the calls to it fall away and the value still works.
 */
#include "gui/controls/UPlatformControl.h"

#include "base/CmString.h"
#include "base/FMessage.h"
#include "base/Saturate.h"
#include "gui/values/StringListValue.h"
#include "gui/app/UDesktop.h"
#include "gui/view/UScheme.h"
#include "gui/view/UScrollValue.h"
#include "gui/window/UWindow.h"
#include "ui/platform/IFactory.h"
#include "ui/platform/UncountedListener.h"
#include "gui/plugview/UPlugView.h"

#include <cmath>
#include <limits>

namespace Quillmark {

// Headers read after this file in a unity batch meet the directive below: the text class,
// whose result face shares a name with the platform's, must be known before it.
using namespace UI::Platform;

// The plain control is what the registry makes for both names; the kinds cannot be made so.
MetaClass UPlatformControl::classRecord(UPlatformControl::kClassName, newInstanceOf<UControl>, nullptr,
                                        &UControl::classRecord);
SW_DEFINE_ABSTRACT_CLASS(UPlatformTextButton, UPlatformControl)
SW_DEFINE_ABSTRACT_CLASS(UPlatformCheckBox, UPlatformControl)
SW_DEFINE_ABSTRACT_CLASS(UPlatformRadioButton, UPlatformControl)
SW_DEFINE_ABSTRACT_CLASS(UPlatformProgressBar, UPlatformControl)
SW_DEFINE_ABSTRACT_CLASS(UPlatformScrollBar, UPlatformControl)
SW_DEFINE_ABSTRACT_CLASS(UPlatformListBox, UPlatformControl)

// ---------------------------------------------------------------------------------------------

struct UPlatformControl::Impl
{
	// Holds the reference passed to the constructor, which keeps the pointers handed out by
	// nativeAs usable.
	IPtr<FUnknown> nativeControl;
	// Not a counted reference: the host is a child view, so it must be forgotten once the children
	// are removed.
	UView* hostView = nullptr;
};

// Each early return leaves a usable control without a host view, which is why the other methods
// test getHostView before they use it. The derived part does not exist yet, so no pushValue
// override can run from here; the first push comes from attached or from a derived constructor.
UPlatformControl::UPlatformControl(const Rect& rect, const char16* title, Binding::Value* value,
                                   FUnknown* nativeControl)
: UControl(rect, title, value, 0), impl(std::make_unique<Impl>())
{
	// owned adopts the caller's reference without adding one, so the caller must not release it as
	// well.
	impl->nativeControl = owned(nativeControl);
	if(!nativeControl)
		return;
	void* object = nullptr;
	if(nativeControl->queryInterface(IPlugView::iid, &object) != ResultOk || !object)
		return;
	// queryInterface returned a counted reference; the smart pointer gives it back on every way
	// out of the constructor.
	IPtr<IPlugView> plugView = owned(static_cast<IPlugView*>(object));
	// The native control gets the view's size before the host is made around it. The rectangle
	// starts at 0, 0 because it is relative to this view, not to the parent.
	PlugViewRect size{0, 0, getWidth(), getHeight()};
	plugView->applySize(&size);
	UView* host = UPlugView::createForPlatformView(plugView, 1.0);
	if(!host)
		return;
	// The host view holds its own reference to the plug view: a further one taken here would
	// never be given back.
	host->setAttachFlags(kAttachMask);
	if(UPlugView* plugHost = castTo<UPlugView>(host))
		plugHost->setPlugHandlesRedraw(false);
	host->setRect(Rect(0, 0, getWidth(), getHeight()), false);
	impl->hostView = host;
	addView(host);
}

UPlatformControl::~UPlatformControl()
{
	// The host view goes while the native control is still referenced by impl; resetting impl
	// first would drop that reference under a host still in place.
	removeAllViews();
	impl->hostView = nullptr;
	impl.reset();
}

FUnknown* UPlatformControl::getPlatformControl() const
{
	// The test on impl lets this be called after the destructor has reset it, as nativeAs would
	// do.
	return impl ? impl->nativeControl.get() : nullptr;
}

UView* UPlatformControl::getHostView() const
{
	return impl ? impl->hostView : nullptr;
}

// Switches focus on the host view, not on this control. getFocusableView reads the same switch, so
// turning it off makes that method answer with the control itself.
void UPlatformControl::setFocusable(bool focusable)
{
	if(UView* host = getHostView())
		if(UI::IFocusable* focus = host->getFocusable())
			focus->setFocusEnabled(focusable);
}

UView* UPlatformControl::getFocusableView()
{
	if(UView* host = getHostView())
		if(UI::IFocusable* focus = host->getFocusable(); focus && focus->isFocusEnabled())
			return host;
	return this;
}

// Takes the native control's optimal size if it offers one, else keeps the present size, and then
// raises both to the scheme's minimums. The top edge stays put; the attach flags decide which side
// edges move. The two extra amounts are not used.
void UPlatformControl::sizeToFit(int32, int32)
{
	const Rect old = getFrameRect();
	int64 width = old.getWidth();
	int64 height = old.getHeight();
	if(IOptimalControlSize* optimal = nativeAs<IOptimalControlSize>())
	{
		PlugViewRect size;
		if(optimal->getOptimalSize(size) == ResultOk)
		{
			// The optimal size comes as a rectangle that need not start at 0: left 5 and right 85
			// mean a width of 80.
			width = int64(size.right) - size.left;
			height = int64(size.bottom) - size.top;
		}
	}
	if(UScheme* scheme = getScheme())
	{
		width = std::max<int64>(width, scheme->getMetric(2));
		height = std::max<int64>(height, scheme->getMetric(1));
	}
	// Edges are computed in 64 bits: a frame near the ends of the int32 range must not wrap.
	int64 left = old.left;
	int64 right = old.right;
	int64 top = old.top;
	int64 bottom = old.bottom;
	if(width != old.getWidth())
	{
		const uint32 attach = getAttachFlags() & (kAttachLeft | kAttachRight);
		if(attach == kAttachRight)
			left = right - width;
		else if(attach == kAttachLeft)
			right = left + width;
		else
		{
			// Attached to both sides or to neither, the control grows about its centre: edges 10
			// and 50 with a new width of 60 give left (10 + 50 - 60) / 2 = 0 and right 60.
			left = (int64(old.left) + old.right - width) / 2;
			right = left + width;
		}
	}
	if(height != old.getHeight())
		bottom = top + height;
	// Only here are the edges brought back to 32 bits, clamped to the ends of the range instead of
	// wrapped.
	const Rect fitted(saturateInt32(left), saturateInt32(top), saturateInt32(right), saturateInt32(bottom));
	if(fitted == old)
		return;
	// A child is resized through its parent, so that the parent takes part in the change; a
	// control without a parent sets its own frame.
	if(UView* parentView = getParent())
		parentView->setChildViewRect(this, fitted, isOpen());
	else
		setRect(fitted, true);
}

bool UPlatformControl::attached(UView* parentView)
{
	// Acts as if the value had just changed, so the native control shows the current value before
	// the base class attaches the view. Changes made earlier are caught up with here.
	update(getValue(), 1);
	return UControl::attached(parentView);
}

void UPlatformControl::update(CmObject* changed, int32 message)
{
	// Message 1 from the bound value is the change notice. Other messages, other senders and a
	// null sender go to the base class.
	if(changed && changed == static_cast<CmObject*>(getValue()) && message == 1)
	{
		pushValue();
		updateFromValue();
		return;
	}
	UControl::update(changed, message);
}

// When the desktop's focus is already on the host there is nothing to follow. This also stops a
// round trip, where the desktop focuses the host, the native control reports it and the desktop
// would be asked again.
void UPlatformControl::onNativeFocusChanged(bool focused)
{
	UView* host = getHostView();
	UDesktop* desktop = UDesktop::getInstance();
	if(!host || !desktop || desktop->getDesktopFocusView() == host)
		return;
	if(focused)
		desktop->chaseFocusFromView(host);
	else
		desktop->releaseFocus();
}

// ---------------------------------------------------------------------------------------------

// The records that the views hand to their native controls as listeners: owned by the view,
// cleared from the native control before they go.
struct UPlatformButton::Record final : UncountedListener<IButtonListener>
{
	// Both callbacks may be empty: the record exists before the button's constructor fills them,
	// so each is tested before the call.
	std::function<void(ButtonState)> stateCallback;
	std::function<void(bool)> focusCallback;

	void onFocusChanged(IPlugView*, bool focused) override
	{
		if(focusCallback)
			focusCallback(focused);
	}
	void onStateChanged(IButton*, ButtonState state) override
	{
		if(stateCallback)
			stateCallback(state);
	}
};

// The base constructor needs a value in its argument list, before this body runs. A value made
// here is therefore passed on with its construction reference detached, and that reference is
// given back once the base holds its own.
UPlatformButton::UPlatformButton(const Rect& rect, const char16* title, Binding::Value* value, FUnknown* nativeControl)
: UPlatformControl(rect, title, value ? value : owned(new Binding::Value).detach(), nativeControl),
  record(std::make_unique<Record>())
{
	if(!value)
		getValue()->release(); // the construction reference; the control keeps its own
	// The native state is mapped to the ends of the value's range, not to 1 and 0: with a range of
	// 3 to 7, on edits the value to 7 and off to 3.
	record->stateCallback = [this](ButtonState state) {
		Binding::Value* bound = getValue();
		bound->performEdit(state == kOn ? bound->getMax() : bound->getMin());
	};
	record->focusCallback = [this](bool focused) { onNativeFocusChanged(focused); };
	// The base constructor received the title too, but could not reach this class's override; this
	// call is what puts the text on the native button. The listener is set last, when its
	// callbacks are complete.
	setName(title);
	if(IButton* button = nativeAs<IButton>())
		button->setListener(record.get());
}

UPlatformButton::~UPlatformButton()
{
	// The native button may outlive this view if others hold references to it, so the listener
	// must be cleared before the record is destroyed.
	if(IButton* button = nativeAs<IButton>())
		button->setListener(nullptr);
	record.reset();
}

void UPlatformButton::setName(const char16* text)
{
	if(IButton* button = nativeAs<IButton>())
	{
		// The string object keeps the characters alive for the call and supplies the length that
		// the native button wants along with them.
		const String name(text);
		button->setTitle(name.text16(), uint32(name.length()));
	}
	UPlatformControl::setName(text);
}

void UPlatformButton::setVisible(bool visible)
{
	if(IButton* button = nativeAs<IButton>())
		button->setEnabled(visible);
	UPlatformControl::setVisible(visible);
}

void UPlatformButton::setEnabled(bool enabled)
{
	if(IButton* button = nativeAs<IButton>())
		button->setEnabled(enabled);
	UPlatformControl::setEnabled(enabled);
}

void UPlatformButton::pushValue()
{
	if(IButton* button = nativeAs<IButton>())
	{
		Binding::Value* bound = getValue();
		// Only the maximum counts as on: with a range of 0 to 2, a value of 1 shows as off.
		button->setState(bound->getValue() == bound->getMax() ? kOn : kOff);
	}
}

// ---------------------------------------------------------------------------------------------

namespace UPlatformControlDetail {

// Calls the given factory method and returns its result as the plain interface that the base
// constructor takes. No factory gives null, which makes a control without a native part. The new
// reference is passed on, not released here, since the base constructor adopts it.
template <class I>
FUnknown* makeNative(I* (IControlFactory::*create)())
{
	IControlFactory* factory = getControlFactory();
	I* control = factory ? (factory->*create)() : nullptr;
	return control;
}

} // namespace UPlatformControlDetail

UPlatformTextButton::UPlatformTextButton(const Rect& rect, Binding::Value* value, const char16* title)
: UPlatformButton(rect, title, value, UPlatformControlDetail::makeNative(&IControlFactory::createTextButton))
{
}

void UPlatformTextButton::setDefaultControl(bool isDefault)
{
	if(ITextButton* button = nativeAs<ITextButton>())
		button->setDefault(isDefault);
}

bool UPlatformTextButton::isDefaultControl() const
{
	int32 isDefault = 0;
	ITextButton* button = nativeAs<ITextButton>();
	// The interface answers through an out parameter, so the flag counts only if the call
	// succeeded. A missing native button reads as not default.
	return button && button->isDefault(isDefault) == ResultOk && isDefault == 1;
}

bool UPlatformTextButton::getShortcutKey(UKeyCode& key) const
{
	// Without a shortcut the caller's key is left untouched, so it must look at the result before
	// using the key.
	if(shortcut.isEmpty())
		return false;
	key = shortcut;
	return true;
}

bool UPlatformTextButton::setShortcutKey(const UKeyCode& key)
{
	shortcut = key;
	return true;
}

UPlatformCheckBox::UPlatformCheckBox(const Rect& rect, Binding::Value* value, const char16* title)
: UPlatformButton(rect, title, value, UPlatformControlDetail::makeNative(&IControlFactory::createCheckBox))
{
}

UPlatformRadioButton::UPlatformRadioButton(const Rect& rect, Binding::Value* value, const char16* title)
: UPlatformButton(rect, title, value, UPlatformControlDetail::makeNative(&IControlFactory::createRadioButton))
{
}

// ---------------------------------------------------------------------------------------------

UPlatformProgressBar::UPlatformProgressBar(const Rect& rect, Binding::Value* value, int32 style)
: UPlatformControl(rect, nullptr, value ? value : owned(new Binding::Value).detach(),
                   UPlatformControlDetail::makeNative(&IControlFactory::createProgressBar))
{
	if(!value)
		getValue()->release();
	// Named with its class because a virtual call in a constructor would not reach further down
	// anyway. It sets the native mode, which the base constructor knows nothing of.
	UPlatformProgressBar::setStyle(style);
}

UPlatformProgressBar::UPlatformProgressBar(const Rect& rect, int32 style) : UPlatformProgressBar(rect, nullptr, style)
{
}

void UPlatformProgressBar::setStyle(int32 style)
{
	UPlatformControl::setStyle(style);
	// The style is tested as a bit mask: 6 contains the bit of value 4 and gives an indeterminate
	// bar, 3 does not.
	if(IProgressBar* bar = nativeAs<IProgressBar>())
		bar->setMode((style & kIndeterminateStyle) ? UI::Platform::kIndeterminate : UI::Platform::kDeterminate);
}

void UPlatformProgressBar::pushValue()
{
	if(IProgressBar* bar = nativeAs<IProgressBar>())
	{
		double fraction = getValue()->getNormalized();
		// A value without a usable range gives no fraction: an empty bar, not a NaN.
		if(!std::isfinite(fraction))
			fraction = 0.0;
		bar->setValue(fraction);
	}
}

// ---------------------------------------------------------------------------------------------

struct UPlatformScrollBar::Record final : UncountedListener<IScrollBarListener>
{
	// Called with true when a scroll gesture begins and with false when it ends.
	std::function<void(bool)> boundaryCallback;
	std::function<void(ScrollBarGesture, int32)> gestureCallback;
	bool horizontal = false;

	void onScrollBegin(IScrollBar*) override
	{
		if(boundaryCallback)
			boundaryCallback(true);
	}
	void onScrollEnd(IScrollBar*) override
	{
		if(boundaryCallback)
			boundaryCallback(false);
	}
	void onScroll(IScrollBar*, ScrollBarGesture gesture, int32 position) override
	{
		if(gestureCallback)
			gestureCallback(gesture, position);
	}
};

namespace UPlatformControlDetail {

// Separate from makeNative because this factory method takes an argument. The orientation is
// tested as in the constructor, 0 against anything else, so that the native bar and isHorizontal
// agree.
FUnknown* makeScrollBar(uint32 orientation)
{
	IControlFactory* factory = getControlFactory();
	return factory ? factory->createScrollBar(orientation != 0 ? kVertical : kHorizontal) : nullptr;
}

} // namespace UPlatformControlDetail

UPlatformScrollBar::UPlatformScrollBar(const Rect& rect, uint32 orientation, Binding::Value* value)
: UPlatformControl(rect, nullptr, value ? value : owned<Binding::Value>(new UScrollValue).detach(),
                   UPlatformControlDetail::makeScrollBar(orientation)),
  record(std::make_unique<Record>())
{
	if(!value)
		getValue()->release();
	// Set outside the test for a native bar, so that isHorizontal is right without one too.
	record->horizontal = orientation == 0;
	if(IScrollBar* bar = nativeAs<IScrollBar>())
	{
		// The callbacks are filled before the record is handed over, so the first report from the
		// bar already finds them.
		record->boundaryCallback = [this](bool begin) { onGestureBoundary(begin); };
		record->gestureCallback = [this](ScrollBarGesture gesture, int32 position) { onGesture(gesture, position); };
		bar->setListener(record.get());
	}
}

UPlatformScrollBar::~UPlatformScrollBar()
{
	if(IScrollBar* bar = nativeAs<IScrollBar>())
		bar->setListener(nullptr);
	record.reset();
}

bool UPlatformScrollBar::isHorizontal() const
{
	return record && record->horizontal;
}

// Tells the window that scrolling starts or has stopped. The start message names the direction,
// the end message is the same for both; a bar outside a window tells nobody.
void UPlatformScrollBar::onGestureBoundary(bool begin)
{
	UWindow* window = getWindow();
	if(!window)
		return;
	const char8* name = begin ? (isHorizontal() ? "HorizontalScroll" : "VerticalScroll") : "ScrollDone";
	IPtr<FMessage> message = owned(new FMessage(name));
	window->notify(message);
}

// Turns a native gesture into an edit: the target is worked out from the current value, limited to
// the value's range and edited only if it differs. For example, with 98 in a range of 0 to 100 and
// a page step of 5, page down aims at 103 and ends at 100.
void UPlatformScrollBar::onGesture(ScrollBarGesture gesture, int32 position)
{
	Binding::Value* value = getValue();
	const int64 current = value->getValue();
	// These steps serve values that are not scroll values and so have none of their own.
	int64 lineStep = 1;
	int64 pageStep = 5;
	if(value->isTypeOf(UScrollValue::kClassName, true))
	{
		auto* scroll = static_cast<UScrollValue*>(value);
		lineStep = scroll->getLineStep();
		pageStep = scroll->getPageStep();
	}
	// In 64 bits: a step from near the ends of the range must not wrap to the other end.
	int64 target = current;
	switch(gesture)
	{
	// Tracking the thumb is the one gesture that uses the position; the others start from the
	// value itself. A gesture not listed keeps the current value as its target.
	case kThumbTrack: target = position; break;
	case kLineUp: target = current - lineStep; break;
	case kLineDown: target = current + lineStep; break;
	case kPageUp: target = current - pageStep; break;
	case kPageDown: target = current + pageStep; break;
	case kToStart: target = value->getMin(); break;
	case kToEnd: target = value->getMax(); break;
	default: break;
	}
	const int32 constrained = value->constrain(saturateInt32(target));
	if(constrained == current)
		return;
	value->performEdit(constrained);
	// Puts the bar on what the value holds after the edit, which need not be what the gesture
	// asked for.
	pushValue();
}

void UPlatformScrollBar::pushValue()
{
	IScrollBar* bar = nativeAs<IScrollBar>();
	if(!bar)
		return;
	Binding::Value* value = getValue();
	// A value without a page size is shown with a visible part of one unit.
	int32 visible = 1;
	if(value->isTypeOf(UScrollValue::kClassName, true))
		visible = static_cast<UScrollValue*>(value)->getPageSize();
	bar->setScrollRange(value->getMin(), value->getMax(), visible, value->getValue());
}

// ---------------------------------------------------------------------------------------------

struct UPlatformListBox::Record final : UncountedListener<IListBoxListener>, IListBoxDataSource
{
	// Not counted: the owner is the list box that holds this record. It must be set before the
	// record becomes the data source, since the row methods go straight to its value.
	UControl* owner = nullptr;
	std::function<void(int32)> doubleClickCallback;
	std::function<void(bool)> focusCallback;
	// Set when the user's own selection is about to change the value, and taken back by the next
	// pushValue.
	bool skipNextReload = false;

	tresult queryInterface(const FUID& iid, void** object) override
	{
		return UncountedListener<IListBoxListener>::queryInterface(iid, object);
	}
	// The data source brings its own reference methods beside the listener's, so they are
	// overridden here for both. The record's life belongs to the view, and the constant result
	// stands for no count.
	uint32 addRef() override { return 1000; }
	uint32 release() override { return 1000; }

	// The entries the value has: its texts when it is a string list, else its range.
	int64 entryCount() const
	{
		Binding::Value* value = owner->getValue();
		// In 64 bits, since the full int32 range has 4294967296 entries, more than either 32-bit
		// type can count.
		const int64 range = int64(value->getMax()) - value->getMin() + 1;
		if(range <= 0)
			return 0;
		void* object = nullptr;
		if(value->queryInterface(IStringList::iid, &object) == ResultOk && object)
		{
			auto* list = static_cast<IStringList*>(object);
			const int64 texts = list->getCount();
			// The reference from queryInterface is needed only for the count; value stays alive
			// through its owner.
			list->release();
			// An empty list still shows its one empty row (range -1..-1).
			return std::min(range, std::max<int64>(texts, 1));
		}
		return range;
	}

	void onFocusChanged(IPlugView*, bool focused) override
	{
		if(focusCallback)
			focusCallback(focused);
	}
	void onSelectionChanged(IListBox*, int32 row) override
	{
		Binding::Value* value = owner->getValue();
		// Rows count from 0, values from the minimum: with a minimum of 10, row 3 selects the
		// value 13.
		const int64 target = int64(value->getMin()) + row;
		// Rows beyond the range are refused: an edit that the value would clamp back to its
		// current value announces nothing and would leave the next reload skipped.
		if(row < 0 || target > value->getMax() || target == value->getValue())
			return;
		// Must be set before the edit, because the change notice can reach pushValue while
		// performEdit still runs. The native list already shows the new selection, so a reload
		// would only rebuild the same rows.
		skipNextReload = true;
		value->performEdit(int32(target));
	}
	void onDoubleClick(IListBox*, int32 row) override
	{
		if(doubleClickCallback)
			doubleClickCallback(row);
	}
	tresult getRowCount(IListBox*, uint32& count) override
	{
		// The one count that does not fit, that of the full int32 range, is cut to the largest
		// uint32.
		count = uint32(std::min<int64>(entryCount(), std::numeric_limits<uint32>::max()));
		return ResultOk;
	}
	tresult getRowText(IListBox*, uint32 row, UI::Platform::IStringResult* text) override
	{
		if(!text)
			return ResultInvalidArgument;
		Binding::Value* value = owner->getValue();
		const int64 index = int64(value->getMin()) + row;
		if(index > value->getMax())
			return ResultInvalidArgument;
		String entry;
		void* object = nullptr;
		if(value->queryInterface(IStringList::iid, &object) == ResultOk && object)
		{
			auto* list = static_cast<IStringList*>(object);
			// The string list is asked by value, not by row: with a minimum of 10, row 2 fetches
			// entry 12. Other values format the same number as text.
			entry = String(list->getStringAt(int32(index)));
			list->release();
		}
		else
			value->toStringForValue(int32(index), entry);
		return text->setText(entry.text16(), uint32(entry.length()));
	}
};

namespace UPlatformControlDetail {

FUnknown* makeListBox()
{
	IControlFactory* factory = getControlFactory();
	return factory ? factory->createListBox() : nullptr;
}

} // namespace UPlatformControlDetail

UPlatformListBox::UPlatformListBox(const Rect& rect, Binding::Value* value)
: UPlatformControl(rect, nullptr, value ? value : owned<Binding::Value>(new Binding::StringListValue).detach(),
                   UPlatformControlDetail::makeListBox()),
  record(std::make_unique<Record>())
{
	if(!value)
		getValue()->release();
	// The owner comes first, then the listener and the data source, then the first fill, which
	// asks the record for its rows. Selecting the current row during that fill is harmless, as
	// onSelectionChanged ignores a row that matches the value. The focus callback follows last, so
	// the fill cannot move the desktop's focus.
	record->owner = this;
	if(IListBox* list = nativeAs<IListBox>())
	{
		list->setListener(record.get());
		list->setDataSource(record.get());
		pushValue();
		record->focusCallback = [this](bool focused) { onNativeFocusChanged(focused); };
	}
}

UPlatformListBox::~UPlatformListBox()
{
	if(IListBox* list = nativeAs<IListBox>())
	{
		// The record serves in two roles and both must be cleared, or the native list would keep a
		// pointer to a destroyed object.
		list->setListener(nullptr);
		list->setDataSource(nullptr);
	}
	record.reset();
}

void UPlatformListBox::setDoubleClickHandler(std::function<void(int32)> handler)
{
	// The handler receives the native row, counted from 0, not the value. It replaces an earlier
	// one, and an empty function turns the report off.
	record->doubleClickCallback = std::move(handler);
}

void UPlatformListBox::pushValue()
{
	// Skips one push only: the flag is taken back at once, so the next change from elsewhere
	// reloads the list again.
	if(record->skipNextReload)
	{
		record->skipNextReload = false;
		return;
	}
	IListBox* list = nativeAs<IListBox>();
	if(!list)
		return;
	// The rows are reloaded before the selection, so the row to select is looked up among the
	// current entries.
	list->reloadData();
	Binding::Value* value = getValue();
	const int64 row = int64(value->getValue()) - value->getMin();
	// A value below its minimum gives a negative row and selects nothing. The empty list with its
	// range of -1 to -1 gives -1 - (-1) = 0, its one empty row.
	if(row >= 0 && row <= std::numeric_limits<uint32>::max())
		list->selectRow(uint32(row));
}

} // namespace Quillmark
