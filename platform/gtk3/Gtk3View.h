#pragma once
// The view widget that hosts a window's toolkit views (a GtkDrawingArea of our own type that
// takes the focus): what the user does in it becomes mouse, wheel, key and drag records for
// the window's peer, and what the peer draws arrives through its onDraw into a draw device of
// the graphics library, whose premultiplied pixels Cairo paints as they are. Drawing is direct
// (the draw signal has the peer draw the clip's rectangles into a scratch bitmap painted at
// once) or through the back-buffer strategy: a bitmap of the window's pixel size into which only
// the accumulated dirty rectangles are drawn, once per tick of the window's frame clock, where
// scrolling moves pixels instead of drawing them again, and which the draw signal only shows.
// Before the application's loop has first run, drawing is immediate (start-up windows appear
// without waiting for the display); while the window is hidden nothing is drawn. The Edit and
// File menu actions are the window's actions ("win.undo", ...), forwarded to the platform
// context.

#include "platform/flatcanvas/IDrawDevice.h"
#include "platform/flatcanvas/IPlatformBitmap.h"
#include "platform/gtk3/BackBufferDrawStrategy.h"
#include "ui/platform/IWindowPeer.h"
#include "ui/platform/ScrollGeometry.h"

#include <memory>
#include <string>
#include <vector>

typedef struct _GtkWidget GtkWidget;
typedef struct _GdkEventButton GdkEventButton;
typedef struct _GdkEventMotion GdkEventMotion;
typedef struct _GdkEventCrossing GdkEventCrossing;
typedef struct _GdkEventScroll GdkEventScroll;
typedef struct _GdkEventKey GdkEventKey;
typedef struct _GdkDragContext GdkDragContext;
typedef struct _GtkSelectionData GtkSelectionData;
typedef struct _GtkGesture GtkGesture;
typedef struct _GSimpleActionGroup GSimpleActionGroup;
typedef struct _cairo cairo_t;
typedef struct _GdkFrameClock GdkFrameClock;

namespace Quillmark::UI::Platform::Gtk3 {

class Gtk3BaseWindow;

enum class Gtk3DrawMode
{
	kDirect, // the draw signal draws the clip's rectangles at once
	kBackBuffer // a persistent bitmap collects what was drawn
};

class Gtk3View
{
public:
	// The view belongs to the window peer (not held; it outlives the view).
	explicit Gtk3View(Gtk3BaseWindow& window);
	~Gtk3View();
	Gtk3View(const Gtk3View&) = delete;
	Gtk3View& operator=(const Gtk3View&) = delete;

	GtkWidget* getWidget() const { return widget; }
	Gtk3BaseWindow& getWindow() const { return window; }

	// The mode new views take: "--windowbackbuffer window" draws directly, everything else
	// through the back buffer; a test may choose (kDefault: as the options say).
	static Gtk3DrawMode getDefaultDrawMode();
	static void setDrawModeForTesting(int32 mode);
	Gtk3DrawMode getDrawMode() const { return mode; }
	// True while a back buffer exists (it may have failed: the view then draws directly).
	bool hasBackBuffer() const { return strategy && strategy->isReady(); }
	BackBufferDrawStrategy* getStrategy() const { return strategy.get(); }

	// Marks the area (view coordinates) for drawing; rectangles that are not finite are
	// refused, infinite ones mean the whole view.
	void invalidate(const Geometry::Rect& rect);
	// Draws what is pending into the back buffer now (direct mode: nothing to do).
	void flushBackBuffer();
	// The area (view coordinates) is shown again as it is, with the overlay layers over it;
	// nothing is drawn by the peer for it.
	void queueComposite(const Geometry::Rect& rect);
	const DirtyRects& getPendingRects() const;

	// ---- scrolling: moves drawn pixels in the back buffer (direct mode: draws again) ----
	// The offset in view units; one that is not whole device pixels draws the area again.
	void scroll(const Geometry::Rect& area, double dx, double dy);
	// The offset rounded towards zero to whole device pixels; the strips uncovered are drawn.
	// 0, the area in whole pixels (view units) in `scrolled`; 3 in direct mode.
	tresult scrollPixels(Geometry::Rect& scrolled, const Geometry::Rect& area, double dx, double dy);

	// ---- frame pacing and the frame-rate display ----
	// True once the application's loop has been seen running: drawing then waits for the frame
	// clock. A test may decide (-1: as it is).
	static bool isPaced();
	static void setPacedForTesting(int32 paced);
	// Frames the strategy drew, and the rectangles the last one queued for the draw signal.
	int64 getFrameCount() const { return strategy ? strategy->getFrameCount() : 0; }
	const std::vector<Geometry::Rect>& getLastQueuedRects() const { return lastQueued; }
	// The frame-rate text ("FPS:%5.1f"), empty while none is shown.
	const std::string& getFPSText() const { return fpsText; }
	bool isFPSShown() const;
	// The window became hidden or visible again.
	void occlusionChanged(bool hidden);
	// A new bitmap of the view's pixels (the back buffer's, or rendered through the peer), or
	// of the rectangle of it; null when there is nothing to copy.
	Graphics::IPlatformBitmap* capture(const Geometry::Rect* rect);
	// The background painted under what the peer draws: 0 alpha is clear, the system window
	// colour leaves the theme's.
	void setBackground(uint32 argb, bool themeColour);

	// The client size in points (the widget's allocation).
	Geometry::Size getSize() const;
	// A view point to the screen and back (through the widget's own GDK window).
	bool viewToScreen(Geometry::Point& point) const;
	bool screenToView(Geometry::Point& point) const;

	// The peer's window let go of its peer: every later event passes on to GTK.
	void tearDown();

