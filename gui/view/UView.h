#pragma once
// The classic base of every view of the skin-built GUI: a reference-counted object that owns a
// core of the UI layer (geometry, children, listeners, view states, layout data) and adds the
// classic per-view data (flags, name, tooltip, named attributes, parent) and the virtual
// operations that containers, controls and windows override.
//
// Coordinate spaces: local (the client area), frame (origin at the frame's top-left), parent
// (the parent's local space), window (the root's local space) and screen. A view's offset in
// its window adds the frame and client origins of the view and of every ancestor except the
// root's frame origin.

#include "base/CmObject.h"
#include "base/FAttributeValue.h"
#include "base/Rect.h"
#include "base/String.h"
#include "core/Geometry.h"
#include "core/WeakAddressRef.h"
#include "graphics/gtk/Color.h"
#include "graphics/gtk/IDevice.h"
#include "ui/context/UIEvents.h"
#include "ui/context/View.h"
#include "ui/layout/SizeLimits.h"

#include <functional>
#include <vector>

namespace Quillmark {

class CmContainer;
class FAttributes;
class FMessage;
class IController;
class UBitmap;
class UCursor;
class UKeyCode;
class UScheme;
class UViewCore;
class UWindow;

namespace Binding {
class Value;
}

namespace UI {
class IAction;
class IDrawable;
class IFocusable;
class IFocusNavigationProvider;
class IFocusTraversalPolicy;
class IKeyListener;
class IMouseListener;
class IMouseMotionListener;
class IViewListener;
class IVisibleViewSizeListener;
class IDragInfo;
class View;
struct ViewDrawData;
} // namespace UI

class UView : public CmObject, public FStrIDAttributeList, public GTK::IDeviceClient, public Core::WeakGuard
{
public:
	SW_OBJECT_CLASS(UView, CmObject)
	SW_CLASS_RECORD

	enum Flags : uint32
	{
		kOpen = 0x1,
		kWantsRightMouse = 0x8,
		kMarked = 0x10,
		kNoAutosize = 0x20,
		kFollowsParentSize = 0x40,
		kHidden = 0x80,
		kAttachLeft = 0x100,
		kAttachTop = 0x200,
		kAttachRight = 0x400,
		kAttachBottom = 0x800,
		kAttachMask = 0xF00,
		kPersistentState = 0x1000,
		kMouseInside = 0x4000,
		kAutosizeOnlyOpen = 0x8000,
		kWantsAncestorSize = 0x20000,
		kRelaysAncestorSize = 0x40000,
		kWantsAncestorMove = 0x80000,
		kRelaysAncestorMove = 0x100000,
		kAttached = 0x200000,
		kFixedSize = 0x400000,
		kRectLocked = 0x800000,
		kRegisteredWithWindow = 0x1000000,
		kLimitsFromAttachedChildren = 0x2000000
	};

	// Bits of the view-state word.
	enum ViewState : uint32
	{
		kZoneMember = 0,
		kMouseHilite = 1,
		kDragSource = 2,
		kDropCandidate = 3,
		kDropTarget = 4,
		kKeyboardHilite = 5,
		kRemoteHilite = 7,
		kEditHilite = 8,
		kSelectHilite = 9,
		kFocusPath = 10
	};

	// Changed messages to the dependents besides destroyed.
	enum ChangedMessages : int32
	{
		kSizedMessage = 11,
		kMovedMessage = 12
	};

	// Answers of the newer input handlers.
	enum InputResult : int32
	{
		kHandled = 0,
		kNotHandled = 1,
		kNotImplemented = 3
	};

	UView();
	UView(const Rect& frame, const char16* name);
	// A copy with a core of its own (rectangles copied), detached: no parent, not attached and
	// not registered with a window.
	UView(const UView& other);
	UView& operator=(const UView&) = delete;
	~UView() override;

	int32 notify(FMessage* message) override;
	CmObject* clone() const override;

