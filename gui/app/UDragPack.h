#pragma once
// One drag: what is dragged, from which view, where the mouse grabbed it, which view is the
// current target, how the drag is shown and how modifier keys make it a copy or hold it to one
// axis. A view that starts a drag makes a pack, describes the item and calls startDrag, which
// hands the data to the platform and waits until the platform reports the outcome. While any
// drag (our own or another program's) is over one of our windows, the window's bridge drives the
// current pack through the tracking operations (UDragPackTracking.cpp).

#include "base/CmObject.h"
#include "base/Point.h"
#include "base/Rect.h"
#include "core/Geometry.h"
#include "gui/view/UScrollView.h"
#include "gui/window/UWindow.h"
#include "ui/context/UIEvents.h"

#include <memory>

namespace Quillmark {

class IDataPackage;
class IDataSource;
class UBitmap;
class UDragPack;
class UView;
class UWindow;

// How a drag is shown over its target; owned and deleted by the pack.
class IDragFeedback
{
public:
	virtual ~IDragFeedback() = default;
	virtual void show(UDragPack* pack, UView* target) = 0;
	virtual void hide(UDragPack* pack, UView* target) = 0;
	// The position is on the screen.
	virtual void move(UDragPack* pack, UView* target, const Point& screenPosition) = 0;
	virtual bool hideWhileScrolling() { return true; }
};

// Which modifiers make a copy or hold the drag to one axis; owned and deleted by the pack.
class IModifierCallback
{
public:
	virtual ~IModifierCallback() = default;
	virtual bool isCopy(int32 modifiers, UDragPack* pack) = 0;
	virtual bool isConstrain(int32 modifiers) = 0;
};

// Told of every drag over any of the application's windows.
class IGlobalDragObserver : public FUnknown
{
public:
	SW_INTERFACE_IID(0xB12E9E7A, 0x11A9FE4E, 0xA0B990B3, 0xFF25792E)

	virtual void dragStarted(UDragPack* pack) = 0;
	virtual void dragFinished(UDragPack* pack) = 0;
	virtual void dragMoved(UDragPack* pack) = 0;
	virtual void dragPackChanged(UDragPack* pack) = 0;

protected:
	~IGlobalDragObserver() = default;
};

class UDragPack : public CmObject, public UI::IDragInfo
{
public:
	SW_OBJECT_CLASS(UDragPack, CmObject)

	// The flags a starting view gives.
	enum DragFlags : int16
	{
		kConstrainToVertical = 0x01,
		kConstrainToHorizontal = 0x02,
		kConstrainAlways = 0x04,
		kCopyAllowed = 0x08,
		kDragOutAllowed = 0x10
	};
	// The pack's own flags (getFlags): the given ones translated, and the state of the drag.
	enum Flags : int32
	{
		kExternal = 0x001,
		kMayHoldX = 0x002,
		kHoldX = 0x004,
		kMayHoldY = 0x008,
		kHoldY = 0x010,
		kAccepted = 0x020,
		kFeedbackShown = 0x040,
		kMayCopy = 0x080,
		kConstrainAlwaysOn = 0x100,
		kCopy = 0x200,
		kNoFeedbackOnEnter = 0x400,
		kObserversTold = 0x800,
		kMayDragOut = 0x1000
	};
	// A target view with this view flag is never scrolled to.
	static constexpr uint32 kNoAutoScrollView = 0x2000;
	// The edge zones of the auto-scroller.
	static constexpr int32 kOwnScrollZone = 25;
	static constexpr int32 kIncomingScrollZone = 20;

	// A drag of one object (or of nothing yet) from the source view.
	UDragPack(CmObject* data, UView* source, int16 flags);
	// Takes over the caller's reference to the package.
	UDragPack(IPtr<IDataPackage> package, UView* source, int16 flags);
	// A drag that came from another program, over its incoming data.
	explicit UDragPack(IPtr<IDataSource> incoming);
	// A copy of the positions, rectangle, views, flags and auto-scroller: with its own data
	// reference, no feedback and no modifier callback; it never becomes the current pack.
	UDragPack(const UDragPack& other);
	UDragPack& operator=(const UDragPack&) = delete;
	~UDragPack() override;
	CmObject* clone() const override { return new UDragPack(*this); }

	// The pack constructed last, while it lives (not held).
	static UDragPack* getCurrentDragPack();

	// ---- data ----
	void setDragFlags(UView* source, int16 flags);
	int32 getFlags() const { return flags; }
	static IDataPackage* newDataPackage();
	// Takes over the reference; the same data again only drops the extra reference.
	void setDataPackage(IDataSource* data);
	IDataSource* getData() const { return data.get(); }
	int32 countObjects() const;
	// Borrowed; with a class name only an object of that class.
	CmObject* getObject(int32 index, const char8* className = nullptr) const;
	// An object of another class is converted; a new reference.
	FUnknown* getConvertedObject(int32 index, const char8* className) const;

