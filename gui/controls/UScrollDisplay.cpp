/*
 * Scrolls a text by stepping a scroll value on a timer past two copies of the text laid side by
 * side, and jumps back to 0 at the wrap point, where the second copy stands just as the first one
 * began. The definition makes and measures both text views; layout() places them from that
 * measure, so it runs again after a change of text, font, gap or size. setRunning() decides
 * whether the timer exists. The run value selects play and pause in pause mode, and otherwise a
 * faster rate.
 */
#include "gui/controls/UScrollDisplay.h"

#include "base/FMessage.h"
#include "graphics/gtk/PortDevice.h"
#include "gui/app/UController.h"
#include "gui/controls/UHoverPad.h"
#include "gui/views/UBitmapTextDisplay.h"
#include "base/values/IntValue.h"
#include "base/values/StringValue.h"
#include "gui/view/UScheme.h"
#include "gui/view/UScrollView.h"
#include "gui/view/UTimer.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace Quillmark {

SW_DEFINE_CLASS(UScrollDisplayDef, CmObject)
SW_DEFINE_CLASS(UBitmapScrollDisplayDef, UScrollDisplayDef)

namespace UScrollDisplayDetail {

constexpr int32 kDataFieldBack = 12;
constexpr uint64 kScrollerStyle = 0x880;
constexpr int32 kScrollerTitle = 16;
constexpr int32 kFullTextStyle = 0x400;
constexpr int32 kInsetLeft = 3;
constexpr int32 kInsetOther = 1;

int32 saturated(int64 value)
{
	return int32(std::clamp<int64>(value, std::numeric_limits<int32>::min(), std::numeric_limits<int32>::max()));
}

} // namespace UScrollDisplayDetail

using namespace UScrollDisplayDetail;

// ---- the full-text display ----

void UFullTextDisplay::drawText(GTK::IDevice& device, const Rect& rect)
{
	String text;
	getText(text);
	if((getValue()->isEnabled() || !(getStyle() & kEmptyWhenDisabled)) && !getUnits().isEmpty())
	{
		text.append(u" ");
		text.append(getUnits());
	}
	device.setBrush(scheme().getColor(kDataFieldBack));
	device.setFont(getDrawFont());
	const int32 align = getAlignment();
	device.drawStringInRect(text.text16(), rect, deviceTextFlags(align), (align & kAlignLeft) ? kInsetLeft : kInsetOther);
}

// ---- the definition ----

UView* UScrollDisplayDef::createTextView(const Rect& rect, Binding::Value* value)
{
	return new UFullTextDisplay(rect, kFullTextStyle, value, nullptr, -1);
}

int32 UScrollDisplayDef::measureText(UView* view)
{
	auto* display = castTo<UTextDisplay>(view);
	if(!display)
		return 0;
	String text;
	display->getText(text);
	return display->getDrawFont().getStringWidth(text.text16());
}

UBitmapScrollDisplayDef::UBitmapScrollDisplayDef(UBitmapFont* bitmapFont) : font(bitmapFont)
{
	if(font)
		font->addRef();
}

UBitmapScrollDisplayDef::UBitmapScrollDisplayDef(const UBitmapScrollDisplayDef& other)
: UScrollDisplayDef(other), font(other.font)
{
	// Copies share the font, so each takes a reference to match the release in its destructor.
	if(font)
		font->addRef();
}

UBitmapScrollDisplayDef::~UBitmapScrollDisplayDef()
{
	if(font)
		font->release();
}

UView* UBitmapScrollDisplayDef::createTextView(const Rect& rect, Binding::Value* value)
{
	return new UBitmapTextDisplay(rect, 0, value, font, nullptr, -1);
}

int32 UBitmapScrollDisplayDef::measureText(UView* view)
{
	auto* display = castTo<UBitmapTextDisplay>(view);
	if(!display || !font)
		return 0;
	String text;
	display->getDisplayText(text);
	return font->getStringWidth(text.text16());
}

// ---- the ticker ----

int32 UScrollDisplay::timerInterval(int32 milliseconds, bool fast)
{
	// A 0 ms timer would spin the main loop.
	return std::max(1, fast ? milliseconds / 10 : milliseconds);
}

UScrollDisplay::UScrollDisplay(const Rect& rect, Binding::Value* textValue, int32 viewStyle, UScrollDisplayDef* def,
                               Binding::Value* run, const char16* name, int32 style)