	// ---- tree ----
	UView* getParent() const { return parent; }
	uint32 getDepth() const;
	static bool isDescendant(const UView* view, const UView* ancestor);
	// Docking along one axis of the container: side bit 0x01 is vertical (else horizontal), 0x02
	// towards larger coordinates (code 3 docks at the top and pushes down). Inserting adds the child
	// (taking the caller's reference) and moves the children beyond its leading edge by its extent
	// plus the margin; children attached to both edges of the axis shrink instead of moving.
	static bool insertDocked(UView* container, UView* child, int32 margin, int32 side);
	// Takes the child out (the caller keeps its reference) and moves the children beyond it back
	// by the distance from its leading edge to the nearest of them; children attached to both edges
	// of the axis grow instead.
	static bool removeDocked(UView* container, UView* child, int32 margin, int32 side);
	int32 getChildCount() const;
	bool hasChildren() const { return getChildCount() > 0; }
	// Null outside 0 to count - 1.
	UView* getChild(int32 index) const;
	// -1 when absent or null.
	int32 getChildIndex(const UView* child) const;
	bool isChild(const UView* child) const { return getChildIndex(child) >= 0; }
	UView* getFirstChild() const;
	UView* getLastChild() const;
	// Null after the last child or when the child is absent.
	UView* getNextChild(const UView* child) const;
	UView* prevView(const UView* child) const;
	// Takes a reference for the parent first.
	bool addView(IPtr<UView> child);
	bool insertView(int32 index, IPtr<UView> child);

	// Core-level moves: no notifications.
	void bringChildToTop(UView* child);
	void sendChildToBottom(UView* child);
	void appendChildCore(UView* child);
	// Appends when `before` is null or not a child.
	void insertChildCoreBefore(UView* child, UView* before);
	void removeChildCore(UView* child);
	void removeAllChildCores();

	void requestLayout();
	// Stores the layout specification (the core's given limits) and requests a layout.
	void setLayoutSpec(const UI::SizeLimits& spec);
	UI::SizeLimits getLayoutSpec() const;
	// Stores the layout specification with the current frame size as its size; answers it.
	UI::SizeLimits setLayoutSpecToCurrentSize();

	// ---- names ----
	const String& getName() const { return name; }
	void setTooltip(const char16* text);
	const String& getTooltipText() const { return tooltip; }
	void setTipExID(const char8* id);
	// Null when absent.
	const char8* getTipExID() const;

	UViewCore* getCore() const { return core; }
	UI::View* getUIView() const;
	const char8* getUIViewName() const;
	void setUIViewName(const char8* text);

	// ---- flags ----
	uint32 getFlags() const { return flags; }
	bool hasFlag(uint32 bits) const { return (flags & bits) != 0; }
	void setFlag(uint32 bits, bool on) { flags = on ? flags | bits : flags & ~bits; }
	// Replaces the attach bits.
	void setAttachFlags(uint32 bits) { flags = (bits & kAttachMask) | (flags & ~kAttachMask); }
	uint32 getAttachFlags() const { return flags & kAttachMask; }
	void setFollowsParentSize(bool on) { setFlag(kFollowsParentSize, on); }
	void setNoAutosize(bool on, bool recursive);
	bool isAttached() const { return hasFlag(kAttached); }

	// ---- geometry ----
	const Rect& getFrameRect() const;
	const Geometry::Rect& getPreciseFrameRect() const;
	const Rect& getClientRect() const;
	const Geometry::Rect& getPreciseClientRect() const;
	// Store without notification; ordinary code uses setRect.
	void setFrameRect(const Rect& rect, bool recomputeClient = true);
	void setFrameRect(const Geometry::Rect& rect, bool recomputeClient = true);
	void setClientRect(const Rect& rect);
	void setClientRect(const Geometry::Rect& rect);
	int32 getWidth() const;
	int32 getHeight() const;
	Point getClientSize() const { return {getWidth(), getHeight()}; }
	Point getFrameSize() const;
	Rect getFrameBounds() const;
	Rect getClientBounds() const { return {0, 0, getWidth(), getHeight()}; }
	// Left, top, right, bottom.
	void getInsets(double insets[4]) const;
	void setInsets(double left, double top, double right, double bottom);
	bool containsLocalPoint(const Geometry::Point& point) const;

