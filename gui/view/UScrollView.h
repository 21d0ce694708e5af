#pragma once
// The scrolling container: shows a larger client view through a window of its own size. It
// owns the scroll client (which clips and hosts the client view), one scroll value per axis
// whose integer value is the scroll position, up to two scroll bars from the scheme and an
// optional title strip above the scrolled area.

#include "base/Timer.h"
#include "gui/view/UScrollValue.h"
#include "gui/view/UView.h"
#include "ui/context/ViewListeners.h"

#include <memory>

namespace Quillmark {

class UScrollView;

// How a view asks its nearest scroll view to bring a rect (in the client view's coordinates)
// into sight.
class IScrollView : public FUnknown
{
public:
	SW_INTERFACE_IID(0xa045ab96, 0x6f886669, 0xb1daeef6, 0xbcd012b2)

	virtual bool scrollRectIntoView(const Rect& rect, int32 flags) = 0;
	virtual bool scrollRectIntoView(const Geometry::Rect& rect, int32 flags) = 0;

protected:
	~IScrollView() = default;
};

// The clipping host between a scroll view and its client view.
class UScrollClient : public UView, public UI::ViewAdapter<>
{
public:
	SW_OBJECT_CLASS(UScrollClient, UView)

	// Adopts the client view (the caller's reference) as child 0 and listens to it.
	UScrollClient(const Rect& frame, UView* clientView);
	// A copy without client view and without view port: the copy would otherwise watch a view
	// it does not hold.
	UScrollClient(const UScrollClient& other);
	~UScrollClient() override;

	CmObject* clone() const override { return new UScrollClient(*this); }
	int32 notify(FMessage* message) override;

	UView* getClientView() const { return clientView; }
	// Takes the caller's reference; the former client view is removed. Null clears.
	void setClientView(UView* view);
	UScrollView* getScrollView() const;
	void setBackground(const GTK::Brush& brush, bool hasColor);
	GTK::Color getBackgroundColor() const override;
	bool hasBackgroundColor() const { return backgroundHasColor; }
	// True while the client view lies so far off that drawing goes through an offset port.
	bool isViewPortEngaged() const { return viewPortEngaged; }

	void drawBackground(const Rect& updateRect) override;
	bool isLayoutContainer() const override { return true; }
	bool onSized(const Rect& oldClient) override;
	bool setChildViewRect(UView* child, const Rect& rect, bool invalidate) override;
	bool makeRectVisible(const Rect& rect, uint32 flags) override;
	bool attached(UView* parent) override;
	void computeSizeLimits(UI::SizeLimits& limits) override {}

	// Places the client area and the client view on device pixels; true when something moved.
	bool reposition();

	// The client view's notices.
	void viewMoved(const UI::ViewEvent& event) override;
	void viewDestroyed(const UI::ViewEvent& event) override;

private:
	GTK::Brush background;
	bool backgroundHasColor = false;
	bool inSizeUpdate = false;
	UView* clientView = nullptr;
	bool viewPortEngaged = false;
};

class UScrollView : public UView, public IScrollView
{
	friend class UScroller;
public:
	// The button of the controller's recorded press that scrolls the client by hand: the third
	// button of the press's button byte, the middle one (the right one opens context menus).
	static constexpr uint32 kHandScrollButton = 0x2;

	SW_OBJECT_CLASS(UScrollView, UView)

	enum Style : uint64
	{
		kHScroll = 0x1,
		kVScroll = 0x2,
		kTitle = 0x4,
		kTitleGap = 0x8,
		kBorder = 0x10,
		kOverlayScrollbars = 0x20,
		kMoveTitle = 0x40,
		kTransparent = 0x80,
		kTransparentContent = 0x100,
		kSlaveTargetVertical = 0x200,
		kSlaveTargetHorizontal = 0x400,
		kNoScreenCopy = 0x800,
		kScrollWheelHorizontal = 0x1000,
		kDisplaceNeighbours = 0x2000,
		kKeepEditControl = 0x4000,
		kAutoHideHorizontal = 0x8000,
		kAutoHideVertical = 0x10000,
		kAdjustTargetWidth = 0x20000,
		kAdjustTargetHeight = 0x40000
	};

	// Flags of scrollRectIntoView.
	enum ScrollFlags : int32
	{
		kWaitScrollInterval = 0x1,
		kAnimate = 0x2
	};

	// Scheme metrics used here.
	static constexpr int32 kScrollbarWidthMetric = 6;
	static constexpr int32 kColumnHeaderHeightMetric = 15;

	// The client view's reference is handed over; a title height of -1 takes the scheme's
	// column-header height. A width or height of -1 is sized to the client (plus a bar).
	UScrollView(const Rect& rect, UView* clientView, uint64 style, int32 titleHeight);
	UScrollView();
	// The empty state of the default constructor: nothing is copied.
	UScrollView(const UScrollView& other);
	~UScrollView() override;

