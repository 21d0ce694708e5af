#pragma once
// The listener interfaces of a view context, each with an adapter whose operations do
// nothing (or give the neutral answer), so that a listener overrides only what it needs.

#include "ui/context/UIEvents.h"

namespace Quillmark::UI {

class IViewListener
{
public:
	virtual ~IViewListener() = default;
	virtual void viewOpened(const ViewEvent& event) = 0;
	virtual void viewClosed(const ViewEvent& event) = 0;
	virtual void focusGained(const ViewEvent& event) = 0;
	virtual void focusLost(const ViewEvent& event) = 0;
	virtual void viewShown(const ViewEvent& event) = 0;
	virtual void viewHidden(const ViewEvent& event) = 0;
	virtual void viewSized(const ViewEvent& event) = 0;
	// The view or an ancestor moved.
	virtual void viewMoved(const ViewEvent& event) = 0;
	virtual void viewAttached(const ViewEvent& event) = 0;
	// First and last events of leaving a window's view tree.
	virtual void viewRemoving(const ViewEvent& event) = 0;
	virtual void viewRemoved(const ViewEvent& event) = 0;
	virtual void viewDestroyed(const ViewEvent& event) = 0;
};

template <class I = IViewListener>
class ViewAdapter : public I
{
public:
	void viewOpened(const ViewEvent&) override {}
	void viewClosed(const ViewEvent&) override {}
	void focusGained(const ViewEvent&) override {}
	void focusLost(const ViewEvent&) override {}
	void viewShown(const ViewEvent&) override {}
	void viewHidden(const ViewEvent&) override {}
	void viewSized(const ViewEvent&) override {}
	void viewMoved(const ViewEvent&) override {}
	void viewAttached(const ViewEvent&) override {}
	void viewRemoving(const ViewEvent&) override {}
	void viewRemoved(const ViewEvent&) override {}
	void viewDestroyed(const ViewEvent&) override {}
};

// A listener sets the event's consumed flag to stop the dispatch and the view's own handling.
class IMouseListener
{
public:
	virtual ~IMouseListener() = default;
	virtual void mouseEntered(MouseEvent& event) = 0;
	virtual void mouseExited(MouseEvent& event) = 0;
	virtual void mouseDown(MouseEvent& event) = 0;
	virtual void mouseUp(MouseEvent& event) = 0;
	virtual void mouseClicked(MouseEvent& event) = 0;
	// A wheel turn over the view, before the view's own wheel handling.
	virtual void mouseWheelMoved(MouseEvent& event) = 0;
};

template <class I = IMouseListener>
class MouseAdapter : public I
{
public:
	void mouseEntered(MouseEvent&) override {}
	void mouseExited(MouseEvent&) override {}
	void mouseDown(MouseEvent&) override {}
	void mouseUp(MouseEvent&) override {}
	void mouseClicked(MouseEvent&) override {}
	void mouseWheelMoved(MouseEvent&) override {}
};

class IMouseMotionListener
{
public:
	virtual ~IMouseMotionListener() = default;
	virtual void mouseMoved(MouseEvent& event) = 0;
	virtual void mouseDragged(MouseEvent& event) = 0;
};

template <class I = IMouseMotionListener>
class MouseMotionAdapter : public I
{
public:
	void mouseMoved(MouseEvent&) override {}
	void mouseDragged(MouseEvent&) override {}
};

// A listener sets the event's consumed byte to stop the dispatch.
class IKeyListener
{
public:
	virtual ~IKeyListener() = default;
	virtual void keyPressed(KeyEvent& event) = 0;
	virtual void keyReleased(KeyEvent& event) = 0;
};

template <class I = IKeyListener>
class KeyAdapter : public I
{
public:
	void keyPressed(KeyEvent&) override {}
	void keyReleased(KeyEvent&) override {}
};

class IVisibleViewSizeListener
{
public:
	virtual ~IVisibleViewSizeListener() = default;
	// The visible part of the view may have changed size.
	virtual void visibleViewSizeChanged(const ViewEvent& event) = 0;
};

class VisibleViewSizeListenerAdapter : public IVisibleViewSizeListener
{
public:
	void visibleViewSizeChanged(const ViewEvent&) override {}
};

class IDragObserver
{
public:
	enum DropResult : uint8
	{
		kDropRefused = 0,
		kDropAccepted = 1,
		kDropToolkit = 2 // as the toolkit defines
	};

	virtual ~IDragObserver() = default;
	virtual bool dragEnter(DragEvent& event) = 0;
	virtual bool dragLeave(DragEvent& event) = 0;
	virtual bool dragMove(DragEvent& event) = 0;
	virtual bool canAcceptDrop(DragEvent& event) = 0;
	virtual uint8 drop(DragEvent& event) = 0;
};

template <class I = IDragObserver>
class IDragAdapter : public I
{
public:
	bool dragEnter(DragEvent&) override { return false; }
	bool dragLeave(DragEvent&) override { return false; }
	bool dragMove(DragEvent&) override { return false; }
	bool canAcceptDrop(DragEvent&) override { return false; }
	uint8 drop(DragEvent&) override { return IDragObserver::kDropRefused; }
};

} // namespace Quillmark::UI