	// ---- geometry ----
	void setDragRect(const Rect& rect);
	const Rect& getDragRect() const { return dragRect; }
	const Point& getGrabOffset() const { return grabOffset; }
	const Point& getStartPosition() const { return startPosition; }
	bool isSourceView(const UView* view) const { return view && view == sourceView.get(); }
	UView* getSourceView() const { return sourceView.get(); }
	bool isExternal() const { return (flags & kExternal) != 0; }
	bool isAccepted() const { return (flags & kAccepted) != 0; }
	UView* getTargetView() const { return targetView; }
	UWindow* getWindow() const { return window.get(); }
	void setTargetView(UView* view);
	// A view the current target names to take the drag instead (read after its onDragMove).
	void setRequestedTarget(UView* view) { requestedTarget = view; }
	UView* getRequestedTarget() const { return requestedTarget; }
	Geometry::Point getWindowPosition() const { return {double(lastPosition.x), double(lastPosition.y)}; }
	Point getScreenPosition() const;
	void setDropResult(int32 result) { dropResult = result; }
	int32 getDropResult() const { return dropResult; }
	int32 getLastModifiers() const { return lastModifiers; }

	// UI::IDragInfo
	void getDragInfo(UI::DragDetails& details) override;
	// The target's end is forgotten.
	void update(FUnknown* changed, int32 message) override;

	// ---- feedback and modifiers ----
	// Deletes the old one; a shown feedback is replaced by the new one shown at once.
	void setFeedback(IDragFeedback* feedback);
	IDragFeedback* getFeedback() const { return feedback.get(); }
	void showFeedback();
	void hideFeedback();
	void removeFeedback();
	void updateFeedback(bool shown, bool checkScrolling);
	void setModifierCallback(IModifierCallback* callback);
	bool isCopyModifier(int32 modifiers);
	bool isConstrainModifier(int32 modifiers);

	// ---- starting a drag ----
	// Hands the data to the platform and waits until the drag ends: 1 moved, 2 copied, 3 removed
	// (only with kDragOutAllowed), 0 for nothing or any failure.
	int32 startDrag(UBitmap* image = nullptr, const Point* imageOffset = nullptr);
	// The same, with the source and every view that would take the drop marked meanwhile.
	int32 startDragHighlighted(UBitmap* image = nullptr, const Point* imageOffset = nullptr);

	// ---- global observers ----
	static void addGlobalDragObserver(IGlobalDragObserver* observer);
	static void removeGlobalDragObserver(IGlobalDragObserver* observer);

	// ---- tracking over windows (UDragPackTracking.cpp) ----
	// The incoming data is a reference the pack takes over.
	static void dragEntered(IDataSource* incoming, UWindow* window, double x, double y);
	// Modifiers -1 reads them from the platform.
	static void dragOver(UView* window, int32 modifiers, bool keepTracking, double x, double y);
	// Ends the visit of the window the drag is in (null: whichever it is); another window's
	// leave changes nothing.
	static void dragExited(UWindow* window, double x, double y);
	// 0 nothing, 1 or 2 as the target's onDrop answered, 3 removed.
	static int32 dragDropped(UWindow* window, int32 modifiers, double x, double y);
	// The drag tracking that the application's windows call (installed by the controller).
	static void installTracking(bool on);

private:
	void init(UView* source, int16 givenFlags);
	void readMousePosition();
	void translateFlags(int16 givenFlags);
	void setFlag(int32 bits, bool on) { flags = on ? flags | bits : flags & ~bits; }
	// Every observer, on a snapshot that holds them.
	using ObserverCall = void (IGlobalDragObserver::*)(UDragPack*);
	void tellObservers(ObserverCall call);
	// Tracking steps.
	void moveOver(UView* windowView, int32 modifiers, bool keepTracking, const Point& where);
	void keepTarget(const Point& given, bool keepTracking);
	void leaveTarget(const Point& where);
	void searchTarget(const Point& where);
	void updateCopyState();
	void exitWindow(const Point& where);
	bool targetAccepts(const Point& where);
	Point toTarget(const Point& windowPoint) const;
	void markViews(bool on);

	IPtr<IDataSource> data;
	int32 lastModifiers = 0;
	std::unique_ptr<IDragFeedback> feedback;
	std::unique_ptr<IModifierCallback> modifierCallback;
	Rect dragRect{0, 0, 20, 20};
	Point lastPosition;
	Point mousePosition;
	Point grabOffset;
	Point startPosition;
	UView* targetView = nullptr; // observed
	UView* requestedTarget = nullptr;
	IPtr<UView> sourceView;
	IPtr<UWindow> window;
	UScroller scroller{kOwnScrollZone};
	int32 flags = 0;
	int32 dropResult = 0;
};

} // namespace Quillmark