	// FUnknown of both faces.
	tresult queryInterface(const FUID& iid, void** obj) override;
	uint32 addRef() override { return UView::addRef(); }
	uint32 release() override { return UView::release(); }

	// Not cloned.
	CmObject* clone() const override { return nullptr; }
	using UView::update;
	void update(CmObject* changed, int32 message) override;
	int32 notify(FMessage* message) override;

	// ---- structure ----
	UView* getClientView() const { return clientView; }
	bool setClientView(UView* view);
	UScrollClient* getScrollClient() const { return scrollClient; }
	UView* getTitleView() const { return titleView.get(); }
	// Only with the title style.
	bool setTitleView(UView* view);
	UView* getHScrollBar() const;
	UView* getVScrollBar() const;
	Binding::Value* getHScrollValue() const { return hScrollValue.get(); }
	Binding::Value* getVScrollValue() const { return vScrollValue.get(); }
	void setHScrollValue(Binding::Value* value);
	void setVScrollValue(Binding::Value* value);
	void setHScrollPosition(int32 position);
	int32 getHScrollPosition() const;
	void setVScrollPosition(int32 position);
	int32 getVScrollPosition() const;
	bool setScrollSteps(int32 h, int32 v);
	int32 getHScrollStep() const { return hScrollStep; }
	int32 getVScrollStep() const { return vScrollStep; }
	void setWheelSteps(int32 h, int32 v);
	void setTitleHeight(double height);
	void setHScrollBarInsets(int32 start, int32 end);
	void setVScrollBarInsets(int32 start, int32 end);
	void setClientBackground(const GTK::Brush& brush, bool hasColor = true);
	GTK::Color getClientBackgroundColor() const;
	void setOverlayScrollbarParams(int32 reduction, float activeOpacity, float idleOpacity, float fadeSeconds);
	uint64 getStyle() const { return style; }
	// Each answers whether the layout changed.
	bool setStyleFlags(uint64 mask);
	bool clearStyleFlags(uint64 mask);
	void updateScrollbars();
	void suspendScrollbarUpdates(bool suspend);
	void invalidateClient();
	double getVisibleWidth() const;
	double getVisibleHeight() const;
	bool getVisibleRect(Rect& rect) const;
	int32 getHScrollBarHeight() const;
	int32 getVScrollBarWidth() const;
	// The point from this view's coordinates into the client view's (in place).
	bool hitTestClient(Point& point) const;
	bool clientContains(Geometry::Point& point) const;
	// Upwards until the coordinates of the ancestor whose parent is a scroll client or a window.
	static bool pointToClientView(const UView* view, Point& point);

	// The scroll client's rect: below the title strip, beside the bars that take room, aligned
	// to device pixels in a window.
	Geometry::Rect getClientArea() const;
	Rect getHScrollBarRect() const;
	Rect getVScrollBarRect() const;
	int32 getTitleHeight() const { return int32(titleHeight); }

	// ---- scrolling ----
	// Direction -2 up, -1 left, 1 right, 2 down.
	bool scrollByPage(int32 direction);
	bool scrollByLine(int32 direction);
	bool scrollRectIntoView(const Rect& rect, int32 flags) override;
	bool scrollRectIntoView(const Geometry::Rect& rect, int32 flags) override;
	bool isAnyValueEditing() const;
	// Sleeps until `interval` ms (40 when not positive) have passed since the list's
	// "lastScroll", then stores now there; true when it slept.
	static bool waitScrollInterval(FStrIDAttributeList& list, int32 interval);
	static bool editValue(Binding::Value* value, int32 newValue);
	// Raises the editing flag of both values (or one) for its lifetime, so that the scroll view
	// repaints instead of copying pixels; each former state comes back at its end.
	class EditingGuard
	{
	public:
		explicit EditingGuard(UScrollView& view);
		explicit EditingGuard(Binding::Value* value);
		~EditingGuard();
		EditingGuard(const EditingGuard&) = delete;
		EditingGuard& operator=(const EditingGuard&) = delete;

	private:
		void raise(Binding::Value* value, int32 slot);
		IPtr<Binding::Value> values[2];
		bool wasEditing[2] = {false, false};
	};

	// The process-wide preference of inverting horizontal wheels.
	static bool invertHorizontalWheel();
	static void setInvertHorizontalWheel(bool on);

	// ---- view overrides ----
	int32 draw(const Rect& updateRect) override;
	void drawBackground(const Rect& updateRect) override;
	void setVisible(bool visible) override;
	bool onSized(const Rect& oldClient) override;
	void updateClientRect() override;
	bool removed(UView* parent) override;
	bool attached(UView* parent) override;
	void computeSizeLimits(UI::SizeLimits& limits) override {}
	void onMouseWheel(UI::MouseEvent& event) override;
	// With the button of bit 2 held: the content follows the mouse until the buttons are up.
	bool onMouseDown(const Point& where) override;