: UControl(rect, name, textValue ? textValue : owned<Binding::Value>(new Binding::StringValue(nullptr)).get(), style),
  scrollViewStyle(viewStyle), runValue(run), definition(def)
{
	// Either way the display ends up with one reference of its own, which the destructor releases:
	// addRef() for a given definition, the creation reference for a new one.
	if(definition)
		definition->addRef();
	else
		definition = new UScrollDisplayDef;
	if(runValue)
		runValue->addRef();
	else
	{
		runValue = new Binding::IntValue(0, 1);
		if(style & kScrollOnHover)
		{
			// Set before build(), which puts the hover pad in only when this flag is on; pause
			// mode then lets the pad start and stop the text.
			ownsHoverPad = true;
			addStyle(kPauseMode);
		}
	}
	runValue->addDependent(static_cast<CmObject*>(this));
	build(viewStyle);
	if(!(getStyle() & kPauseMode))
	{
		// Starts at text width + gap - control width: for 150, 10 and 100 that is 60, where the
		// second copy is about to enter at the right edge.
		if(runValueOn())
			scrollValue->setValue(saturated(int64(firstView->getFrameRect().getWidth()) + gap - getWidth()));
		setRunning(true);
	}
}

UScrollDisplay::UScrollDisplay(const UScrollDisplay& other)
: UControl(other), gap(other.gap), step(other.step), interval(other.interval), scrollViewStyle(other.scrollViewStyle),
  runValue(other.runValue), ownsHoverPad(other.ownsHoverPad),
  definition(static_cast<UScrollDisplayDef*>(other.definition->clone()))
{
	// The run value is shared with the original, so the copy needs its own reference and its own
	// registration as a dependent.
	runValue->addRef();
	runValue->addDependent(static_cast<CmObject*>(this));
	build(scrollViewStyle);
	// Only the flag is copied: the copy has no timer yet, and attached() starts one.
	running = other.running;
}

UScrollDisplay::~UScrollDisplay()
{
	stopTimer();
	if(scrollValue)
		scrollValue->release();
	definition->release();
	// The run value may outlive the display, so it must forget this dependent before the reference
	// goes.
	runValue->removeDependent(static_cast<CmObject*>(this));
	runValue->release();
}

void UScrollDisplay::build(int32 viewStyle)
{
	const Rect bounds = getClientBounds();
	if(ownsHoverPad)
	{
		auto* pad = new UHoverPad(bounds, runValue, UHoverPad::kHesitate, kHoverDelay, 0, 1);
		pad->setAttachFlags(0xF00);
		addView(pad);
	}
	firstView = definition->createTextView(bounds, getValue());
	secondView = definition->createTextView(bounds, getValue());
	auto* container = new UView(bounds, nullptr);
	container->addView(firstView);
	container->addView(secondView);
	// The range is provisional; layout() sets the real maximum once the views are placed.
	scrollValue = new Binding::IntValue(0, std::numeric_limits<int32>::max());
	scrollView = new UScrollView(bounds, container, uint64(uint32(viewStyle)) | kScrollerStyle, kScrollerTitle);
	scrollView->setHScrollValue(scrollValue);
	scrollView->setAttachFlags(0xF00);
	addView(scrollView);
	layout();
}

int32 UScrollDisplay::getWrapPoint() const
{
	return secondView ? secondView->getFrameRect().left : 0;
}

void UScrollDisplay::layout()
{
	if(!firstView || !secondView)
		return;
	const int32 width = std::max(0, definition->measureText(firstView));
	const int32 clientWidth = getWidth();
	const int32 height = getHeight();
	if(getStyle() & kOnlyIfHidden)
		needsScrolling = clientWidth < width;
	firstView->setRect(Rect(0, 0, width, height), true);
	// The second copy begins one gap after the first, but never inside the visible width. Text
	// 150, gap 10, control 100: wrap 160, end 310. With a control of 200 the wrap is 200 and the
	// end 350.
	const int32 wrap = saturated(std::max<int64>(int64(width) + gap, clientWidth));
	const int32 end = saturated(int64(wrap) + width);
	secondView->setRect(Rect(wrap, 0, end, height), true);
	if(UView* client = scrollView ? scrollView->getClientView() : nullptr)
		client->setRect(Rect(0, 0, end, height), true);
	scrollValue->setMax(end);
}

void UScrollDisplay::setGap(int32 pixels)
{
	gap = pixels;
	layout();
}

void UScrollDisplay::setBackgroundBrush(const GTK::Brush& brush)
{
	if(scrollView)
		scrollView->setClientBackground(brush);
	for(UView* view : {firstView, secondView})
		if(auto* display = castTo<UTextDisplay>(view))
			display->setBackgroundBrush(brush);
}

void UScrollDisplay::setTextStyle(const GTK::Font& font)
{
	for(UView* view : {firstView, secondView})
		if(auto* display = castTo<UTextDisplay>(view))
			display->setTextStyle(font);
	layout();
}

void UScrollDisplay::setInterval(int32 milliseconds)
{
	interval = milliseconds;
	if(timer)
		startTimer();
}

void UScrollDisplay::startTimer()
{
	stopTimer();
	// A control that is not open gets no timer; running stays set, and attached() tries again.
	if(!isOpen())
		return;
	timer = new UTimer(this, 0, timerInterval(interval, fastMode()));
}