	// Clipped by every ancestor's client rectangle; empty when any level leaves nothing.
	Rect getVisibleClientRect() const;
	bool getVisibleClientRect(Rect& rect) const;
	Geometry::Rect getPreciseVisibleClientRect() const;
	// In frame coordinates.
	Rect getVisibleFrameRect() const;
	Geometry::Rect getPreciseVisibleFrameRect() const;
	// The point in frame coordinates.
	bool isPointInVisibleFrame(const Point& point) const;

	void localToParent(Point& point) const;
	void parentToLocal(Point& point) const;
	void frameToParent(Point& point) const;
	void parentToFrame(Point& point) const;
	void localToWindow(Point& point) const;
	void windowToLocal(Point& point) const;
	void frameToWindow(Point& point) const;
	void windowToFrame(Point& point) const;
	void localToScreen(Point& point) const;
	void screenToLocal(Point& point) const;
	void frameToScreen(Point& point) const;
	void screenToFrame(Point& point) const;
	void localToParent(Geometry::Point& point) const;
	void parentToLocal(Geometry::Point& point) const;
	void frameToParent(Geometry::Point& point) const;
	void parentToFrame(Geometry::Point& point) const;
	void localToWindow(Geometry::Point& point) const;
	void windowToLocal(Geometry::Point& point) const;
	void frameToWindow(Geometry::Point& point) const;
	void windowToFrame(Geometry::Point& point) const;
	void localToScreen(Geometry::Point& point) const;
	void screenToLocal(Geometry::Point& point) const;
	void frameToScreen(Geometry::Point& point) const;
	void screenToFrame(Geometry::Point& point) const;
	// Moves a rectangle to window coordinates by walking the parents; the walk stops at a view
	// that is its own parent or has none.
	void localRectToWindow(Geometry::Rect& rect) const;
	void frameRectToWindow(Geometry::Rect& rect) const;
	Point getWindowOffset() const;

	// ---- life cycle ----
	void setOpen(bool open);
	// A view shown and hidden often among many (a line of a long list) stays attached when it
	// closes: it keeps its registrations and native controls, which are placed out of sight,
	// instead of leaving and making them again on every open. It leaves as before while the
	// focus, the mouse capture or the pointer is inside it.
	void setStaysAttachedWhenClosed(bool on) { staysAttachedWhenClosed = on; }
	// Whether the view or an ancestor is closed but stayed attached.
	bool isClosedInPlace() const;
	void setRegisteredWithWindow(bool on);
	// Registers again after the view's window changed.
	void reregisterWithWindow();
	void redraw();
	// The request protocol: checkSizeRequest, then handleRectRequest or applyRect.
	bool setRect(const Geometry::Rect& rect, bool invalidate);
	bool setRect(const Rect& rect, bool invalidate);
	// The change itself; false when refused.
	bool applyRect(const Geometry::Rect& rect, bool invalidate);
	bool applyRect(const Rect& rect, bool invalidate);
	void updateChildClientRects();
	// Grows towards a target: dx, dy from the size difference; writes the achieved size back.
	bool resizeTo(Rect& target);
	// Grows the ancestors first, then this view by what they achieved.
	bool resizeWithAncestors(int32& dx, int32& dy);
	// Containers whose children tile along an edge: bit 0 vertical, bit 1 towards larger
	// coordinates.
	void insertViewWithRoom(IPtr<UView> view, int32 extra, uint32 direction);
	void removeViewWithRoom(UView* view, uint32 direction);
	// The limits from attached children (views with kLimitsFromAttachedChildren).
	void computeLimitsFromAttachedChildren(UI::SizeLimits& limits);

