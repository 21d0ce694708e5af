#pragma once
// The per-window part of the UI context: the window's state, its backing scale and a second
// scale, and its window and render listeners. It is a category of the view context of the
// window's root view.

#include "ui/context/IViewContext.h"
#include "ui/context/WindowListeners.h"

namespace Quillmark::UI {

class IWindowContext : public IViewCategory
{
public:
	static constexpr const char8* interfaceName = "UI::IWindowContext";

	enum WindowState : uint8
	{
		kNormal = 0,
		kMinimized = 1,
		kMaximized = 2
	};

	// Every window listener is called; the call may stop the pass by answering false.
	virtual int32 notifyWindowListeners(const EventCall<IWindowListener>& call) = 0;
	// The same, but the list accepts a nested dispatch while this one runs.
	virtual int32 notifyWindowListenersNested(const EventCall<IWindowListener>& call) = 0;
	virtual int32 notifyRenderListeners(const EventCall<IWindowRenderListener>& call) = 0;
	virtual bool hasRenderListeners() = 0;
	virtual bool addRenderListener(IWindowRenderListener* listener) = 0;
	virtual bool removeRenderListener(IWindowRenderListener* listener) = 0;
	virtual bool hasWindowListeners() = 0;
	virtual bool addWindowListener(IWindowListener* listener) = 0;
	virtual bool removeWindowListener(IWindowListener* listener) = 0;
	virtual uint8 getWindowState() = 0;
	// Answers whether the state changed.
	virtual bool setWindowState(uint8 state) = 0;
	virtual double getBackingScale() = 0;
	// Tells the window listeners when the scale changes by more than the double's epsilon.
	virtual bool setBackingScale(double scale) = 0;
	virtual double getSecondScale() = 0;
	// Stores a value that differs by more than the double's epsilon; tells no one.
	virtual bool setSecondScale(double value) = 0;
};

} // namespace Quillmark::UI
