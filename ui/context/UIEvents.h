#pragma once
// The event records that the UI layer hands to its listeners. Every event names its view by
// the view core's id and carries its time in milliseconds.

#include "base/Types.h"
#include "core/Geometry.h"

namespace Quillmark {
class FUnknown;
class IDataSource;
class UWindow;
} // namespace Quillmark

namespace Quillmark::UI {

class View;
class IViewContext;
class IWindowContext;
class IParallelJobQueue;
struct ViewDrawData;

// The time stamp of new events: the system clock in milliseconds.
int64 eventTime();

struct ViewEvent
{
	uint64 viewId = 0;
	int64 time = 0;
};

// The toolkit's mouse event, wheel turns and drags included.
struct MouseEvent
{
	enum Buttons : uint8
	{
		kLeftButton = 1,
		kMiddleButton = 2,
		kRightButton = 4
	};
	enum Modifiers : uint8
	{
		kShift = 1,
		kOption = 2,
		kCommand = 4,
		kControl = 8
	};
	enum WheelFlags : uint32
	{
		kWheelInverted = 1,
		kWheelInvertForHorizontal = 2,
		kWheelPrecise = 4 // the precise deltas are given
	};

	uint64 viewId = 0; // the receiving view's; set by each dispatch
	int64 time = 0;
	Geometry::Point position; // in the receiving view's coordinates
	uint8 buttons = 0;
	uint8 modifiers = 0;
	uint8 clickCount = 0;
	uint8 kind = 0; // the toolkit's event kind
	uint8 buttonDown = 0; // a motion with a button down is a drag
	uint8 delivered = 0; // set while listeners are called
	uint8 consumed = 0; // set by a listener to stop the dispatch and the view's own handling
	uint8 keepTracking = 0; // the pointer stays with the view that set it
	double deltaX = 0;
	double deltaY = 0;
	double preciseDeltaX = 0;
	double preciseDeltaY = 0;
	uint32 wheelFlags = 0;
};

struct KeyEvent
{
	enum Kind : int32
	{
		kKeyDown = 0,
		kKeyUp = 1
	};

	uint64 viewId = 0;
	int64 time = 0;
	uint8 consumed = 0; // set by a listener to stop the dispatch
	int32 kind = kKeyDown;
	uint8 callerByte = 0; // passed through from the caller
	uint32 keyCode = 0; // the packed key code: character, virtual key, modifiers
};

// What key listeners are sent, with the context that sends it.
struct KeyEventContext
{
	IViewContext* context = nullptr;
	KeyEvent event;
};

// The drag description that the drag's data object fills in.
struct DragDetails
{
	enum DropKind : uint8
	{
		kNoDrop = 0,
		kDropAccepted = 1,
		kDropToolkit = 2
	};

	View* source = nullptr;
	View* target = nullptr;
	Geometry::Point screenPosition;
	Geometry::Point position; // in the target's coordinates
	Geometry::Point startPosition;
	uint8 modifiers = 0;
	IDataSource* data = nullptr;
	uint8 dropKind = kNoDrop;
	bool external = false;
};

// The data object of a drag.
class IDragInfo
{
public:
	virtual void getDragInfo(DragDetails& details) = 0;

protected:
	~IDragInfo() = default;
};

struct DragEvent
{
	IViewContext* context = nullptr;
	uint64 viewId = 0;
	int64 time = 0;
	DragDetails details;
};

// The state bytes of window events.
enum WindowEventState : uint8
{
	kWindowNormal = 0,
	kWindowMinimized = 1,
	kWindowMaximized = 2,
	kWindowNotOpened = 3, // before a first open
	kWindowLiveSizing = 4,
	kWindowFrameSetting = 5,
	kWindowClosed = 6,
	kWindowCloseRequested = 7,
	kWindowStateNotGiven = 8
};

struct WindowEvent
{
	uint64 viewId = 0; // the window's root view
	int64 time = 0;
	UWindow* window = nullptr;
	uint8 stateBefore = kWindowStateNotGiven;
	uint8 stateAfter = kWindowStateNotGiven;
};

struct ScaleEvent
{
	int64 time = 0;
	double oldScale = 1.0;
	double newScale = 1.0;
};

// Sent to render listeners before a window draws; they may queue work that runs in parallel.
struct PreRenderEvent
{
	ViewDrawData* drawData = nullptr;
	IParallelJobQueue* jobs = nullptr;
	FUnknown* window = nullptr;
};

} // namespace Quillmark::UI
