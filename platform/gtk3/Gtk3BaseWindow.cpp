/*
 * Keeps a process-wide front-to-back list of window peers and passes drawing, scrolling and
 * coordinate requests on to a peer's view. A peer enters the list when constructed and leaves it
 * in its destructor, not in destroy, so a look-up may still meet one that is torn down. The
 * look-ups compare pointers along this list, whose order moveToFront maintains. The factory at the
 * end turns a description into a top-level window, a child window or an overlay.
 */
#include "platform/gtk3/Gtk3BaseWindow.h"

#include "platform/gtk3/Gtk3ChildWindow.h"
#include "platform/gtk3/Gtk3FrameMath.h"
#include "platform/gtk3/Gtk3OverlayLayer.h"
#include "platform/gtk3/Gtk3View.h"
#include "platform/gtk3/Gtk3Window.h"

#include <gtk/gtk.h>

#include <algorithm>

namespace Quillmark::UI::Platform::Gtk3 {

namespace Gtk3BaseWindowDetail {

// Every peer alive, the most recently shown or activated first; not held.
std::vector<Gtk3BaseWindow*>& windows()
{
	static std::vector<Gtk3BaseWindow*> list;
	return list;
}

// Not held: destroy and the destructor both clear it, so that a press in progress can't lead to a
// dead window.
Gtk3BaseWindow* trackingWindow = nullptr;

} // namespace Gtk3BaseWindowDetail

using namespace Gtk3BaseWindowDetail;

Gtk3BaseWindow::Gtk3BaseWindow(IWindowPeer* givenPeer, uint8 windowKind, uint32 windowFlags)
: peer(givenPeer), kind(windowKind), flags(windowFlags)
{
	// A new peer goes to the back; it counts as frontmost only once moveToFront is called for it.
	windows().push_back(this);
}

Gtk3BaseWindow::~Gtk3BaseWindow()
{
	detachSublayers();
	auto& list = windows();
	list.erase(std::remove(list.begin(), list.end(), this), list.end());
	if(trackingWindow == this)
		trackingWindow = nullptr;
	occlusionListeners.clear();
	peer = nullptr;
}

tresult Gtk3BaseWindow::queryInterface(const FUID& iid, void** object)
{
	if(!object)
		return ResultInvalidArgument;
	// Each interface is a base with its own address, hence the casts; FUnknown goes through
	// IWindow so that the object has one identity.
	if(iid == IWindow::iid || iid == FUnknown::iid)
		return answer(static_cast<IWindow*>(this), object);
	if(iid == IWindowScaling::iid)
		return answer(static_cast<IWindowScaling*>(this), object);
	if(iid == IGtk3BaseWindow::iid)
		return answer(static_cast<IGtk3BaseWindow*>(this), object);
	if(iid == IWindowPixelScrollRect::iid)
		return answer(static_cast<IWindowPixelScrollRect*>(this), object);
	return refuse(object);
}

void Gtk3BaseWindow::destroy()
{
	// Set first, so that a layer asking for drawing or scrolling while everything is taken down no
	// longer reaches the view.
	tornDown = true;
	detachSublayers();
	if(view)
		view->tearDown();
	if(trackingWindow == this)
		trackingWindow = nullptr;
	peer = nullptr;
}

void Gtk3BaseWindow::invalidateRect(const Geometry::Rect& rect)
{
	if(view && !tornDown)
		view->invalidate(rect);
}

void Gtk3BaseWindow::scrollRect(const Geometry::Rect& rect, double dx, double dy)
{
	if(view && !tornDown)
		view->scroll(rect, dx, dy);
}

tresult Gtk3BaseWindow::scrollPixelRect(Geometry::Rect& scrolled, const Geometry::Rect& rect, double dx, double dy)
{
	if(!view || tornDown)
		return ResultNotImplemented;
	return view->scrollPixels(scrolled, rect, dx, dy);
}

void Gtk3BaseWindow::convertToScreen(Geometry::Point& point)
{
	// Without a window the point stays as it is.
	if(!view || !window)
		return;
	// Worked on a copy: a NaN or infinite coordinate, or a conversion that fails, leaves the
	// caller's point untouched.
	Geometry::Point converted = point;
	if(isFinitePoint(point) && view->viewToScreen(converted))
		point = converted;
}

void Gtk3BaseWindow::convertFromScreen(Geometry::Point& point)
{
	if(!view || !window)
		return;
	Geometry::Point converted = point;
	if(isFinitePoint(point) && view->screenToView(converted))
		point = converted;
}

double Gtk3BaseWindow::getBackingScaleFactor()
{
	return window ? double(gtk_widget_get_scale_factor(GTK_WIDGET(window))) : 1.0;
}

Geometry::Rect Gtk3BaseWindow::convertRectToBacking(const Geometry::Rect& rect)
{
	return view ? toBacking(rect, getBackingScaleFactor()) : Geometry::Rect{};
}

Geometry::Rect Gtk3BaseWindow::convertRectFromBacking(const Geometry::Rect& rect)
{
	return view ? fromBacking(rect, getBackingScaleFactor()) : Geometry::Rect{};
}

Geometry::Point Gtk3BaseWindow::convertPointToBacking(const Geometry::Point& point)
{
	return view ? toBacking({point, {}}, getBackingScaleFactor()).origin : Geometry::Point{};
}

Geometry::Point Gtk3BaseWindow::convertPointFromBacking(const Geometry::Point& point)
{
	return view ? fromBacking({point, {}}, getBackingScaleFactor()).origin : Geometry::Point{};
}

int32 Gtk3BaseWindow::addOcclusionListener(std::function<void(bool)> listener)
{
	// Tokens only grow, so a listener added while others are being told sorts last in the map and
	// is still told in that round.
	const int32 token = nextListenerToken++;
	occlusionListeners[token] = std::move(listener);
	return token;
}

void Gtk3BaseWindow::removeOcclusionListener(int32 token)
{
	auto found = occlusionListeners.find(token);
	if(found == occlusionListeners.end())
		return;
	// While the listeners are being told, the entry is only emptied; it goes afterwards.
	if(dispatching)
		found->second = nullptr;
	else
		occlusionListeners.erase(found);
}

void Gtk3BaseWindow::setOccluded(bool hidden)
{
	if(hidden == occluded)
		return;
	occluded = hidden;
	// A listener may drop the last outside reference to this window, and the loop and the members
	// used after it need the object alive.
	IPtr<Gtk3BaseWindow> keep(this);
	// The own view first: what collected while hidden is drawn.
	if(view)
		view->occlusionChanged(hidden);
	dispatching = true;
	for(auto& [token, listener] : occlusionListeners)
		if(listener)
			{
			// Called through a copy, because a listener that removes itself empties the map entry,
			// which would destroy the function while it runs.
			std::function<void(bool)> call = listener;
			call(hidden);
		}
	dispatching = false;
	for(auto it = occlusionListeners.begin(); it != occlusionListeners.end();)
		it = it->second ? std::next(it) : occlusionListeners.erase(it);
}

Gtk3BaseWindow* Gtk3BaseWindow::fromGtkWindow(GtkWindow* native)
{
	// Peers without a native window hold null as well, so a null argument would otherwise match
	// the first of them.
	if(!native)
		return nullptr;
	for(Gtk3BaseWindow* candidate : windows())
		if(candidate->window == native)
			return candidate;
	return nullptr;
}

void Gtk3BaseWindow::addSublayer(Gtk3OverlayLayer* layer)
{
	if(layer && std::find(sublayers.begin(), sublayers.end(), layer) == sublayers.end())
		sublayers.push_back(layer);
}

void Gtk3BaseWindow::removeSublayer(Gtk3OverlayLayer* layer)
{
	sublayers.erase(std::remove(sublayers.begin(), sublayers.end(), layer), sublayers.end());
}

std::vector<Gtk3OverlayLayer*> Gtk3BaseWindow::sublayersByZ() const
{
	std::vector<Gtk3OverlayLayer*> ordered = sublayers;
	// Stable, so equal positions keep their order of arrival: layers A, B, C at 2, 1, 2 come out
	// as B, A, C.
	std::stable_sort(ordered.begin(), ordered.end(),
	                 [](Gtk3OverlayLayer* a, Gtk3OverlayLayer* b) { return a->getZPosition() < b->getZPosition(); });
	return ordered;
}

void Gtk3BaseWindow::detachSublayers()
{
	std::vector<Gtk3OverlayLayer*> leaving;
	// The member is emptied before the layers are told: one that calls removeSublayer from
	// parentGone then changes the empty member, not the vector being walked.
	leaving.swap(sublayers);
	for(Gtk3OverlayLayer* layer : leaving)
		layer->parentGone();
}

Gtk3BaseWindow* Gtk3BaseWindow::fromInterface(IGtk3BaseWindow* face)
{
	if(!face)
		return nullptr;
	for(Gtk3BaseWindow* candidate : windows())
		if(static_cast<IGtk3BaseWindow*>(candidate) == face)
			return candidate;
	return nullptr;
}

Gtk3BaseWindow* Gtk3BaseWindow::fromNativeHandle(void* handle)
{
	// The cast only gives the pointer a type to compare; it isn't read, so a foreign handle just
	// finds no match.
	return handle ? fromGtkWindow(static_cast<GtkWindow*>(handle)) : nullptr;
}

std::vector<Gtk3Window*> Gtk3BaseWindow::windowsFrontToBack()
{
	std::vector<Gtk3Window*> found;
	for(Gtk3BaseWindow* candidate : windows())
		if(Gtk3Window* topLevel = candidate->asGtk3Window())
			found.push_back(topLevel);
	return found;
}

Gtk3Window* Gtk3BaseWindow::findFrontmostWindowOfKind(uint8 wanted)
{
	for(Gtk3Window* candidate : windowsFrontToBack())
		if(candidate->getKind() == wanted && candidate->isShown())
			return candidate;
	return nullptr;
}

int32 Gtk3BaseWindow::closeAllPopups()
{
	int32 count = 0;
	// References are taken before the first close request, since closing one popup may release
	// others or reorder the list.
	std::vector<IPtr<Gtk3Window>> popups;
	for(Gtk3Window* candidate : windowsFrontToBack())
		if(candidate->getKind() == kWindowKindPopup && !candidate->isTornDown() && candidate->getNativeWindow())
			popups.emplace_back(candidate);
	for(IPtr<Gtk3Window>& popup : popups)
	{
		// Counted even if an earlier close has already taken its peer away: the answer is the
		// number of popups found, not of requests sent.
		count++;
		if(IPtr<IWindowPeer> popupPeer = popup->getPeer())
			popupPeer->onCloseRequest();
	}
	return count;
}

Gtk3BaseWindow* Gtk3BaseWindow::getMouseTrackingWindow()
{
	return trackingWindow;
}

void Gtk3BaseWindow::setMouseTrackingWindow(Gtk3BaseWindow* tracking)
{
	trackingWindow = tracking;
}

void Gtk3BaseWindow::moveToFront(Gtk3BaseWindow* front)
{
	auto& list = windows();
	auto found = std::find(list.begin(), list.end(), front);
	if(found == list.end())
		return;
	list.erase(found);
	list.insert(list.begin(), front);
}

// ---- the factory ----

tresult Gtk3WindowFactory::queryInterface(const FUID& iid, void** object)
{
	if(!object)
		return ResultInvalidArgument;
	// Handed out without counting a reference, since the factory's addRef and release change
	// nothing.
	if(iid == IWindowFactory::iid || iid == FUnknown::iid)
	{
		*object = static_cast<IWindowFactory*>(this);
		return ResultOk;
	}
	*object = nullptr;
	return ResultNoInterface;
}

IWindow* Gtk3WindowFactory::createWindow(const WindowDescription& description)
{
	// Child windows branch off first; of the rest, only the kinds from document to overlay make a
	// window, and anything else gives null.
	if(description.kind == kWindowKindChild)
		return Gtk3ChildWindow::create(description);
	if(description.kind < kWindowKindDocument || description.kind > kWindowKindOverlay)
		return nullptr;
	return new Gtk3Window(description);
}

IWindow* Gtk3WindowFactory::createOverlay(const OverlayDescription& description)
{
	// Only a parent that is one of our peers could carry an overlay.
	return Gtk3OverlayLayer::create(description);
}

} // namespace Quillmark::UI::Platform::Gtk3