	// ---- the menu actions ----
	// The window actions: "win.undo" ... "win.revert" (the File ones outside the hosted mode).
	GSimpleActionGroup* getActions() const { return actions; }
	// Asks the context which actions may run now; an action outside the table answers false.
	bool validateAction(const char* name);
	void refreshActions();
	static const char* const* getActionNames();

	// ---- input, also as the event handler routes it here from other windows ----
	// Dispatches a mouse record to the tracking window when another one tracks the press (in
	// its view coordinates), else to the own peer: 0 not handled, 1 by the own window, 2 by
	// another one.
	int32 dispatchMouse(MouseEventRecord record);
	bool onButtonPress(const GdkEventButton& event);
	bool onButtonRelease(const GdkEventButton& event);
	bool onMotion(const GdkEventMotion& event);
	bool onEnter(const GdkEventCrossing& event);
	bool onLeave(const GdkEventCrossing& event);
	bool onScroll(const GdkEventScroll& event);
	bool onKey(const GdkEventKey& event);
	// Keypad keys, and every key during a modal phase, go to the view before the menu
	// accelerators; true when the peer took it.
	bool onKeyBeforeAccelerators(const GdkEventKey& event);
	// Escape and the page, Home and End keys that the focused native control and the window
	// left alone go to the toolkit.
	bool onKeyNotTaken(const GdkEventKey& event);
	void onPinch(double scaleChange, double x, double y);
	bool isMouseInside() const { return inside; }
	// True while a view dispatches a press: a popup shown then takes over the tracking.
	static bool isPressBeingDispatched();

	// ---- the drop target ----
	// The targets a drop may offer: UTF8_STRING, text/uri-list, text/rtf, image/png and ours.
	static const char* const* getDropTargetNames();
	// The effect the peer answered mapped to GDK's action: 1 move, 2 copy, others none.
	static int32 dropActionForEffect(int32 effect, bool entering);
	// A widget laid over the whole view (the plug-view layer) takes drags for it, in the same
	// coordinates: GTK looks for a drop site from the topmost widget under the pointer up, and
	// would never reach the view beneath.
	void addDropProxy(GtkWidget* over);

private:
	bool draw(cairo_t* cr);
	void drawDirect(cairo_t* cr, const DirtyRectList& clip);
	void drawThroughBackBuffer(cairo_t* cr, const DirtyRectList& clip);
	void ensureBackBuffer();
	void dropBackBuffer();
	void runStrategy();
	void requestFrame(const Geometry::Rect& area);
	void queueArea(const Geometry::Rect& area);
	bool onTick();
	void stopTicks();
	void setMode(Gtk3DrawMode newMode);
	void drawOptionChanged(int32 change);
	void showFPS(bool on);
	bool fpsTimerFired();
	void paintFPS(cairo_t* cr) const;
	void paintOverlays(cairo_t* cr) const;
	void shapeToDrawing();
	void sizeChanged();
	void mapped();
	void paintBackground(cairo_t* cr, const DirtyRectList& clip) const;
	IWindowPeer* peerOrNull() const;
	int32 modifiersNow() const;
	void sendFlagsChanged(uint32 time);
	void buildActions();
	void performAction(const char* name);

	// Drop target.
	bool dragMotion(GdkDragContext* context, int x, int y, uint32 time);
	void dragLeave(GdkDragContext* context);
	bool dragDrop(GdkDragContext* context, int x, int y, uint32 time);
	void dragDataReceived(GdkDragContext* context, int x, int y, GtkSelectionData* data, uint32 time);
	int32 sendDrag(int32 kind, double x, double y, IDataSource* data, bool& accepted);
	bool dropRefused() const;
	void setUpDropTarget();
	void connectDropSite(GtkWidget* site);
	void endDropVisit();
	void sendLeave();

public:
	// Makes the data package of a drop from GTK's selection data (one reference), or null; the
	// clipboard installs it. Without one, drops carry no data.
	using DropReader = IDataSource* (*)(GtkSelectionData* data);
	static void setDropReader(DropReader reader);

private:

	Gtk3BaseWindow& window;
	GtkWidget* widget = nullptr;
	GtkWidget* dropProxy = nullptr; // not held: cleared when it goes
	GtkGesture* pinch = nullptr;
	Gtk3DrawMode mode;
	bool inside = false;
	bool torn = false;
	double lastPinchScale = 1.0;
	uint32 background = 0xFFFFFFFF;
	bool themeBackground = true;
	std::unique_ptr<BackBufferDrawStrategy> strategy;
	std::vector<Geometry::Rect> lastQueued;
	const DirtyRectList* drawingClip = nullptr; // while the draw signal runs the strategy
	uint32 tickCallback = 0;
	int32 optionsToken = 0;
	// The frame-rate display: frames counted since the sample began, the text the 1 s timer makes.
	bool fpsSampling = false;
	int64 fpsSampleStart = 0; // microseconds, monotonic
	int64 fpsFrames = 0;
	std::string fpsText;
	uint32 fpsTimer = 0;
	GSimpleActionGroup* actions = nullptr;

	// The drag over the view: its data is fetched at the first motion, so that the enter
	// message carries it. Complete here, so that every source that makes or ends a view can.
	struct DropVisit
	{
		GdkDragContext* context = nullptr; // held
		bool requested = false;
		bool entered = false;
		double x = 0;
		double y = 0;
		uint32 time = 0;
		uint64 leaveTimer = 0; // a timer of the main run loop
		~DropVisit();
	};
	std::unique_ptr<DropVisit> drop;

	friend struct Gtk3ViewSignals;
};

} // namespace Quillmark::UI::Platform::Gtk3
