#pragma once
// The view accessor over the root view of a host plug view: it listens to the view and passes
// its events to the client's handlers, and answers the client's questions about the view. The
// client is outside code and may drop the accessor, or its handler, from inside any call: every
// call into it holds both for its duration, and an exception thrown out of it counts as the
// call's failure.

#include "gui/plugview/IViewAccessor.h"
#include "gui/view/UView.h"
#include "ui/context/ViewListeners.h"
#include "ui/context/WindowListeners.h"

#include <atomic>

namespace Quillmark {

class PlugViewDrawer;

namespace Binding {
class Value;
}

class UHostPlugViewListener : public PluginHostView::IViewAccessor,
                              public PluginHostView::IViewAccessor2,
                              public IDependent,
                              public UI::ViewAdapter<UI::IViewListener>,
                              public UI::MouseAdapter<UI::IMouseListener>,
                              public UI::MouseMotionAdapter<UI::IMouseMotionListener>,
                              public UI::KeyAdapter<UI::IKeyListener>,
                              public UI::IDragAdapter<UI::IDragObserver>,
                              public UI::WindowAdapter<UI::IWindowListener>
{
public:
	// The most focus actions taken from a focus client.
	static constexpr int32 kMaxFocusActions = 64;

	// A new accessor (reference count 1) over the view for the client (may be null), as its
	// IViewAccessor.
	static PluginHostView::IViewAccessor* create(UView* view, FUnknown* client);

	UHostPlugViewListener(const UHostPlugViewListener&) = delete;
	UHostPlugViewListener& operator=(const UHostPlugViewListener&) = delete;

	UView* getView() const { return view; }
	PlugViewDrawer* getDrawerView() const { return drawerView; }
	bool mouseListenersOnDrawer() const { return mouseMovedToDrawer; }

	// ---- FUnknown, shared by every face ----
	tresult queryInterface(const FUID& iid, void** obj) override;
	uint32 addRef() override;
	uint32 release() override;

	// ---- IViewAccessor ----
	tresult getViewSize(double* width, double* height) override;
	tresult invalidateRect(double x, double y, double width, double height) override;
	tresult localToWindow(double* point) override;
	tresult windowToLocal(double* point) override;
	tresult localToScreen(double* point) override;
	tresult screenToLocal(double* point) override;
	tresult setViewCursor(const char8* name) override;
	tresult setViewDrawer(PluginHostView::IViewDrawer* drawer) override;
	Graphics::IHiDPIBitmapDrawing* getHiDPIBitmapDrawing() override;
	tresult getSchemeColor(const char8* name, uint32* color) override;
	tresult getSchemeMetric(const char8* name, double* value) override;
	tresult getSchemeFont(const char8* name, Graphics::IFontFace** face, uint32* color) override;

	// ---- IViewAccessor2 ----
	tresult setFocusClient(PluginHostView::IFocusClient* client) override;

	// ---- IDependent ----
	void update(FUnknown* changedUnknown, int32 message) override;

	// ---- the view ----
	void viewAttached(const UI::ViewEvent& event) override;
	void viewRemoving(const UI::ViewEvent& event) override;
	void viewRemoved(const UI::ViewEvent& event) override;
	void viewSized(const UI::ViewEvent& event) override;
	void viewDestroyed(const UI::ViewEvent& event) override;

	void mouseEntered(UI::MouseEvent& event) override;
	void mouseExited(UI::MouseEvent& event) override;
	void mouseDown(UI::MouseEvent& event) override;
	void mouseUp(UI::MouseEvent& event) override;
	void mouseClicked(UI::MouseEvent& event) override;
	void mouseWheelMoved(UI::MouseEvent& event) override;
	void mouseMoved(UI::MouseEvent& event) override;
	void mouseDragged(UI::MouseEvent& event) override;

	void keyPressed(UI::KeyEvent& event) override;
	void keyReleased(UI::KeyEvent& event) override;

	bool dragEnter(UI::DragEvent& event) override;
	bool dragLeave(UI::DragEvent& event) override;
	bool dragMove(UI::DragEvent& event) override;
	bool canAcceptDrop(UI::DragEvent& event) override;
	uint8 drop(UI::DragEvent& event) override;

	void backingScaleChanged(const UI::ScaleEvent& event) override;

	// The drawer view went away on its own.
	void drawerViewGone();

private:
	class DrawerWatcher;

	UHostPlugViewListener(UView* view, FUnknown* client);
	~UHostPlugViewListener() override;

	std::atomic<int32> refCount{1};
	UView* view = nullptr;
	PlugViewDrawer* drawerView = nullptr;
	DrawerWatcher* drawerWatcher = nullptr;
	PluginHostView::IViewClient* client = nullptr;
	PluginHostView::IMouseHandler* mouseHandler = nullptr;
	PluginHostView::IKeyHandler* keyHandler = nullptr;
	PluginHostView::IDragHandler* dragHandler = nullptr;
	PluginHostView::IValueObserver* valueObserver = nullptr;
	PluginHostView::IFocusClient* focusClient = nullptr;
	Binding::Value* observedValue = nullptr;
	bool windowListening = false;
	bool mouseCaptured = false;
	bool mouseMovedToDrawer = false;

	void moveMouseListeners(bool toDrawer);
	void installFocusHandler();
	void detachAll();
	void stopWatching();
	void stopListeningToWindow();
	PluginHostView::MouseRecord mouseRecord(const UI::MouseEvent& event) const;
	tresult callMouse(tresult (PluginHostView::IMouseHandler::*operation)(PluginHostView::MouseRecord*),
	                  UI::MouseEvent& event, bool& handled);
	bool callDrag(tresult (PluginHostView::IDragHandler::*operation)(PluginHostView::DragRecord*), UI::DragEvent& event,
	              uint8& result);
	tresult convertPoint(double* point, void (UView::*conversion)(Point&) const);
	IDependent* asDependent() { return static_cast<IDependent*>(this); }
};

} // namespace Quillmark