	// ---- input ----
	bool dispatchMouseDown(UI::MouseEvent& event);
	bool dispatchMouseUp(UI::MouseEvent& event);
	bool dispatchMouseMoved(UI::MouseEvent& event);
	bool dispatchMouseEntered(UI::MouseEvent& event);
	bool dispatchMouseExited(UI::MouseEvent& event);
	bool dispatchMouseClick(UI::MouseEvent& event);
	bool dispatchMouseWheel(UI::MouseEvent& event);
	void registerMouseInfo(bool add);
	// The desktop shows the cursor for this view unless it shows that cursor already.
	void setCursor(UCursor* cursor);
	// The same with a cursor of the named table (docs/BITMAPS.md); an unknown name gives none.
	void setCursor(const char8* name);
	// Only when the desktop's cursor shows for this view: no cursor for no view.
	void resetCursor();
	// True puts the view on the desktop's list of idle calls, false takes it off.
	void captureMouse(bool on);
	// The deepest view that took the last press through this one and asked to keep the pointer
	// until the release; null when none did.
	UView* getTrackingView() const;

	bool canTakeFocus();
	bool isFocusView() const;
	void takeFocus();
	void setFocusTraversalPolicy(UI::IFocusTraversalPolicy* policy);
	UI::IFocusTraversalPolicy* getFocusTraversalPolicy() const;
	// The core takes its own reference; null removes the view's provider.
	void setFocusNavigationProvider(UI::IFocusNavigationProvider* provider);
	UI::IFocusNavigationProvider* getFocusNavigationProvider() const;
	void notifyFocusChanged(bool gained);

	// Listeners at the view's context; the visible-size ones also join the ancestor chains.
	bool addViewListener(UI::IViewListener* listener);
	bool removeViewListener(UI::IViewListener* listener);
	bool addMouseListener(UI::IMouseListener* listener);
	bool removeMouseListener(UI::IMouseListener* listener);
	bool addMouseMotionListener(UI::IMouseMotionListener* listener);
	bool removeMouseMotionListener(UI::IMouseMotionListener* listener);
	bool addKeyListener(UI::IKeyListener* listener);
	bool removeKeyListener(UI::IKeyListener* listener);
	bool addVisibleSizeListener(UI::IVisibleViewSizeListener* listener);
	bool removeVisibleSizeListener(UI::IVisibleViewSizeListener* listener);

	// View states: the setter changes the bit, then tells the nearest hilite plane or repaints
	// the frame.
	void setZoneMember(bool on);
	void setMouseHilite(bool on);
	void setDragSource(bool on);
	void setDropCandidate(bool on);
	void setDropTarget(bool on);
	void setKeyboardHilite(bool on);
	void setRemoteHilite(bool on);
	void setEditHilite(bool on);
	void setSelectHilite(bool on);
	void setFocusPath(bool on);
	bool isZoneMember() const { return isViewState(kZoneMember); }
	bool isMouseHilite() const { return isViewState(kMouseHilite); }
	bool isDragSource() const { return isViewState(kDragSource); }
	bool isDropCandidate() const { return isViewState(kDropCandidate); }
	bool isDropTarget() const { return isViewState(kDropTarget); }
	bool isKeyboardHilite() const { return isViewState(kKeyboardHilite); }
	bool isRemoteHilite() const { return isViewState(kRemoteHilite); }
	bool isEditHilite() const { return isViewState(kEditHilite); }
	bool isSelectHilite() const { return isViewState(kSelectHilite); }
	bool isFocusPath() const { return isViewState(kFocusPath); }
	bool isViewState(uint32 state) const;
	// Any state other than zone member and focus path, ignoring those in the mask (bits).
	bool hasHiliteState(uint32 ignoreMask = 0) const;
	void clearDragStates();
	void clearHiliteStates();

	// Named actions: tables 0 and 1; table 1 holds the actions key commands reach.
	void setAction(int32 table, const char8* name, UI::IAction* action);
	bool removeAction(int32 table, const char8* name);
	bool hasAction(int32 table, const char8* name) const;
	bool isActionEnabled(int32 table, const char8* name) const;
	bool performAction(int32 table, const char8* name);
	void forEachAction(int32 table, const std::function<void(const char8* name, UI::IAction* action)>& function) const;
	// This view's entry when it has one, else that of the nearest ancestor that has it.
	bool findActionEnabled(int32 table, const char8* name) const;
	bool performNearestAction(int32 table, const char8* name);
	// A key bound to a command reaches the table-1 action named by the command's identifier.
	static bool dispatchKeyCommand(UView* view, const UKeyCode& key);
	// The part of dispatchKeyCommand after the command look-up: this view's action, else the
	// nearest ancestor's.
	static bool performKeyCommandAction(UView* view, const char8* name);

