#pragma once
// What the GTK platform's window peers share: the toolkit's peer that hears the window's
// events, the GtkWindow and the view widget in it, the kind and style flags, conversions of
// points to the screen and to backing pixels, and the listeners told when the window becomes
// hidden or visible again. Also the process-wide look-ups over our windows: our peer behind a
// GtkWindow or a native handle, the frontmost window of a kind, the windows in a modal phase,
// the window that tracks a mouse press, and closing all popups. The window factory is here.

#include "ui/platform/IWindow.h"
#include "ui/platform/IWindowPeer.h"

#include <functional>
#include <map>
#include <memory>
#include <vector>

typedef struct _GtkWindow GtkWindow;
typedef struct _GtkWidget GtkWidget;

namespace Quillmark::UI::Platform::Gtk3 {

class Gtk3OverlayLayer;
class Gtk3View;
class Gtk3Window;

// Answered by our window peers: the GtkWindow behind an IWindow (null when it has none).
class IGtk3BaseWindow : public FUnknown
{
public:
	SW_INTERFACE_IID(0x9597F5B2, 0xD5B947A5, 0x9C61F813, 0x4DE160CF)

	virtual GtkWindow* getNativeWindow() = 0;

protected:
	~IGtk3BaseWindow() = default;
};

class Gtk3BaseWindow : public CountedPlatformObject<IWindow, IWindowScaling, IWindowPixelScrollRect, IGtk3BaseWindow>
{
public:
	Gtk3BaseWindow(IWindowPeer* peer, uint8 kind, uint32 flags);

	tresult queryInterface(const FUID& iid, void** object) override;
	uint32 addRef() override { return CountedPlatformObject::addRef(); }
	uint32 release() override { return CountedPlatformObject::release(); }

	// ---- IWindow: what a peer without a window of its own answers ----
	// Lets go of the toolkit's peer: no event reaches the toolkit afterwards.
	void destroy() override;
	void show(bool, uint32) override {}
	void setTitle(const char16*, uint32) override {}
	void setFrame(double, double, double, double) override {}
	void updateNow() override {}
	void center() override {}
	void bringToFront() override {}
	void reservedA() override {}
	void invalidateRect(const Geometry::Rect& rect) override;
	void setWindowState(int32) override {}
	void* getNativeHandle() override { return window; }
	void convertToScreen(Geometry::Point& point) override;
	void convertFromScreen(Geometry::Point& point) override;
	void setStyleFlags(uint32, bool) override {}
	void setBackgroundColor(uint32) override {}
	void setOpacity(double) override {}
	// Moves the view's drawn pixels (the back-buffer strategy); direct drawing draws again.
	void scrollRect(const Geometry::Rect& rect, double dx, double dy) override;
	void getRodaridRect(int32, Geometry::Rect&) override {}
	void runModal(int32) override {}
	int32 getModalState() override { return 2; }
	void setCanBecomeMain(bool) override {}
	void setCanBecomeKey(bool) override {}
	void makeMainWindow() override {}
	void makeKeyWindow() override {}
	void setDeferFrameUpdates(bool) override {}
	int32 reservedC() override { return 0; }
	FUnknown* captureImage(double&, const Geometry::Rect*) override { return nullptr; }
	tresult embedPlugView(IPlugView*, const Geometry::Rect&) override { return ResultNotImplemented; }
	// The drag source comes with the clipboard.
	// From the current press or motion in the view (Gtk3DragSource).
	tresult startDrag(IDataSource* data, FUnknown* callback, FUnknown* image) override;
	int32 getKeyState() override { return -1; }

	// ---- IWindowScaling ----
	int32 isScalable() override { return 1; }
	Geometry::Rect convertRectToBacking(const Geometry::Rect& rect) override;
	Geometry::Rect convertRectFromBacking(const Geometry::Rect& rect) override;
	Geometry::Point convertPointToBacking(const Geometry::Point& point) override;
	Geometry::Point convertPointFromBacking(const Geometry::Point& point) override;
	// GTK's scale factor of the window (GDK_SCALE); 1 without window.
	double getBackingScaleFactor() override;
	void reserved1() override {}
	void reserved2() override {}

