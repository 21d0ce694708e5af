#pragma once
// What every GTK native control shares: it holds its widget with a reference and gives it the
// plug-view face through which the toolkit places it into a container we handed out (a
// plug-view container, an alert's accessory box), sizes it and moves the keyboard focus to it.
// It tells the control's listener when the keyboard focus enters or leaves the control (the
// widget's focus-in and focus-out, which GTK also sends when the window is deactivated and
// activated again), focuses the control on a left press, and runs the key filters that the text
// controls register before GTK's own key handling. Every signal handler it or a subclass
// connects carries the control and is disconnected before the widget is released, so that no
// event reaches a control that is gone.

#include "ui/platform/IControlFactory.h"
#include "ui/platform/IWindowPeer.h"

#include <functional>
#include <vector>

typedef struct _GtkWidget GtkWidget;
typedef struct _GdkEventKey GdkEventKey;

namespace Quillmark::UI::Platform::Gtk3 {

class Gtk3ControlBase : public CountedPlatformObject<IPlugView>
{
public:
	// The key filters: true lets the key through to GTK's handling, false drops it.
	using KeyFilter = std::function<bool(const GdkEventKey& event)>;

	tresult queryInterface(const FUID& iid, void** object) override;

	// ---- IPlugView ----
	// 0 for exactly "NSView", else 1.
	tresult supportsPlatformType(const char8* type) override;
	// 2 for another type or a parent we did not hand out, 4 without widget, 1 when attached.
	tresult attachToParent(void* parent, const char8* type) override;
	// The focus inside goes to the window's view widget first.
	tresult detachFromParent() override;
	tresult handleWheel(float) override { return ResultNotImplemented; }
	tresult handleKeyDown(char16, int16, int16) override { return ResultNotImplemented; }
	tresult handleKeyUp(char16, int16, int16) override { return ResultNotImplemented; }
	tresult querySize(PlugViewRect* size) override;
	// Places the widget at (left, top) of its parent with that size.
	tresult applySize(PlugViewRect* size) override;
	tresult focusChanged(bool gained) override;
	tresult assignFrame(IPlugFrame* frame) override;
	tresult allowsResize() override { return ResultOk; }
	tresult constrainSize(PlugViewRect*) override { return ResultOk; }

	// ---- for the subclasses, the platform and its tests ----
	GtkWidget* getWidget() const { return widget; }
	// The widget that holds the keyboard focus of the control (the widget itself, or the
	// entry, text view or tree view inside it).
	GtkWidget* getFocusWidget() const { return focusWidget; }
	bool isFocused() const { return focused; }
	bool isAttached() const;
	const PlugViewRect& getSize() const { return size; }
	IPlugFrame* getFrame() const { return plugFrame; }
	// The toolkit's listener of focus changes (the subclass holds the counted reference).
	void setControlListener(IControlListener* listener) { controlListener = listener; }
	// Replaces the filter of the key event type (GDK_KEY_PRESS or GDK_KEY_RELEASE).
	void addEventFilter(int32 eventType, KeyFilter filter);
	// A press no longer focuses the control, and it takes no keyboard focus at all.
	void disableFocusOnClick();
	bool takesFocusOnClick() const { return focusOnClick; }

protected:
	Gtk3ControlBase() = default;
	~Gtk3ControlBase() override;

	// Adopts the widget (one reference, a floating one sunk) and the one that takes the focus
	// inside it (the widget when null).
	void setWidget(GtkWidget* widget, GtkWidget* focusWidget = nullptr);
	// Connects a handler whose data is this control; disconnected by the destructor (or by
	// disconnectSignals) before the widget goes.
	unsigned long connectSignal(void* instance, const char* signal, void (*callback)(), bool after = false);
	void disconnectSignals();
	// The top-level window the widget is in, null outside any.
	GtkWidget* topLevel() const;

private:
	void evaluateFocus(bool inside);
	void pressed();
	bool filterKey(const GdkEventKey& event);
	void connectKeyFilters();

	friend struct Gtk3ControlBaseSignals;

	GtkWidget* widget = nullptr; // one reference
	GtkWidget* focusWidget = nullptr; // inside the widget (or it)
	PlugViewRect size;
	IPlugFrame* plugFrame = nullptr;
	IControlListener* controlListener = nullptr;
	bool focused = false;
	bool focusOnClick = true;
	bool keyFiltersConnected = false;
	KeyFilter pressFilter;
	KeyFilter releaseFilter;
	std::vector<void*> connectedInstances; // each GObject once
};

} // namespace Quillmark::UI::Platform::Gtk3