void UScrollDisplay::stopTimer()
{
	if(!timer)
		return;
	UTimer* going = timer;
	// Cleared before kill(), so a timer message handled meanwhile finds no timer and moves
	// nothing.
	timer = nullptr;
	going->kill();
}

void UScrollDisplay::setRunning(bool on)
{
	if(on && (getStyle() & kOnlyIfHidden) && !needsScrolling)
		on = false;
	running = on;
	// The timer exists only while the control is open and running; turning it on again
	// restarts it at the rate the run value asks for now.
	if(on)
		startTimer();
	else
		stopTimer();
}

bool UScrollDisplay::attached(UView* parent)
{
	const bool result = UControl::attached(parent);
	if(running && !timer)
		startTimer();
	return result;
}

int32 UScrollDisplay::notify(FMessage* message)
{
	if(!message || !message->getName() || std::strcmp(message->getName(), "Timer") != 0)
		return UControl::notify(message);
	if(!timer || !secondView)
		return 1;
	int64 position = int64(scrollValue->getValue()) + step;
	// In fast mode each tick moves three steps, on top of the tenfold rate: at interval 40 and
	// step 1 that is 3 pixels every 4 ms.
	if(fastMode())
		position += 2 * int64(step);
	if(position < getWrapPoint())
		scrollValue->setValue(saturated(position));
	else
	{
		scrollValue->setValue(0);
		// Without pause mode the ticker makes one pass and stops.
		if(!runValueOn() && !(getStyle() & kPauseMode) && isOpen() && running)
			setRunning(false);
	}
	return 1;
}

void UScrollDisplay::runValueChanged()
{
	// Outside pause mode the ticker runs on either value: on means the fast rate, off means the
	// normal rate until notify() stops it at the wrap point.
	if(!(getStyle() & kPauseMode))
	{
		if(runValueOn())
			scrollValue->setValue(saturated(int64(firstView->getFrameRect().getWidth()) + gap - getWidth()));
		setRunning(true);
		return;
	}
	if(runValueOn())
		setRunning(true);
	else
	{
		scrollValue->setValue(0);
		setRunning(false);
	}
}

void UScrollDisplay::update(CmObject* changed, int32 message)
{
	if(message == kChanged && changed && changed == static_cast<CmObject*>(getValue()))
	{
		// New text has a new width, so the views are laid out before a start position is computed
		// from them.
		layout();
		scrollValue->setValue(0);
		runValueChanged();
	}
	else if(message == kChanged && changed && changed == static_cast<CmObject*>(runValue))
		runValueChanged();
	UControl::update(changed, message);
}

bool UScrollDisplay::redrawRect(const Rect& rect)
{
	if(isOpen())
		invalidRect(rect);
	return true;
}

bool UScrollDisplay::onSized(const Rect& oldClient)
{
	layout();
	return UControl::onSized(oldClient);
}

bool UScrollDisplay::onMouseDown(const Point& where)
{
	const int32 style = getStyle();
	if(style & kClickThrough)
		return false;
	// The drag loop and the toggle can run code that lets go of the display.
	IPtr<UScrollDisplay> keep(this);
	if((style & kNoDrag) || !UController::instance().detectDrag())
	{
		setRunning(!running);
		return true;
	}
	dragScroll(where);
	return true;
}

void UScrollDisplay::dragScroll(const Point& where)
{
	const bool wasRunning = running;
	// The timer would otherwise go on stepping the value that the mouse is setting. Only the timer
	// stops; running keeps its state for the restart below.
	stopTimer();
	const int64 base = scrollValue->getValue();
	const int64 wrap = getWrapPoint();
	// A wrap point of 0 has nothing to wrap into.
	if(wrap > 0)
	{
		UController& controller = UController::instance();
		scrollValue->beginEdit();
		// Ends with the button, and when the window goes or closes (its views stay, detached).
		while(controller.getMouseButtons() != 0 && !controller.isQuitting() && getWindow() && isAttached())
		{
			controller.processPendingEvents();
			// Events may have taken the view out of its window, so this is asked again before the
			// mouse is read.
			if(!getWindow() || !isAttached())
				break;
			Point mouse;
			if(!getMouseLocation(mouse))
				continue;
			// Moves the text with the mouse, wrapped into 0..wrap-1; the second % is needed
			// because C++ gives a negative remainder for a negative operand. Wrap 160, base 5,
			// grabbed at 50, mouse at 70: -15 becomes 145.
			const int64 e = ((int64(where.x) + base - mouse.x) % wrap + wrap) % wrap;
			if(e != scrollValue->getValue())
				scrollValue->performEdit(int32(e));
		}
		scrollValue->endEdit(true);
	}
	if(wasRunning && isOpen())
		setRunning(true);
}

} // namespace Quillmark
