#pragma once
// The scroll bar the GUI draws itself: a decrement arrow, the track with a thumb as long as the
// visible share of the content, and an increment arrow. Arrow presses move the bound value by
// its line step, track presses page it (again after 500 ms, then every 20 ms, until the thumb
// reaches the mouse, after which it follows the mouse), and the thumb drags. Subclasses replace
// the part drawing and sizes. A scroll bar is not cloned.

#include "base/Timer.h"
#include "gui/controls/UControl.h"
#include "gui/views/UViewDrawable.h"

#include <memory>

namespace Quillmark {

class UScrollValue;

namespace GTK {
class ViewDrawPort;
}

class UCustomScrollBar : public UViewDrawable<UControl>, public ITimerCallback
{
public:
	SW_OBJECT_CLASS(UCustomScrollBar, UControl)

	enum Style : int32
	{
		kScrollBarVertical = 0x1,
		kScrollBarNoButtons = 0x2,
		kScrollBarEndCaps = 0x4, // for the bitmap bar
		kScrollBarStretchThumb = 0x8 // for the bitmap bar
	};
	enum Action : int32
	{
		kPageBack = 0,
		kPageForward = 1,
		kLineForward = 2,
		kLineBack = 3,
		kDragThumb = 4
	};
	enum ScrollBarPart : int32
	{
		kNoPart = 0,
		kDecrementButton = 1,
		kIncrementButton = 2,
		kTrackBefore = 3,
		kTrackAfter = 4,
		kThumb = 5,
		kTrack = 6
	};
	static constexpr uint32 kRepeatDelay = 500;
	static constexpr uint32 kRepeatPeriod = 20;

	// The press being followed.
	struct PressState
	{
		int32 action = kPageBack;
		int32 part = kNoPart;
		Geometry::Rect thumbRect;
		double trackStart = 0;
		double grabOffset = 0;
		double mousePos = 0;
		double appliedValue = 0;
		double targetValue = 0;
		IPtr<Timer> repeatTimer;
	};

	// A null value binds a scroll value of the bar's own; the steps are those of a scroll value,
	// else 1 and 5.
	UCustomScrollBar(const Rect& rect, Binding::Value* value, int32 style);
	~UCustomScrollBar() override;

	CmObject* clone() const override { return nullptr; }

	void update(CmObject* changed, int32 message) override;
	using UControl::update;
	int32 notify(FMessage* message) override;

	int32 mouseDown(UI::MouseEvent& event) override;
	int32 mouseUp(UI::MouseEvent& event) override;
	int32 mouseMoved(UI::MouseEvent& event) override;
	int32 mouseEntered(UI::MouseEvent& event) override;
	int32 mouseExited(UI::MouseEvent& event) override;
	bool onSized(const Rect& oldClient) override;
	bool attached(UView* parent) override;
	// A bar taken out of its window ends its press.
	bool removed(UView* parent) override;
	bool acceptsHorizontalWheel() const override { return !isVertical(); }

	// ---- drawing and geometry ----
	void draw(const UI::ViewDrawData& data) override;
	using UViewDrawable<UControl>::draw;
	virtual void drawBarBackground(GTK::ViewDrawPort& port) {}
	virtual void drawTrack(GTK::ViewDrawPort& port, const Geometry::Rect& rect) {}
	virtual void drawDecrementButton(GTK::ViewDrawPort& port, const Geometry::Rect& rect);
	virtual void drawIncrementButton(GTK::ViewDrawPort& port, const Geometry::Rect& rect);
	virtual void drawThumb(GTK::ViewDrawPort& port, const Geometry::Rect& rect);
	// Empty when there is no room or no range for a thumb.
	virtual Geometry::Rect getThumbRect();
	virtual Geometry::Rect getTrackRect();
	virtual Geometry::Size getButtonSize();
	virtual double getMinThumbSize() { return 32; }
	// One repeat step.
	void onTimer(Timer* timer) override;

	// The part under a point; changes nothing.
	int32 getPartAt(double x, double y);
	void updateMetrics();

	bool isVertical() const { return (getStyle() & kScrollBarVertical) != 0; }
	double getTrackLength() const { return trackLength; }
	double getThumbLength() const { return thumbLength; }
	double getButtonLength() const { return buttonLength; }
	double getButtonBreadth() const { return buttonBreadth; }
	bool isThumbHidden() const { return thumbHidden; }
	bool doButtonsOverlap() const { return buttonsOverlap; }
	int32 getLineStep() const { return lineStep; }
	int32 getPageStep() const { return pageStep; }
	const PressState* getPressState() const { return pressState.get(); }
	const Geometry::Rect& getDrawnThumbRect() const { return drawnThumbRect; }

protected:
	// The pressed part, for the pressed looks; kNoPart without a press.
	int32 getPressedPart() const { return pressState ? pressState->part : int32(kNoPart); }

private:
	double trackLength = 0;
	double thumbLength = 0;
	double buttonLength = 0;
	double buttonBreadth = 0;
	Geometry::Rect drawnThumbRect;
	int32 lineStep = 1;
	int32 pageStep = 5;
	bool thumbHidden = false;
	bool buttonsOverlap = false;
	std::unique_ptr<PressState> pressState;

	UScrollValue* scrollValue() const;
	void takeSteps();
	std::unique_ptr<PressState> makePressState(double x, double y);
	Geometry::Rect applyPosition();
	// Drops the press; with `notify` the window hears "ScrollDone".
	void endPress(bool notify);
	void sendToWindow(const char8* name);
	double along(const Geometry::Point& point) const { return isVertical() ? point.y : point.x; }
};

} // namespace Quillmark
