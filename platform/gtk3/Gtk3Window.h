#pragma once
// The window peer of every toolkit window with a window of its own (kinds 1 to 7): a GtkWindow
// of the kind's type, hints and decorations, holding a GtkOverlay with the in-window menu bar's
// place, the view widget and a layer for plug-view containers. It places the window for the
// toolkit's frames (keeping its corner on a monitor), shows, hides, minimises, maximises and
// zooms it, runs modal phases in nested rounds of the main loop, colours and fades it, and
// reports frames, states, activation and close requests back through its delegate.

#include "platform/gtk3/Gtk3BaseWindow.h"
#include "platform/gtk3/Gtk3FrameMath.h"

#include <array>
#include <string>

typedef struct _GtkWidget GtkWidget;

typedef struct _GtkAccelGroup GtkAccelGroup;

namespace Quillmark::UI::Platform::Gtk3 {

class Gtk3WindowDelegate;
class Gtk3PopupWatch;

class Gtk3Window : public Gtk3BaseWindow,
                   public IWindowAddOns,
                   public IWindowMenuBar,
                   public IWindowRecordDrawCommands,
                   public IWindowMoveByMouseDownOnBackground,
                   public IWindowResizableWithoutOSFrame,
                   public IWindowFullScreen
{
public:
	Gtk3Window(const WindowDescription& description);

	tresult queryInterface(const FUID& iid, void** object) override;
	uint32 addRef() override { return Gtk3BaseWindow::addRef(); }
	uint32 release() override { return Gtk3BaseWindow::release(); }
	Gtk3Window* asGtk3Window() override { return this; }

	// ---- IWindow ----
	void destroy() override;
	void show(bool visible, uint32 options) override;
	void setTitle(const char16* text, uint32 length) override;
	void setFrame(double x, double y, double width, double height) override;
	void updateNow() override;
	void center() override;
	void bringToFront() override;
	void setWindowState(int32 state) override;
	void setBackgroundColor(uint32 argb) override;
	void setOpacity(double opacity) override;
	void getRodaridRect(int32 styleType, Geometry::Rect& rect) override;
	void runModal(int32 mode) override;
	int32 getModalState() override { return modalState; }
	void setCanBecomeKey(bool flag) override;
	void makeMainWindow() override;
	void makeKeyWindow() override;
	void setDeferFrameUpdates(bool flag) override;
	FUnknown* captureImage(double& scale, const Geometry::Rect* rect) override;

	// ---- IWindowAddOns: recorded only ----
	bool setRepresentedFile(const char16* path) override;
	bool setDocumentEdited(bool edited) override;
	// ---- IWindowRecordDrawCommands ----
	tresult recordDrawCommands(FUnknown* recorder, int32 mode) override;
	// ---- IWindowFullScreen: the window manager presents the window on the monitor ----
	bool requestFullScreen(int32 monitor) override;
	// ---- IWindowMoveByMouseDownOnBackground: a window drag while the left button is down ----
	tresult moveByMouseDown() override;
	// ---- IWindowMenuBar: there is no global menu bar; the window packs the bar it is handed
	// above its view (taking it from the window that showed it before) and binds its shortcuts
	// to the window's accelerators ----
	tresult setMenuBar(IMenu* menuBar, uint32 flags) override;
	void setMenuHidden(bool hidden) override;
	bool isMenuShown() override;
	void setMenuBarLines(int32 lines) override { menuBarLines = lines; }
	int32 getMenuBarLines() override { return menuBarLines; }

	// ---- for the platform and its tests ----
	// Tells the peer the window's frame (outer top-left corner and size, with the decorations
	// and the menu bar) and its client rectangle (the view's size, at the origin), and with the
	// state its size state.
	void reportFrame(bool withState);
	// The window manager's configure event comes before the view has its new allocation, so a
	// frame reported then still carries the old client size: the allocation reports again
	// when the view's size is not the one the peer heard last.
	void viewAllocated() override;
	// The outer frame and the client rectangle as the window system has them now.
	bool getCurrentFrame(Geometry::Rect& frame, Geometry::Rect& client) const;
	GtkWidget* getMenuBarSlot() const { return menuBarSlot; }
	// The menu bar packed in the window now, or null.
	IMenu* getMenuBar() const;
	GtkAccelGroup* getAccelGroup() const { return accelGroup; }
	// The slot's height changed: the peer hears of its smaller (or larger) client area, and a
	// window of the size it was given grows by the change, so that the view keeps its size.
	void menuBarHeightChanged(int32 height);
	// The height the menu bar takes above the view (0 when none shows).
	int32 menuBarNeeds() const;
	GtkWidget* getPlugLayer() const { return plugLayer; }
	bool isShown() const { return shownState; }
	bool isZoomed() const;
	bool isMinimized() const { return minimized; }
	bool isInFullScreen() const { return inFullScreen; }
	bool canBeKey() const;
	bool keepsAbove() const { return keepAbove; }
	bool worksWhenModal() const { return kind == 4 || modalWorking; }
	// A window waited for while another one is modal still takes input.
	void setWorksWhenModal(bool on) { modalWorking = on; }
	uint32 getBackgroundColor() const { return background; }
	double getOpacity() const { return opacity; }
	const std::u16string& getRepresentedFile() const { return representedFile; }
	bool isDocumentEdited() const { return documentEdited; }
	bool isAttachedToParent() const { return attached; }
	Gtk3WindowDelegate* getDelegate() const { return delegate.get(); }
	// Size limits from the peer as geometry hints; refreshed at every frame report.
	void updateSizeHints();
	// Applies the frame: the corner kept on a monitor unless `keepOnScreen` is false.
	void applyFrame(bool keepOnScreen, double x, double y, double width, double height);
	// Zooms an undecorated window to the work area and back (the window manager zooms the
	// others).
	void toggleOwnZoom();
	bool handlesOwnZoom() const { return ownZoom; }
	const OwnZoomState& getZoomState() const { return zoom; }
	void checkZoomState();
	// Ends the window's modal phase, whichever it is.
	void endModal();
	// The monitors in GDK's order with the primary one first (as the monitor service has them).
	static std::vector<MonitorArea> monitorTable();
	int32 ownMonitorIndex() const;

	// The window's native parts went (destroyed from outside): operations do nothing more.
	void nativeWindowGone();
	// Floating windows without "noautohide" hide while the application is inactive.
	static void applicationActivityChanged(bool active);
	// The window in the latest modal phase, or null.
	static Gtk3Window* frontModalWindow();
	bool isOpaque() const { return opaque; }
	// A text field of a panel that never takes the keyboard begins editing: the panel takes it
	// for the while, and hands it back to the window that had it when the editing ends.
	void beginFieldEditing();
	void endFieldEditing();
	GtkWindow* getPreviousKeyWindow() const { return previousKeyWindow; }
	const Geometry::Rect& getRequestedFrame() const { return requestedFrame; }
	FUnknown* getDrawRecorder() const { return drawRecorder; }
	int32 getDrawRecordingMode() const { return drawRecordingMode; }
	void setMinimized(bool on) { minimized = on; }
	void setInFullScreen(bool on) { inFullScreen = on; }
	void setOccludedState(bool hidden) { setOccluded(hidden); }
	void popupClosed();

protected:
	~Gtk3Window() override;

private:
	void build(const WindowDescription& description);
	void applyKindSettings(GtkWindow* transientParent);
	bool attachToParent();
	void forgetParent();
	void applyLevel();
	void reportRequestedFrame();
	// Shows the menu bar's place when it holds a menu to show, and resizes for it.
	void showMenuBarSlot();
	// The window grows or shrinks by the menu bar's change since the last frame applied.
	void keepViewSize();
	Geometry::Rect zoomReference() const;
	// Weakly held: cleared when that window goes.
	void setPreviousKeyWindow(GtkWindow* previous);

	void* parentHandle = nullptr;
	void* ownerHandle = nullptr;
	GtkWindow* parentWindow = nullptr; // our top-level behind the parent handle, not held
	unsigned long parentMapHandler = 0;
	unsigned long parentDestroyHandler = 0;
	bool attached = false;
	GtkWidget* overlay = nullptr;
	GtkWidget* menuBarSlot = nullptr;
	IPtr<IMenu> menuBar; // the bar handed last; packed while its shell is in the slot
	GtkAccelGroup* accelGroup = nullptr; // one reference
	bool menuHidden = false;
	int32 menuBarLines = 1;
	int32 menuBarHeight = -1;
	// The bar's height the window's size counts in.
	int32 plannedMenuBarHeight = 0;
	unsigned int menuBarIdle = 0;
	// The client size told to the peer last (-1 before the first report).
	Geometry::Size reportedClient{-1, -1};
	bool closing = false;
	GtkWidget* plugLayer = nullptr;
	std::unique_ptr<Gtk3WindowDelegate> delegate;
	std::unique_ptr<Gtk3PopupWatch> popupWatch;
	bool fullScreenRegistered = false;
	int32 modalState = 2;
	// The modal session the program's application object knows this window's session by.
	const void* modalSession = nullptr;
	bool inFullScreen = false;
	bool minimized = false;
	bool framesDeferred = false;
	Geometry::Rect deferredFrame{{-1, -1}, {-1, -1}};
	bool shownState = false;
	bool canBecomeKey = true;
	bool keepAbove = false;
	bool modalWorking = false;
	bool ownZoom = false;
	OwnZoomState zoom;
	uint32 background = 0xFFFFFFFF;
	double opacity = 1.0;
	bool opaque = true;
	bool hiddenWhileInactive = false;
	Geometry::Rect requestedFrame;
	int32 appliedHintMask = -1;
	std::array<int32, 4> appliedHints{};
	GtkWindow* previousKeyWindow = nullptr;
	IPtr<FUnknown> drawRecorder;
	int32 drawRecordingMode = 0;
	std::u16string representedFile;
	bool documentEdited = false;
};

} // namespace Quillmark::UI::Platform::Gtk3
