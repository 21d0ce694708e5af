/*
 * Declares the callbacks through which code observes a window, in two independent families: state
 * changes and render steps. The notifications return nothing; windowCanClose alone answers a
 * value, so it is the one callback whose result can influence what happens next. A class derives
 * from an interface when the compiler should force it to handle each event, or from the matching
 * adapter when it needs just a few.
 */
#pragma once
// The listener interfaces of a window context, each with an adapter whose operations do
// nothing (a close request is allowed).

#include "ui/context/UIEvents.h"

namespace Quillmark::UI {

class IWindowListener
{
public:
	// Virtual, so that a listener can be deleted through a pointer to the interface.
	virtual ~IWindowListener() = default;
	virtual void windowOpened(const WindowEvent& event) = 0;
	virtual void windowClosed(const WindowEvent& event) = 0;
	virtual void windowDestroyed(const WindowEvent& event) = 0;
	virtual void windowBecomesKey(const WindowEvent& event) = 0;
	virtual void windowResignsKey(const WindowEvent& event) = 0;
	virtual void windowBecomesMain(const WindowEvent& event) = 0;
	virtual void windowResignsMain(const WindowEvent& event) = 0;
	virtual void focusControllerChanging(const WindowEvent& event) = 0;
	virtual void focusControllerChanged(const WindowEvent& event) = 0;
	virtual void windowMinimizedChanged(const WindowEvent& event) = 0;
	virtual void windowMaximizedChanged(const WindowEvent& event) = 0;
	virtual void windowSizingBegan(const WindowEvent& event) = 0;
	virtual void windowSizingEnded(const WindowEvent& event) = 0;
	virtual void windowFrameChanging(const WindowEvent& event) = 0;
	virtual void windowFrameChanged(const WindowEvent& event) = 0;
	// The two scale callbacks take a ScaleEvent, unlike their neighbours. Mark implementations
	// override: with the wrong event type a method would otherwise just hide this one and not be
	// called through the interface.
	virtual void backingScaleChanged(const ScaleEvent& event) = 0;
	virtual void renderScaleChanged(const ScaleEvent& event) = 0;
	// The first listener that answers false keeps the window open.
	virtual bool windowCanClose(const WindowEvent& event) = 0;
};

// The base is a parameter so that an interface extending IWindowListener can reuse these empty
// bodies. Pure methods that such an interface adds stay pure, and the adapter is then still
// abstract.
template <class I = IWindowListener>
class WindowAdapter : public I
{
public:
	void windowOpened(const WindowEvent&) override {}
	void windowClosed(const WindowEvent&) override {}
	void windowDestroyed(const WindowEvent&) override {}
	void windowBecomesKey(const WindowEvent&) override {}
	void windowResignsKey(const WindowEvent&) override {}
	void windowBecomesMain(const WindowEvent&) override {}
	void windowResignsMain(const WindowEvent&) override {}
	void focusControllerChanging(const WindowEvent&) override {}
	void focusControllerChanged(const WindowEvent&) override {}
	void windowMinimizedChanged(const WindowEvent&) override {}
	void windowMaximizedChanged(const WindowEvent&) override {}
	void windowSizingBegan(const WindowEvent&) override {}
	void windowSizingEnded(const WindowEvent&) override {}
	void windowFrameChanging(const WindowEvent&) override {}
	void windowFrameChanged(const WindowEvent&) override {}
	void backingScaleChanged(const ScaleEvent&) override {}
	void renderScaleChanged(const ScaleEvent&) override {}
	// Must be true: a single false blocks the close, so a listener that ignores the question may
	// not veto it.
	bool windowCanClose(const WindowEvent&) override { return true; }
};

class IWindowRenderListener
{
public:
	virtual ~IWindowRenderListener() = default;
	virtual void windowPreRender(const PreRenderEvent& event) = 0;
	// The same kind of event from the window's second render step.
	virtual void windowRenderPass(const PreRenderEvent& event) = 0;
};

class WindowRenderListenerAdapter : public IWindowRenderListener
{
public:
	void windowPreRender(const PreRenderEvent&) override {}
	void windowRenderPass(const PreRenderEvent&) override {}
};

} // namespace Quillmark::UI