	// The attribute names of the precise wheel accumulation.
	static constexpr const char8* kLastScroll = "lastScroll";

protected:
public:
	// States of a drawn bar.
	enum BarState : int32
	{
		kBarIdle = 0,
		kBarHovered = 1,
		kBarScrolling = 2
	};
	// One axis' bar: the control, the overlay around a drawn one, the timers of its state.
	struct ScrollBar
	{
		IPtr<UView> bar;
		IPtr<UView> overlay;
		Timer* hideTimer = nullptr;
		Timer* hoverTimer = nullptr;
		int32 state = kBarIdle;
		std::unique_ptr<ITimerCallback> hideCallback;
		std::unique_ptr<ITimerCallback> hoverCallback;
	};
	// The overlay around a drawn bar (null for native bars and for axes without a bar).
	UView* getHScrollOverlay() const;
	UView* getVScrollOverlay() const;
	int32 getBarState(int32 orientation) const;
	// The bar was used or the content scrolled: shows or hides the bar by its state.
	void onScrollAction(int32 orientation);
	// The messages and mouse notices of a drawn bar's overlay (0 horizontal, 1 vertical).
	void barMessage(int32 orientation, const char8* name);
	void barEntered(int32 orientation);
	void barExited(int32 orientation);
	void updateScrollbarThickness(int32 orientation);

protected:

	// Moves the client view after a value change; true when something was moved or repainted.
	void applyValueChange();
	bool onWheel(FMessage& message);
	// The precise accumulation; true when d now holds a number of steps to scroll.
	bool accumulatePrecise(double& distance, int32 notch, const char8* accumulationKey, const char8* startKey);
	void createHScrollBar();
	void createVScrollBar();
	void makeScrollbar(ScrollBar& record, const Rect& rect, int32 orientation, uint32 attach, int32 initial,
	                   Binding::Value* value);
	void removeBar(ScrollBar& record);
	ScrollBar& barOf(int32 orientation) { return orientation == 0 ? hBar : vBar; }
	const ScrollBar& barOf(int32 orientation) const { return orientation == 0 ? hBar : vBar; }
	void layoutScrollbars();
	void placeBar(int32 orientation);
	void displaceNeighbours(Rect& rect, int32 orientation);
	void updateScrollRanges();
	void setScrollRange(Binding::Value* value, int32 step, int32 visible, int32 total);
	void recreateScrollbars(uint64 oldStyle);
	void setScrollClientArea();
	bool clientWiderThanArea() const;
	bool clientTallerThanArea() const;
	int32 scrollbarWidth() const;
	void resetOverlayParams();
	// The visible part of the client view's client area in its own coordinates.
	Rect getVisibleClientPart() const;
	// The value an axis moves to for the target; false when it does not move.
	bool computeAxisTarget(Binding::Value* value, int32 step, int32 t, int32 b, int32 vt, int32 vb, int32& out) const;
	// A 350 ms sigmoid animation of the axis (0 vertical, 1 horizontal).
	void animateAxis(int32 index, int32 from, int32 to);

	IPtr<Binding::Value> hScrollValue;
	IPtr<Binding::Value> vScrollValue;
	uint64 style = 0;
	int32 hBarInsetStart = -1, vBarInsetStart = -1, hBarInsetEnd = -1, vBarInsetEnd = -1;
	double hPixelPosition = 0.0, vPixelPosition = 0.0;
	int32 hLastMax = 0, vLastMax = 0;
	int32 hScrollStep = -1, vScrollStep = -1;
	int32 hWheelStep = -1, vWheelStep = -1;
	double titleHeight = 0.0;

	IPtr<UView> titleView;
	UView* clientView = nullptr;
	UScrollClient* scrollClient = nullptr;
	ScrollBar hBar, vBar;
	int32 barInsetReduction = 0;
	float activeOpacity = 1.0f, idleOpacity = 1.0f, fadeTime = 0.0f;
	bool clientInvalidated = false;
	bool inUpdate = false;
	int32 suspendCount = 0;
	// The modifiers of the wheel event being handled.
	uint8 wheelModifiers = 0;
};

// Scrolls the scroll view around a view while the mouse is dragged near its edges.
class UScroller : public CmObject
{
public:
	SW_OBJECT_CLASS(UScroller, CmObject)

	// Pixels kept around the mouse point, and the least milliseconds between steps.
	explicit UScroller(int32 margin) : margin(margin) {}
	UScroller(const UScroller& other) = default;
	CmObject* clone() const override { return new UScroller(*this); }

	// Finds the scroll view around the view and the step toward the mouse; true when there is
	// one to take.
	bool prepare(UView* view);
	void scroll();

	int32 getDx() const { return dx; }
	int32 getDy() const { return dy; }
	UScrollView* getScrollView() const { return scrollView; }

private:
	UScrollView* scrollView = nullptr;
	int32 margin;
	int32 dx = 0;
	int32 dy = 0;
};

} // namespace Quillmark