	// ---- IWindowPixelScrollRect: by whole device pixels; 3 while drawing directly ----
	tresult scrollPixelRect(Geometry::Rect& scrolled, const Geometry::Rect& rect, double dx, double dy) override;

	// ---- IGtk3BaseWindow ----
	GtkWindow* getNativeWindow() override { return window; }

	// ---- for the platform ----
	// Null after destroy.
	IWindowPeer* getPeer() const { return peer.get(); }
	bool isTornDown() const { return tornDown; }
	uint8 getKind() const { return kind; }
	uint32 getFlags() const { return flags; }
	bool hasFlag(uint32 flag) const { return (flags & flag) != 0; }
	Gtk3View* getView() const { return view.get(); }
	virtual Gtk3Window* asGtk3Window() { return nullptr; }
	virtual Gtk3OverlayLayer* asOverlay() { return nullptr; }
	// The view widget was given its size (after the window manager's configure event).
	virtual void viewAllocated() {}
	// The top-level peer this one belongs to, or null.
	Gtk3Window* findGtk3Window() { return asGtk3Window(); }

	// Told whether the window is hidden (iconified, withdrawn, fully obscured); a listener may
	// remove itself (or others) while being told.
	int32 addOcclusionListener(std::function<void(bool)> listener);
	void removeOcclusionListener(int32 token);
	bool isOccluded() const { return occluded; }
	size_t getOcclusionListenerCount() const { return occlusionListeners.size(); }

	// Overlay layers over this peer, in the order they came (not held: each leaves when it
	// goes, and they are detached when this peer goes).
	void addSublayer(Gtk3OverlayLayer* layer);
	void removeSublayer(Gtk3OverlayLayer* layer);
	const std::vector<Gtk3OverlayLayer*>& getSublayers() const { return sublayers; }
	// By z position, equal ones in the order they came.
	std::vector<Gtk3OverlayLayer*> sublayersByZ() const;

	// ---- process-wide ----
	// Our peer behind a GtkWindow or a native handle; null for anything else (a handle is only
	// compared, never trusted).
	static Gtk3BaseWindow* fromGtkWindow(GtkWindow* window);
	static Gtk3BaseWindow* fromNativeHandle(void* handle);
	// Our peer behind the interface, or null (only compared).
	static Gtk3BaseWindow* fromInterface(IGtk3BaseWindow* face);
	// Our top-level windows, the most recently shown or activated first.
	static std::vector<Gtk3Window*> windowsFrontToBack();
	static Gtk3Window* findFrontmostWindowOfKind(uint8 kind);
	// Asks every popup's peer to close; answers how many popups there were.
	static int32 closeAllPopups();
	// The window whose view took the current press: its moves and release go to it.
	static Gtk3BaseWindow* getMouseTrackingWindow();
	static void setMouseTrackingWindow(Gtk3BaseWindow* window);
	// The window was shown, raised or activated: it is the frontmost of ours now.
	static void moveToFront(Gtk3BaseWindow* window);

protected:
	~Gtk3BaseWindow() override;
	void setOccluded(bool hidden);

	IPtr<IWindowPeer> peer;
	GtkWindow* window = nullptr;
	std::unique_ptr<Gtk3View> view;
	uint8 kind;
	uint32 flags;
	bool tornDown = false;

private:
	void detachSublayers();

	std::vector<Gtk3OverlayLayer*> sublayers;
	bool occluded = false;
	int32 nextListenerToken = 1;
	std::map<int32, std::function<void(bool)>> occlusionListeners;
	bool dispatching = false;
};

// Makes the platform windows: kinds 1 to 7 are top-level peers (kind 6 without a window of
// its own), kind 8 a child window inside a host; overlays are layers over their parent.
class Gtk3WindowFactory : public IWindowFactory
{
public:
	tresult queryInterface(const FUID& iid, void** object) override;
	uint32 addRef() override { return 1000; }
	uint32 release() override { return 1000; }

	IWindow* createWindow(const WindowDescription& description) override;
	IWindow* createOverlay(const OverlayDescription& description) override;
};

} // namespace Quillmark::UI::Platform::Gtk3