	// ---- drawing ----
	void setParentDrawn(bool on);
	bool isParentDrawn() const;
	void drawIntoParent(const UI::ViewDrawData& data);
	void drawParentDrawnChildren(const UI::ViewDrawData& data);
	// The draw data of the pass in progress; null outside one.
	const UI::ViewDrawData* getDrawData() const;
	// A new bitmap (one reference for the caller) of the view's client area or frame as its
	// window draws it at the window's render scale, everything in front of the view included;
	// null without pixels. A free root is drawn alone, fitted and transparent where it draws
	// nothing; a view with a parent but no window gives null.
	virtual UBitmap* renderToBitmap(bool withFrame);

	// ---- virtual operations, in slot order ----
	virtual UI::IDrawable* getDrawable();
	virtual int32 draw(const Rect& updateRect);
	virtual void drawBackground(const Rect& updateRect);
	virtual void setMarked(bool on);
	virtual void setMouseInside(bool on);
	virtual void onActivate(bool active);
	virtual bool invalid();
	virtual bool invalidFrame();
	virtual bool invalidRect(const Rect& rect);
	virtual bool invalidRect(const Geometry::Rect& rect);
	virtual bool redrawRect(const Rect& rect);
	virtual bool open();
	virtual bool close();
	virtual bool isOpen() const;
	// The parent's; at the root the current scheme, else the default one.
	virtual UScheme* getScheme() const;
	// The parent's; at the root the scheme colour "windowback".
	virtual GTK::Color getBackgroundColor() const;
	virtual void setVisible(bool visible);
	virtual bool isVisible() const;
	virtual int32 mouseDown(UI::MouseEvent& event);
	virtual int32 mouseUp(UI::MouseEvent& event);
	virtual int32 mouseMoved(UI::MouseEvent& event) { return kNotImplemented; }
	virtual int32 mouseEntered(UI::MouseEvent& event) { return kNotImplemented; }
	virtual int32 mouseExited(UI::MouseEvent& event) { return kNotImplemented; }
	virtual int32 mouseDownOutside(UI::MouseEvent& event) { return kNotImplemented; }
	virtual int32 mouseUpOutside(UI::MouseEvent& event) { return kNotImplemented; }
	virtual bool onMouseDown(const Point& where);
	virtual bool onMouseUp(const Point& where);
	virtual bool onMouseMoved(const Point& where) { return false; }
	virtual bool onMouseEnter(const Point& where) { return false; }
	virtual bool onMouseExit(const Point& where) { return true; }
	virtual bool getMouseLocation(Point& where) const;
	virtual uint32 getMouseButtons() const;
	virtual bool onKeyDown(const UKeyCode& key);
	virtual bool onKeyUp(const UKeyCode& key);
	virtual UView* getFocusableView();
	virtual UI::IFocusable* getFocusable();
	// A scheme of the view's own; null for none.
	virtual UScheme* getLocalScheme() const { return nullptr; }
	virtual void onIdle() {}
	virtual bool onDragEnter(UI::IDragInfo* data);
	virtual bool onDragLeave(UI::IDragInfo* data);
	virtual bool onDragMove(UI::IDragInfo* data);
	virtual bool canAcceptDrop(UI::IDragInfo* data);
	virtual uint8 onDrop(UI::IDragInfo* data);
	virtual bool addView(UView* child);
	virtual bool insertView(int32 index, UView* child);
	virtual bool removeView(UView* child);
	virtual void removeAllViews();
	virtual bool isParentOf(const UView* view) const;
	virtual void setName(const char16* text);
	virtual bool hasName() const { return !name.isEmpty(); }
	// The identifier by which the place of a view is named (custom settings find their models
	// by the identifiers of the enclosing views); null for plain views.
	virtual const char8* getViewID() const { return nullptr; }
	virtual bool hasTooltip() const;
	virtual bool getTooltip(String& text) const;
	// Category and name of an assigned command; the base has none.
	virtual bool getAssignedCommand(String& category, String& commandName) const { return false; }
	virtual bool handleRectRequest(Rect& rect, bool invalidate) { return false; }
	virtual bool rectRequestDone(bool ok, Rect& rect, bool invalidate) { return ok; }
	virtual int32 checkSizeRequest(Geometry::Rect& rect, bool invalidate) { return kNotImplemented; }
	virtual bool sizeRequestDone(bool ok, Geometry::Rect& rect, bool invalidate) { return ok; }
	virtual bool finishCreation();
	virtual bool isLayoutContainer() const;
	virtual void onMoved();
	virtual bool onSized(const Rect& oldClient);
	virtual bool setChildViewRect(UView* child, const Rect& rect, bool invalidate);
	virtual bool constrainRect(Rect& rect);
	virtual void onAncestorSized() {}
	virtual bool makePointVisible(const Point& point, uint32 flags);
	virtual bool makeRectVisible(const Rect& rect, uint32 flags);
	virtual void sizeToFit(int32 extraRight, int32 extraBottom);
	virtual void updateClientRect();
	virtual bool hitTest(const Point& point) const;
	virtual UWindow* getWindow() const;
	// The controller the view was made for: the parent's; null at a root without one.
	virtual IController* getController() const;
	virtual bool isWindowLive() const;
	virtual void setEnabled(bool enabled);
	// A plain view keeps no enabled state of its own (controls follow their values): it is
	// enabled as long as its parent is.
	virtual bool isEnabled() const;
	// The value a host may plug at the location (view coordinates) and its name; the plain view
	// offers none.
	virtual bool getPlugValue(const Point& where, bool candidatesOnly, Binding::Value** value, String& name) { return false; }
	virtual bool storesOwnSubViewState() const { return false; }
	virtual void getWindowOffset(Point& offset) const;
	virtual void getWindowOffset(Geometry::Point& offset) const;
	virtual bool removed(UView* parent);
	virtual bool attached(UView* parent);
	virtual bool drawHiliteStates() { return true; }
	// False for a view whose hilite frames the enclosing hilite plane draws.
	virtual bool drawsHiliteItself() const { return true; }
	virtual Rect getBounds() const { return getFrameBounds(); }
	virtual void onFocusPathChanged(bool on) {}
	virtual void onHiliteStateChanged(int32 kind) {}
	// The select hilite was set or cleared, whoever draws the hilites.
	virtual void onSelectHiliteChanged(bool on) {}
	// The device-client pair (supplyDevice, prepareDevice).
	void attachPort(AttachRequest& request) override;
	void preparePort(PrepareRequest& request) override;
	virtual bool hasPersistentState() const { return hasFlag(kPersistentState); }
	virtual bool onMouseClick(UI::MouseEvent& event) { return true; }
	virtual void onMouseWheel(UI::MouseEvent& event) {}
	virtual void autosizeChildren(const Rect& oldClient);
	// One child's part of that: its attached edges follow the parent's change of size.
	static void autosizeChild(UView* child, int32 dw, int32 dh);
	virtual bool resizeBy(UView* requester, int32& dx, int32& dy);
	virtual bool setChildRectForResize(UView* child, const Rect& rect, bool invalidate);
	virtual void computeSizeLimits(UI::SizeLimits& limits);

