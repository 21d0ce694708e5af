#include "gui/views/UISpy.h"

#include "graphics/gtk/Pen.h"
#include "graphics/gtk/PortDevice.h"
#include "gui/app/UDesktop.h"
#include "gui/app/UEventHandlerRegistry.h"
#include "gui/menus/UKeyCode.h"
#include "gui/trees/GTree.h"
#include "gui/view/UScheme.h"
#include "gui/view/UView.h"
#include "gui/view/UViewCore.h"
#include "gui/views/OverlayHandler.h"
#include "gui/views/UISpyView.h"
#include "gui/views/UViewTreeInformer.h"
#include "gui/window/UOverlayDrawing.h"
#include "gui/window/UWindow.h"

#include <atomic>
#include <cwctype>

namespace Quillmark {

namespace UISpyDetail {

std::atomic<UISpy*> gInstance{nullptr};
// The open inspector window's root view; the spy is its dependent and forgets it when it goes.
UISpyView* gSpyView = nullptr;

constexpr int32 kPanelState = 2;

FUnknown* asChanged(UView* view)
{
	return static_cast<FUnknown*>(static_cast<IDependent*>(view));
}

} // namespace UISpyDetail

using namespace UISpyDetail;

UISpy* UISpy::instance(bool create)
{
	return Singleton::instance(gInstance, create);
}

void UISpy::releaseInstance()
{
	if(UISpy* spy = gInstance.exchange(nullptr))
		spy->release();
}

UISpyView* UISpy::getSpyView()
{
	return gSpyView;
}

UISpy::UISpy() : handlesEvents(true)
{
	UEventHandler::registerHandler(this);
}

UISpy::UISpy(const UISpy& other) : CmObject(other)
{
	selectedView = other.selectedView;
	if(selectedView)
		selectedView->addDependent(this);
}

UISpy::~UISpy()
{
	if(handlesEvents)
		UEventHandler::unregisterHandler(this);
	if(selectedView)
		selectedView->removeDependent(this);
	selectedView = nullptr;
	// The views may outlive the spy (it goes with the singletons at exit): each one still alive
	// is left, so none calls a spy that is gone.
	while(!listened.empty())
		forgetLink(listened.size() - 1, true);
	if(handlesEvents)
		showWindow(false);
}

void UISpy::showWindow(bool show)
{
	if(!show)
	{
		if(UISpyView* open = gSpyView)
		{
			IPtr<UISpyView> keep(open);
			open->closeWindow();
			// The closed window may let go of its view later: the spy forgets it now.
			if(gSpyView == open)
			{
				open->removeDependent(this);
				gSpyView = nullptr;
			}
		}
		return;
	}
	if(gSpyView)
		return;
	// The tree starts with the window the user was in, never the inspector's own.
	UDesktop* desktop = UDesktop::getInstance();
	IPtr<UWindow> inspected(desktop ? desktop->getActiveWindow() : nullptr);
	UScheme* scheme = UScheme::getDefault();
	UScheme::ScopedCurrent current(scheme);
	IPtr<UISpyView> view = owned(new UISpyView);
	gSpyView = view.get();
	view->setScheme(scheme);
	view->setWindowStyle(view->getWindowStyle() | kWindowStyleBits);
	// The window's place and size are kept under this name.
	view->setSettingsName(kClassName);
	view->addDependent(this);
	IPtr<UWindow> window = view->setWindowState(kPanelState, 1, 1, nullptr, -1);
	if(!window)
	{
		view->removeDependent(this);
		gSpyView = nullptr;
		return;
	}
	window->setWindowTypeName(kClassName);
	if(inspected && inspected != window && gSpyView == view.get())
		if(UViewTreeInformer* informer = view->getInformer())
			informer->showView(inspected);
}

void UISpy::selectView(UView* view)
{
	if(selectedView)
		selectedView->removeDependent(this);
	selectedView = view;
	if(gSpyView)
		gSpyView->showSelectedView(view);
	if(!view)
		return;
	view->addDependent(this);
	outline(view);
}

void UISpy::outline(UView* view)
{
	UView* parent = view->getParent();
	if(!view->getWindow() || !parent || !parent->getWindow())
		return;
	IPtr<UOverlayDrawing> drawing = owned(new UOverlayDrawing);
	Core::ReferencePtr<GTK::PortDevice> port = drawing->attachTo(parent);
	if(!port)
		return;
	const Rect& frame = view->getFrameRect();
	port->setPen(GTK::Pen(GTK::Color(GTK::kRedColor), 1, false));
	port->frameRect(frame);
	Point offset;
	parent->getWindowOffset(offset);
	const Rect area(frame.left - kOutlineMargin + offset.x, frame.top - kOutlineMargin + offset.y,
	                frame.right + kOutlineMargin + offset.x, frame.bottom + kOutlineMargin + offset.y);
	drawing->addDirtyRect(port.get(), area);
	// Without an inspector window the outline goes with the drawing, at once.
	if(gSpyView)
		gSpyView->setOverlayHandler(owned(new OverlayHandler(drawing, view, gSpyView->getOverlayMilliseconds())));
}

void UISpy::listenTo(UView* view)
{
	if(!view || isListeningTo(view) || !view->getCore())
		return;
	Link link;
	link.view = view;
	link.viewId = view->getCore()->id;
	link.alive = Core::ReferencePtr<Core::WeakAddressRef>::adopt(Core::WeakAddressRef::add(view->Core::WeakGuard::address()));
	view->addViewListener(this);
	listened.push_back(std::move(link));
}

void UISpy::stopListening(UView* view, bool descendants)
{
	if(!view)
		return;
	for(size_t i = listened.size(); i-- > 0;)
		if(listened[i].view == view || (descendants && listened[i].alive && listened[i].alive->isAlive() &&
		                                 view->isParentOf(listened[i].view)))
			forgetLink(i, true);
}

bool UISpy::isListeningTo(const UView* view) const
{
	for(const Link& link : listened)
		if(link.view == view)
			return true;
	return false;
}

void UISpy::forgetLink(size_t index, bool leave)
{
	Link link = std::move(listened[index]);
	listened.erase(listened.begin() + std::ptrdiff_t(index));
	if(leave && link.alive && link.alive->isAlive())
		link.view->removeViewListener(this);
}

void UISpy::viewRemoved(const UI::ViewEvent& event)
{
	UView* removed = nullptr;
	for(const Link& link : listened)
		if(link.viewId == event.viewId && link.alive && link.alive->isAlive())
			removed = link.view;
	if(!removed)
		return;
	// Views listed by another tree leave the inspector's alone.
	UViewTreeInformer* informer = gSpyView ? gSpyView->getInformer() : nullptr;
	if(informer && informer->getTree() && informer->getTree()->findEntry(removed))
		informer->reloadTree(removed->getCore());
}

void UISpy::viewDestroyed(const UI::ViewEvent& event)
{
	// The view's listener list goes with it: only the link is forgotten.
	for(size_t i = listened.size(); i-- > 0;)
		if(listened[i].viewId == event.viewId)
			forgetLink(i, false);
}

void UISpy::update(FUnknown* changed, int32 message)
{
	if(message != kDestroyed)
		return;
	// The view leaves the update handler's list of this dependent too: a later object at its
	// address would otherwise tell a spy that may be gone by then.
	if(selectedView && changed == asChanged(selectedView))
	{
		selectedView->removeDependent(this);
		selectedView = nullptr;
		if(gSpyView)
			gSpyView->showSelectedView(nullptr);
	}
	if(gSpyView && changed == asChanged(gSpyView))
	{
		gSpyView->removeDependent(this);
		gSpyView = nullptr;
	}
}

bool UISpy::onMouseMoved(UWindow* window)
{
	UISpyView* spyView = gSpyView;
	UDesktop* desktop = UDesktop::getInstance();
	if(!spyView || !window || !desktop || window == spyView->getWindow())
		return false;
	Point screen;
	if(!desktop->getMousePosition(screen))
		return false;
	Point inWindow = screen;
	window->screenToLocal(inWindow);
	if(UView* found = window->findLastViewAt(inWindow, true))
	{
		Point local = screen;
		found->screenToLocal(local);
		spyView->showMouseView(found, screen, local);
	}
	return false;
}

bool UISpy::onKeyDown(const UKeyCode& key)
{
	if(key.modifiers != kSpyModifiers)
		return false;
	if(std::towupper(wint_t(key.character)) == L'S' && !gSpyView)
	{
		showWindow(true);
		return true;
	}
	if(!selectedView)
		return false;
	int32 dx = 0;
	int32 dy = 0;
	switch(key.virtualKey)
	{
		case UKeyCode::kLeftArrow: dx = -1; break;
		case UKeyCode::kUpArrow: dy = -1; break;
		case UKeyCode::kRightArrow: dx = 1; break;
		case UKeyCode::kDownArrow: dy = 1; break;
		default: return false;
	}
	const Rect& old = selectedView->getFrameRect();
	Rect rect(old.left + dx, old.top + dy, old.right + dx, old.bottom + dy);
	if(rect == old)
		return false;
	selectedView->setRect(rect, true);
	return true;
}

} // namespace Quillmark
