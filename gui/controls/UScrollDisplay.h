#pragma once
// Tickers: a control that shows its value's text in one line and scrolls it through a scroll
// view on a timer, wrapping around without a seam by showing the text twice. A definition makes
// and measures the inner text views; the default one makes full-text displays, which draw the
// whole text without shortening.

#include "base/CmObject.h"
#include "gui/controls/UControl.h"
#include "gui/controls/UTextDisplay.h"

namespace Quillmark {

class UScrollView;
class UTimer;
namespace Binding {
class IntValue;
}

// Draws its whole text, units included, without placeholder, shortening or frame inset.
class UFullTextDisplay : public UTextDisplay
{
public:
	using UTextDisplay::UTextDisplay;
	UFullTextDisplay(const UFullTextDisplay& other) = default;
	CmObject* clone() const override { return new UFullTextDisplay(*this); }

	void drawText(GTK::IDevice& device, const Rect& rect) override;
};

class UScrollDisplayDef : public CmObject
{
public:
	SW_OBJECT_CLASS(UScrollDisplayDef, CmObject)
	SW_CLASS_RECORD

	UScrollDisplayDef() = default;
	UScrollDisplayDef(const UScrollDisplayDef& other) = default;
	CmObject* clone() const override { return new UScrollDisplayDef(*this); }

	// A new view with one reference for the caller.
	virtual UView* createTextView(const Rect& rect, Binding::Value* value);
	// The text width of a text display, 0 for other views.
	virtual int32 measureText(UView* view);
};

class UBitmapFont;

// Makes text displays drawn with a skin bitmap font and measures them by that font.
class UBitmapScrollDisplayDef : public UScrollDisplayDef
{
public:
	SW_OBJECT_CLASS(UBitmapScrollDisplayDef, UScrollDisplayDef)
	SW_CLASS_RECORD

	// Holds its own reference on the font (may be null: the displays draw nothing).
	explicit UBitmapScrollDisplayDef(UBitmapFont* font = nullptr);
	UBitmapScrollDisplayDef(const UBitmapScrollDisplayDef& other);
	~UBitmapScrollDisplayDef() override;
	CmObject* clone() const override { return new UBitmapScrollDisplayDef(*this); }

	UView* createTextView(const Rect& rect, Binding::Value* value) override;
	// The bitmap font's width of a bitmap text display's text, 0 for other views.
	int32 measureText(UView* view) override;
	UBitmapFont* getBitmapFont() const { return font; }

private:
	UBitmapFont* font = nullptr;
};

class UScrollDisplay : public UControl
{
public:
	SW_OBJECT_CLASS(UScrollDisplay, UControl)

	enum Style : int32
	{
		kClickThrough = 0x1, // clicks are not handled
		kNoDrag = 0x2, // a click toggles running
		kPauseMode = 0x4, // the run value plays and pauses at the start
		kScrollOnHover = 0x8, // a hover pad drives the run value (sets kPauseMode)
		kOnlyIfHidden = 0x10 // scrolls only when the text is wider than the control
	};
	static constexpr int32 kDefaultGap = 10;
	static constexpr int32 kDefaultStep = 1;
	static constexpr int32 kDefaultInterval = 40;
	static constexpr int32 kHoverDelay = 300;

	// A null text value binds a string value; a null definition makes the default one; a null
	// run value makes an IntValue 0..1 (and, with kScrollOnHover, a hover pad over it).
	UScrollDisplay(const Rect& rect, Binding::Value* textValue, int32 scrollViewStyle, UScrollDisplayDef* definition,
	               Binding::Value* runValue, const char16* name, int32 style);
	// Builds children, scroll value and timer of its own.
	UScrollDisplay(const UScrollDisplay& other);
	~UScrollDisplay() override;

	CmObject* clone() const override { return new UScrollDisplay(*this); }

	void setBackgroundBrush(const GTK::Brush& brush);
	void setTextStyle(const GTK::Font& font);
	// A running timer is restarted with it; the fast rate is a tenth of it, at least 1 ms.
	void setInterval(int32 milliseconds);
	void setStep(int32 pixels) { step = pixels; }
	void setGap(int32 pixels);

	using UControl::update;
	void update(CmObject* changed, int32 message) override;
	int32 notify(FMessage* message) override;
	bool redrawRect(const Rect& rect) override;
	bool onMouseDown(const Point& where) override;
	bool onSized(const Rect& oldClient) override;
	bool attached(UView* parent) override;
	bool isPluggable() const override { return false; }

	int32 getGap() const { return gap; }
	int32 getStep() const { return step; }
	int32 getInterval() const { return interval; }
	bool isRunning() const { return running; }
	bool needsScroll() const { return needsScrolling; }
	UTimer* getTimer() const { return timer; }
	Binding::IntValue* getScrollValue() const { return scrollValue; }
	Binding::Value* getRunValue() const { return runValue; }
	UView* getFirstTextView() const { return firstView; }
	UView* getSecondTextView() const { return secondView; }
	UScrollDisplayDef* getDefinition() const { return definition; }
	// The scroll position at which the text starts over.
	int32 getWrapPoint() const;

	// The timer's interval for the interval and the fast state: interval / 10 when fast; never
	// below 1 ms.
	static int32 timerInterval(int32 interval, bool fast);

private:
	void build(int32 scrollViewStyle);
	void layout();
	void setRunning(bool on);
	void startTimer();
	void stopTimer();
	bool runValueOn() const { return runValue && runValue->getValue() != 0; }
	bool fastMode() const { return runValueOn() && !(getStyle() & kPauseMode); }
	void runValueChanged();
	void dragScroll(const Point& where);

	int32 gap = kDefaultGap;
	int32 step = kDefaultStep;
	int32 interval = kDefaultInterval;
	bool running = false;
	bool needsScrolling = false;
	int32 scrollViewStyle = 0;
	Binding::Value* runValue = nullptr;
	bool ownsHoverPad = false;
	UScrollView* scrollView = nullptr;
	Binding::IntValue* scrollValue = nullptr;
	UView* firstView = nullptr;
	UView* secondView = nullptr;
	UTimer* timer = nullptr;
	UScrollDisplayDef* definition = nullptr;
};

} // namespace Quillmark