	// ---- search and stored state ----
	using ViewFilter = std::function<bool(const UView*)>;
	// The topmost open child whose frame holds the point (local coordinates); with deep the
	// search goes on inside it. The view itself when no child qualifies.
	UView* findLastViewAt(const Point& point, bool deep);
	UView* findLastViewAt(const Geometry::Point& point, bool deep);
	// As findLastViewAt, candidates passing the filter; null when none (the view included) does.
	UView* findLastViewAtIf(const Point& point, const ViewFilter& filter, bool deep);
	UView* findLastViewAtIf(const Geometry::Point& point, const ViewFilter& filter, bool deep);
	UView* findLastViewIf(const ViewFilter& filter, bool deep);
	// Depth first, each subtree before its child; never the view itself.
	UView* findDeepestLastViewIf(const ViewFilter& filter);
	UView* findDeepestFirstViewIf(const ViewFilter& filter);
	// The passing view after `start` in those orders (start's subtree is not entered).
	static UView* findDeepestPrevViewIf(UView* view, const ViewFilter& filter, UView* start, bool& found);
	static UView* findDeepestNextViewIf(UView* view, const ViewFilter& filter, UView* start, bool& found);
	// Every passing view in the order of findDeepestFirstViewIf.
	std::vector<IPtr<UView>> collectViewsIf(const ViewFilter& filter);
	// Children (recursive: descendants, each before its own) whose class is or derives from
	// the name.
	std::vector<IPtr<UView>> findViewsOfClass(const char8* className, bool recursive);
	void collectViewsOfClass(const char8* className, CmContainer& container, bool recursive);
	// The nearest "UScrollView" at most that many levels up.
	UView* findParentScrollView(int32 levels);
	UView* getRootView();
	// Scrolls the nearest scroll view (parent or grandparent) so that the view's window offset
	// comes to the position.
	void scrollToWindowPosition(const Point& position);

