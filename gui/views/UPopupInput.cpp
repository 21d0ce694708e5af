/*
 * Turns hooked key presses into one integer and answers the request through a callback.
 * askNumberForValue builds the popup and a NumberInput, which hooks the keyboard, listens for the
 * window's close and keeps itself alive by a reference of its own. Digits and deletions go
 * straight into the bound value; Return, Enter, Esc and the timer end in closePopup. The answer is
 * given not there but in windowClosed, so closing from outside takes the same path, and the
 * accepted flag has to be set before the window closes.
 */
#include "gui/views/UPopupInput.h"

#include "base/FMessage.h"
#include "base/values/IntValue.h"
#include "gui/app/UController.h"
#include "gui/app/UDesktop.h"
#include "gui/controls/UTextDisplay.h"
#include "gui/menus/UKeyCode.h"
#include "gui/skin/UIWizard.h"
#include "gui/view/URowColumn.h"
#include "gui/view/UScheme.h"
#include "gui/view/UTimer.h"
#include "gui/views/ULabel.h"

#include <algorithm>
#include <limits>

namespace Quillmark::UPopupInput {

namespace NumberPopupDetail {

constexpr int32 kLabelFontRole = 1;
constexpr int32 kDataFieldBackColor = 12;
constexpr int32 kDataFieldForeColor = 13;
constexpr float kFontSize = 20.0f;
constexpr int32 kRowHeight = 31;
// The number display: no title, shown as a label.
constexpr int32 kDisplayStyle = 10;

// The digit a key stands for, by its character or else by its keypad key; -1 for other keys.
int32 digitOf(const UKeyCode& key)
{
	if(key.character >= u'0' && key.character <= u'9')
		return key.character - u'0';
	if(key.virtualKey >= UKeyCode::kPad0 && key.virtualKey <= UKeyCode::kPad9)
		return key.virtualKey - UKeyCode::kPad0;
	return -1;
}

} // namespace NumberPopupDetail

// ---- NumberInput ----

NumberInput::NumberInput(Binding::Value* value, NumberPopupWindow* window, int32 flags, int32 timeout,
                         int32 digitTimeout, ResultCallback callback)
: callback(std::move(callback)), value(value), window(window), timeout(timeout), digitTimeout(digitTimeout),
  flags(flags)
{
	// Without a time-out no timer exists, so digitTimeout has no effect then either: restartTimer
	// does nothing.
	if(timeout > 0)
		timer = new UTimer(this, 0, timeout);
	UController::instance().addKeyboardHook(this);
	hooked = true;
	// A start value of 0 counts as nothing entered; another start value keeps the enabled flag it
	// came with.
	if((flags & NumberInputParams::kEnabledMeansEntered) && value && value->getValue() == 0)
		value->setEnabled(false);
	if(window)
		window->addCloseNotification(this);
	// This reference stands for the open popup. holdsItself records that it is still to be
	// released, so that windowClosed and closePopup between them do so once.
	addRef();
	holdsItself = true;
}

NumberInput::~NumberInput()
{
	unhook();
	if(timer)
		timer->kill();
	if(window)
		window->removeCloseNotification(this);
}

tresult NumberInput::queryInterface(const FUID& iid, void** object)
{
	SW_QUERY_INTERFACE(iid, object, IKeyboardHook)
	return CmObject::queryInterface(iid, object);
}

void NumberInput::unhook()
{
	if(!hooked)
		return;
	hooked = false;
	UController::instance().removeKeyboardHook(this);
}

bool NumberInput::entered() const
{
	return value && value->isEnabled();
}

void NumberInput::restartTimer(int32 milliseconds)
{
	if(timer)
		timer->start(milliseconds);
}

void NumberInput::closePopup(bool accept)
{
	// Closing can run windowClosed, which drops the reference the object holds on itself; without
	// this one the lines below could work on a destroyed object.
	IPtr<NumberInput> keep(this);
	accepted = accept;
	if(timer)
		timer->stop();
	// A local reference, because windowClosed moves the window out of the member while the call on
	// the popup is still running.
	if(IPtr<NumberPopupWindow> popup = window)
		popup->closeAndRelease();
	// The close notification lets go; this covers a popup that never reached it.
	if(holdsItself)
	{
		unhook();
		holdsItself = false;
		release();
	}
}

int32 NumberInput::notify(FMessage* message)
{
	if(!message || !message->nameEquals("Timer") || !timer || message->getObject("Timer") != timer)
		return 0;
	closePopup(entered());
	return 1;
}

bool NumberInput::onKeyDown(const UKeyCode& key)
{
	if(!value)
		return false;
	IPtr<NumberInput> keep(this);
	const bool flagged = (flags & NumberInputParams::kEnabledMeansEntered) != 0;
	if(int32 digit = NumberPopupDetail::digitOf(key); digit >= 0)
	{
		// For example 12 and the key 3 give 12 * 10 + 3 = 123. The sum is made in 64 bits, where
		// ten times the largest int32 still fits, so the limit is applied before narrowing.
		const int64 current = value->getValue();
		// Typed on past the value's maximum, the number stays at the maximum instead of
		// wrapping around.
		const int64 next = std::min<int64>((current > 0 ? current * 10 : current) + digit, value->getMax());
		value->setValue(int32(next));
		// A leading 0 leaves a disabled value disabled, so Return straight after it reports
		// nothing accepted.
		if(flagged && next > 0)
			value->setEnabled(true);
		restartTimer(digitTimeout);
		return true;
	}
	switch(key.virtualKey)
	{
		case UKeyCode::kBackspace:
		case UKeyCode::kDelete:
		{
			int32 current = value->getValue();
			// Integer division drops the last digit: 123 becomes 12 and 5 becomes 0. A value of 0
			// or below stays as it is.
			if(current > 0)
				current /= 10;
			value->setValue(current);
			if(flagged && current == 0)
				value->setEnabled(false);
			restartTimer(timeout);
			return true;
		}
		case UKeyCode::kReturn:
		case UKeyCode::kEnter:
			closePopup(entered());
			return true;
		case UKeyCode::kEscape:
			// Esc reports false whatever was typed, but the digits stay in the value: nothing puts
			// the old number back.
			closePopup(false);
			return true;
		default:
			return false;
	}
}

void NumberInput::windowClosed(FUnknown*)
{
	IPtr<NumberInput> keep(this);
	IPtr<NumberPopupWindow> closed = std::move(window);
	if(timer)
		timer->stop();
	if(ResultCallback answer = std::move(callback))
	{
		// A moved-from std::function is left in an unspecified state. Cleared before the call, it
		// cannot answer a second time if another close notification arrives.
		callback = nullptr;
		answer(accepted, value.get());
	}
	// Closed from outside as much as by its own keys: hooked on, it would go on eating the keys
	// meant for other windows.
	unhook();
	if(holdsItself)
	{
		holdsItself = false;
		release();
	}
}

// ---- the requests ----

void askNumber(const NumberInputParams& params, ResultCallback callback)
{
	IPtr<Binding::IntValue> value = owned(new Binding::IntValue(0, std::numeric_limits<int32>::max()));
	askNumberForValue(params, value, std::move(callback));
}

void askNumberForValue(const NumberInputParams& params, Binding::Value* value, ResultCallback callback)
{
	if(!callback)
		return;
	if(UDesktop* desktop = UDesktop::getInstance())
	{
		// One number popup at a time: asking again while it is open closes it, and its own request
		// is answered by its windowClosed.
		if(IPtr<UWindow> open = desktop->findWindowByClassAndModel(NumberPopupWindow::kClassName, nullptr))
		{
			open->closeAndRelease();
			callback(false, value);
			return;
		}
	}
	// A null value makes no window and is answered with false below.
	IPtr<NumberPopupWindow> window = value ? owned(createNumberPopupWindow(value, params.title, params.width)) : nullptr;
	if(!window)
	{
		callback(false, value);
		return;
	}
	// The input holds itself until the popup has closed.
	IPtr<NumberInput> input = owned(
	    new NumberInput(value, window, params.flags, params.timeout, params.digitTimeout, std::move(callback)));
	window->openPopup();
}

NumberPopupWindow* createNumberPopupWindow(Binding::Value* value, const char16* title, int32 width)
{
	using namespace NumberPopupDetail;
	// The scheme stays current until the function returns; the font and both colours are read
	// through it.
	UScheme::ScopedCurrent dialogScheme(UIWizard::findScheme("dialog"));
	UScheme& scheme = *UScheme::getCurrent(UScheme::getDefault());
	GTK::Font font = scheme.getFont(kLabelFontRole);
	font.setSize(kFontSize);
	GTK::Color fore;
	scheme.getNamedColor("datafieldfore", kDataFieldForeColor, fore);
	font.setColor(fore);

	const Rect rowRect(0, 0, 1, kRowHeight);
	// Each view goes to its parent with the reference it was made with.
	auto* row = new URowColumn(rowRect, UViewLayouter::kHorizontal);
	row->setMarginsAndSpacing(5, 0, 5, 0);
	if(title)
	{
		auto* label = new ULabel(rowRect, title, ULabel::kAlignLeft, ULabel::kFitWidth);
		label->setFont(font);
		row->addView(label);
	}
	auto* display = new UTextDisplay(Rect(0, 0, std::max(width, 0), kRowHeight), kDisplayStyle, value, nullptr);
	display->setInset(Point(1, 1));
	GTK::Font bold = font;
	bold.addStyle(GTK::Font::kBold);
	display->setTextStyle(bold);
	row->addView(display);

	auto* window = new NumberPopupWindow;
	window->setCanBecomeKey(true);
	GTK::Color back;
	scheme.getNamedColor("datafieldback", kDataFieldBackColor, back);
	window->setBackgroundColor(back);
	window->addView(row);
	// The row must be laid out before its frame is read: the window takes its size from it, at
	// least 1 by 1, and is centred once that size is known.
	row->relayout();
	const Rect content = row->getFrameRect();
	window->setSize(Point(std::max(content.right, 1), std::max(content.bottom, 1)));
	window->center();
	return window;
}

} // namespace Quillmark::UPopupInput