	// Geometry and per-view state of the tree in an attribute tree: "FrameRect", "ClientSize"
	// and "SubViews" (persistent views, breadth first, with "View Depth").
	bool storeViewTreeState(FAttributes& attributes);
	// False without "FrameRect", or when the stored geometry cannot be a frame.
	bool restoreViewTreeState(FAttributes& attributes);
	// One level per tree: "NumSubViews", "SubViews" with "FClassID", "FrameRect", "RelDepth",
	// "SubViewIndex", "ViewAttr" and the child's own level.
	bool storeSubViewTree(FAttributes& attributes, int32 relativeDepth);
	bool restoreSubViewTree(FAttributes& attributes, int32 relativeDepth);

	// The size-limit callback of the layouter: limits from attached children when the parent
	// has a layout, else computeSizeLimits.
	void updateSizeLimits(UI::SizeLimits& limits);
	// Lays the core out now; `fitting` arranges at the preferred size.
	bool layoutNow(bool fitting = false);

	// The view a core belongs to; null for a null core or one without owner.
	static UView* ofCore(UI::View* core) { return core ? core->owner : nullptr; }

protected:
	// Windows mark themselves, so that the parent walks can stop at them; the mark also gives
	// the window's root the default focus navigation.
	void markAsWindow();
	bool isWindowObject() const { return windowObject; }
	// Sets a state bit; when it changed, tells the hilite plane (kind) or repaints the frame.
	void changeViewState(uint32 state, bool on, int32 hiliteKind);
	// The child's frame in local coordinates lies under the point.
	void dispatchMouseDownToChildren(UI::MouseEvent& event);
	void dispatchMouseUpToChildren(UI::MouseEvent& event);
	// Tells the view listeners through the core.
	void notifyViewListeners(void (UI::IViewListener::*operation)(const UI::ViewEvent&));

private:
	friend class UViewCore;
	friend class UWindow;
	friend class ULayoutGateway;

	// Ends the chain of tracking children from this view down.
	void endTracking();
	void registerInChain(bool sizeChain);
	void unregisterFromChain(UView* chainParent, bool sizeChain);
	void notifyAncestorSizeDependents();
	void notifyAncestorMoveDependents();
	bool runConstraint(Rect& rect, bool withLimits);
	// Asks the layouter for the core's limits when they are out of date.
	void refreshSizeLimits();
	void destroyChildren();

	UView* parent = nullptr;
	uint32 flags = kOpen;
	String name;
	String tooltip;
	UViewCore* core = nullptr;
	bool windowObject = false;
	bool staysAttachedWhenClosed = false;
	// The views that follow this one's size and place (UViewSizing.cpp); null while none did.
	// Asked on every move of every view, so held here rather than looked up by name.
	CmObject* sizeDependents = nullptr;
	CmObject* moveDependents = nullptr;
};

} // namespace Quillmark
