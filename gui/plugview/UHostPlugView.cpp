#include "gui/plugview/UHostPlugView.h"

#include "components/HostClasses.h"
#include "gui/app/UApplication.h"
#include "gui/app/UBaseView.h"
#include "gui/app/UController.h"
#include "gui/app/UDesktop.h"
#include "gui/controls/UControl.h"
#include "gui/menus/UKeyCode.h"
#include "gui/view/UScheme.h"
#include "gui/window/UChildWindow.h"
#include "gui/plugview/PluginBoundary.h"
#include "gui/plugview/UChildWindowFwdResizeView.h"
#include "gui/plugview/UHostPlugViewListener.h"
#include "ui/context/Focusable.h"
#include "ui/platform/IWindow.h"
#include "ui/platform/IWindowPeer.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace Quillmark {

namespace HostPlugViewDetail {

constexpr double kScaleEpsilon = 2.220446049250313e-16;  // 2^-52

bool fitsInt32(int64 value)
{
	return value >= std::numeric_limits<int32>::min() && value <= std::numeric_limits<int32>::max();
}

// An embedder's rectangle: edges in order and a size that the int32 rectangle can hold.
bool isUsable(const PlugViewRect& rect)
{
	const int64 width = int64(rect.right) - rect.left;
	const int64 height = int64(rect.bottom) - rect.top;
	return width >= 0 && height >= 0 && fitsInt32(width) && fitsInt32(height);
}

int32 truncated(double value)
{
	if(!(value == value))
		return 0;
	if(value >= double(std::numeric_limits<int32>::max()))
		return std::numeric_limits<int32>::max();
	if(value <= double(std::numeric_limits<int32>::min()))
		return std::numeric_limits<int32>::min();
	return static_cast<int32>(value);
}

Geometry::Rect geometryRect(double x, double y, double width, double height)
{
	return Geometry::Rect{{x, y}, {width, height}};
}

// Half away from zero, the way the point is rounded after the render scale.
int32 roundedAway(double value)
{
	return truncated(value + (value < 0 ? -0.49999999999999994 : 0.49999999999999994));
}

FUnknown* unknownOf(UView* view)
{
	return static_cast<IDependent*>(static_cast<FObject*>(view));
}

} // namespace HostPlugViewDetail

UHostPlugView::UHostPlugView(UView* hostedView) : view(hostedView)
{
}

UHostPlugView::~UHostPlugView()
{
	if(window)
		detachFromParent();
	if(UView* old = view)
	{
		view = nullptr;
		old->release();
	}
	if(IPlugFrame* old = frame)
	{
		frame = nullptr;
		PluginBoundary::run([&] { old->release(); });
	}
}

IPlugView* UHostPlugView::create(UView* hostedView, bool fixed, bool withRenderScaleSupport)
{
	UHostPlugView* made =
	    withRenderScaleSupport ? new UHostPlugViewWithRenderScaleSupport(hostedView) : new UHostPlugView(hostedView);
	made->fixedSize = fixed;
	return made->asPlugView();
}

UView* UHostPlugView::takeView()
{
	UView* taken = view;
	view = nullptr;
	return taken;
}

UWindow* UHostPlugView::getWindow() const
{
	return window;
}

tresult UHostPlugView::queryInterface(const FUID& iid, void** obj)
{
	if(!obj)
		return ResultInvalidArgument;
	if(iid == FUnknown::iid || iid == IPlugView::iid)
	{
		addRef();
		*obj = asPlugView();
		return ResultOk;
	}
	SW_QUERY_INTERFACE(iid, obj, IPlugViewRodaridScaleSupport)
	SW_QUERY_INTERFACE(iid, obj, IPluginHostView)
	SW_QUERY_INTERFACE(iid, obj, IPluginHostView2)
	SW_QUERY_INTERFACE(iid, obj, IContainer)
	SW_QUERY_INTERFACE(iid, obj, Kpx::IParameterFinder)
	return CmObject::queryInterface(iid, obj);
}

uint32 UHostPlugView::release()
{
	if(getRefCount() == 1 && window && !releasing)
	{
		releasing = true;
		detachFromParent();
		releasing = false;
	}
	return CmObject::release();
}

// ---- attaching ----

tresult UHostPlugView::attachToParent(void* parent, const char8* type)
{
	if(window || !view)
		return 4;
	// The parent pointer is taken for a native view of our platform only.
	if(!type || std::strcmp(type, kPlatformTypeNSView) != 0 || !parent)
		return ResultInvalidArgument;
	IPtr<UHostPlugView> keep(this);
	view->setAttachFlags(UView::kAttachMask);
	const Rect rect = view->getFrameRect();
	if(frame)
	{
		auto* forwarding = new UChildWindowFwdResizeView(parent, rect, this);
		forwarding->setCanBecomeMain(false);
		forwarding->setCanBecomeKey(false);
		forwarding->addWindowListener(forwarding);
		window = forwarding;
	}
	else
		window = new UChildWindow(parent, rect, 0, nullptr);
	window->setScheme(UScheme::getCurrent(UScheme::getDefault()));
	// The window's child list takes over our reference to the view.
	window->addView(owned(view));
	window->open();
	applyRodaridScale(rodaridScale);
	if(UBaseView* base = castTo<UBaseView>(view))
		if(IController* controller = base->getController())
			window->setController(controller);
	window->addWindowListener(this);
	windowAttached();
	return ResultOk;
}

tresult UHostPlugView::detachFromParent()
{
	if(!window)
		return 4;
	IPtr<UHostPlugView> keep(releasing ? nullptr : this);
	windowDetaching();
	UChildWindow* closing = window;
	window = nullptr;
	closing->removeWindowListener(this);
	if(auto* forwarding = dynamic_cast<UChildWindowFwdResizeView*>(closing))
	{
		forwarding->removeWindowListener(forwarding);
		forwarding->unlink();
	}
	// The view leaves the window before it closes for good, with the reference we hold, so that
	// it can be attached again and never lives on in a window nobody shows.
	if(view)
	{
		// Taken out, the parent's reference comes back to us; left in, closing releases it.
		if(view->getParent() == closing)
			closing->removeView(view);
		else
			view->addRef();
	}
	// Closing for good drops the window's hold on itself; ours, from its making, goes too.
	closing->closeAndRelease();
	closing->release();
	return ResultOk;
}

// ---- input ----

tresult UHostPlugView::handleWheel(float distance)
{
	if(!view)
		return ResultFalse;
	Point where;
	view->getMouseLocation(where);
	UDesktop* desktop = UDesktop::getInstance();
	return desktop && desktop->dispatchMouseWheelAt(where, view, 0, distance) ? ResultOk : ResultFalse;
}

tresult UHostPlugView::handleKeyDown(char16 character, int16 keyCode, int16 modifiers)
{
	UKeyCode key(character, uint8(keyCode & 0xFF), uint8(modifiers & 0xFF));
	UApplication* application = UApplication::getApplication();
	if(application && application->getKind() == 2)
	{
		UController& controller = UController::instance();
		controller.setModifiers(controller.getModifiers() | key.modifiers);
		key.modifiers = uint8(controller.getModifiers());
		return controller.dispatchKeyDown(key) ? ResultOk : ResultFalse;
	}
	return window && window->onKeyDown(key) ? ResultOk : ResultFalse;
}

tresult UHostPlugView::handleKeyUp(char16 character, int16 keyCode, int16 modifiers)
{
	UKeyCode key(character, uint8(keyCode & 0xFF), uint8(modifiers & 0xFF));
	UApplication* application = UApplication::getApplication();
	if(application && application->getKind() == 2)
	{
		UController& controller = UController::instance();
		uint32 cleared = 0;
		switch(key.virtualKey)
		{
		case 54: cleared = 1; break;
		case 55: cleared = 4; break;
		case 56: cleared = 2; break;
		case 77: cleared = 8; break;
		default: break;
		}
		controller.setModifiers(controller.getModifiers() & ~cleared);
		key.modifiers = uint8(controller.getModifiers());
		return controller.dispatchKeyUp(key) ? ResultOk : ResultFalse;
	}
	return window && window->onKeyUp(key) ? ResultOk : ResultFalse;
}

tresult UHostPlugView::focusChanged(bool gained)
{
	if(!window)
		return 4;
	UApplication* application = UApplication::getApplication();
	if(application && application->getKind() == 2)
		window->onActivate(gained);
	else if(UI::IFocusable* focusable = window->getFocusable())
	{
		if(gained)
			focusable->focusGained();
		else
			focusable->focusLost();
	}
	return ResultOk;
}

tresult UHostPlugView::assignFrame(IPlugFrame* newFrame)
{
	if(newFrame)
		PluginBoundary::run([&] { newFrame->addRef(); });
	IPlugFrame* old = frame;
	frame = newFrame;
	if(old)
		PluginBoundary::run([&] { old->release(); });
	return ResultOk;
}

// ---- sizes ----

bool UHostPlugView::needsConversion() const
{
	UI::Platform::IWindow* platform = window ? window->getPlatformWindow() : nullptr;
	if(!platform)
		return false;
	void* face = nullptr;
	if(platform->queryInterface(UI::Platform::IWindowScaling::iid, &face) != ResultOk || !face)
		return false;
	IPtr<UI::Platform::IWindowScaling> scaling = owned(static_cast<UI::Platform::IWindowScaling*>(face));
	return scaling->isScalable() == 0;
}

bool UHostPlugView::toPlugRect(const Geometry::Rect& rect, PlugViewRect& out) const
{
	const double right = rect.origin.x + rect.size.width;
	const double bottom = rect.origin.y + rect.size.height;
	out = {HostPlugViewDetail::truncated(rect.origin.x), HostPlugViewDetail::truncated(rect.origin.y),
	       HostPlugViewDetail::truncated(right), HostPlugViewDetail::truncated(bottom)};
	return true;
}

tresult UHostPlugView::querySize(PlugViewRect* size)
{
	if(!size)
		return ResultInvalidArgument;
	if(!window && !view)
		return 4;
	if(cachedSize.isEmpty())
	{
		UView* measured = window ? static_cast<UView*>(window) : view;
		const Rect& rect = measured->getFrameRect();
		PlugViewRect result{rect.left, rect.top, rect.right, rect.bottom};
		if(window && needsConversion())
			if(IPtr<UI::Platform::IWindowScaling> scaling = [&] {
				   void* face = nullptr;
				   window->getPlatformWindow()->queryInterface(UI::Platform::IWindowScaling::iid, &face);
				   return owned(static_cast<UI::Platform::IWindowScaling*>(face));
			   }())
				toPlugRect(scaling->convertRectToBacking(HostPlugViewDetail::geometryRect(rect.left, rect.top, rect.getWidth(), rect.getHeight())),
				           result);
		cachedSize = result;
	}
	*size = cachedSize;
	return ResultOk;
}

tresult UHostPlugView::applySize(PlugViewRect* size)
{
	if(!window)
		return 4;
	if(!size || !HostPlugViewDetail::isUsable(*size))
		return ResultInvalidArgument;
	cachedSize = *size;
	Rect rect(size->left, size->top, size->right, size->bottom);
	if(needsConversion())
	{
		void* face = nullptr;
		window->getPlatformWindow()->queryInterface(UI::Platform::IWindowScaling::iid, &face);
		IPtr<UI::Platform::IWindowScaling> scaling = owned(static_cast<UI::Platform::IWindowScaling*>(face));
		PlugViewRect converted;
		toPlugRect(scaling->convertRectFromBacking(
		               HostPlugViewDetail::geometryRect(size->left, size->top, double(size->right) - size->left, double(size->bottom) - size->top)),
		           converted);
		rect = Rect(converted.left, converted.top, converted.right, converted.bottom);
	}
	// The window's platform window takes the new size first: the window and its view follow
	// what it reports, which a change of the rectangle alone never reaches.
	window->setSize(Point(rect.getWidth(), rect.getHeight()));
	window->setRect(rect, true);
	return ResultOk;
}

tresult UHostPlugView::constrainSize(PlugViewRect* rect)
{
	if(!rect)
		return ResultInvalidArgument;
	UView* measured = window ? static_cast<UView*>(window) : view;
	if(!measured || !HostPlugViewDetail::isUsable(*rect))
		return ResultFalse;
	Rect copy(rect->left, rect->top, rect->right, rect->bottom);
	const bool unchanged = measured->constrainRect(copy);
	*rect = {copy.left, copy.top, copy.right, copy.bottom};
	return unchanged ? ResultOk : ResultFalse;
}

tresult UHostPlugView::requestHostResize(PlugViewRect* size)
{
	if(!size)
		return ResultInvalidArgument;
	if(!HostPlugViewDetail::isUsable(*size))
		return ResultInvalidArgument;
	if(frame && window)
	{
		PlugViewRect asked = *size;
		if(needsConversion())
		{
			void* face = nullptr;
			window->getPlatformWindow()->queryInterface(UI::Platform::IWindowScaling::iid, &face);
			IPtr<UI::Platform::IWindowScaling> scaling = owned(static_cast<UI::Platform::IWindowScaling*>(face));
			toPlugRect(scaling->convertRectToBacking(HostPlugViewDetail::geometryRect(size->left, size->top, double(size->right) - size->left, double(size->bottom) - size->top)),
			           asked);
		}
		// The frame is the embedder's code: it may drop itself, or throw.
		IPtr<IPlugFrame> keepFrame(frame);
		IPtr<UHostPlugView> keep(this);
		return PluginBoundary::guarded<tresult>(ResultFalse, [&] { return keepFrame->requestViewResize(asPlugView(), &asked); });
	}
	if(!view)
		return ResultFalse;
	return view->setRect(Rect(size->left, size->top, size->right, size->bottom), true) ? ResultOk : ResultFalse;
}

void UHostPlugView::requestWindowSize()
{
	if(!window)
		return;
	const Geometry::Rect& precise = window->getPreciseFrameRect();
	PlugViewRect size{0, 0, HostPlugViewDetail::truncated(std::floor(precise.size.width)),
	                  HostPlugViewDetail::truncated(std::floor(precise.size.height))};
	const bool wasSuppressed = window->hasFlag(UView::kNoAutosize);
	window->setNoAutosize(true, false);
	requestHostResize(&size);
	if(window)
		window->setNoAutosize(wasSuppressed, false);
}

PluginHostView::IViewAccessor* UHostPlugView::createViewAccessor(FUnknown* client)
{
	return view ? UHostPlugViewListener::create(view, client) : nullptr;
}

tresult UHostPlugView::applyRodaridScale(float factor)
{
	rodaridScale = factor;
	// The platforms take no content scale of their own: only the embedder is asked again.
	if(window && view && needsConversion())
		requestWindowSize();
	return ResultOk;
}

void UHostPlugView::backingScaleChanged(const UI::ScaleEvent&)
{
	requestWindowSize();
}

// ---- searching ----

tresult UHostPlugView::findFirstView(FUnknown* test, bool recursive, FUnknown** found)
{
	if(!test || !found || !view)
		return ResultFalse;
	auto* acceptor = static_cast<IViewAcceptor*>(test);
	std::vector<UView*> pending;
	for(UView* child = view->getLastChild(); child; child = view->prevView(child))
		pending.push_back(child);
	while(!pending.empty())
	{
		UView* current = pending.back();
		pending.pop_back();
		if(PluginBoundary::guarded<bool>(false, [&] { return acceptor->accept(HostPlugViewDetail::unknownOf(current)); }))
		{
			current->addRef();
			*found = HostPlugViewDetail::unknownOf(current);
			return ResultOk;
		}
		if(recursive)
			for(UView* child = current->getLastChild(); child; child = current->prevView(child))
				pending.push_back(child);
	}
	return ResultFalse;
}

tresult UHostPlugView::findAllViews(FUnknown* test, bool recursive, IList** views)
{
	if(!test || !views || !view)
		return ResultFalse;
	auto* acceptor = static_cast<IViewAcceptor*>(test);
	IPtr<UHostList> list = owned(new UHostList);
	std::vector<UView*> pending;
	for(UView* child = view->getLastChild(); child; child = view->prevView(child))
		pending.push_back(child);
	while(!pending.empty())
	{
		UView* current = pending.back();
		pending.pop_back();
		if(PluginBoundary::guarded<bool>(false, [&] { return acceptor->accept(HostPlugViewDetail::unknownOf(current)); }))
			list->append(HostPlugViewDetail::unknownOf(current));
		if(recursive)
			for(UView* child = current->getLastChild(); child; child = current->prevView(child))
				pending.push_back(child);
	}
	if(list->getCount() == 0)
		return ResultFalse;
	*views = list.detach();
	return ResultOk;
}

tresult UHostPlugView::findParameterAt(int32 x, int32 y, int32* tag)
{
	if(!view)
		return 4;
	if(!tag)
		return ResultInvalidArgument;
	double px = x, py = y;
	if(window && needsConversion())
	{
		void* face = nullptr;
		window->getPlatformWindow()->queryInterface(UI::Platform::IWindowScaling::iid, &face);
		IPtr<UI::Platform::IWindowScaling> scaling = owned(static_cast<UI::Platform::IWindowScaling*>(face));
		const Geometry::Point converted = scaling->convertPointFromBacking({px, py});
		px = converted.x;
		py = converted.y;
	}
	if(window && std::fabs(window->getRenderScaleFactor() - 1.0) > HostPlugViewDetail::kScaleEpsilon &&
	   window->getRenderScaleFactor() > 0)
	{
		px /= window->getRenderScaleFactor();
		py /= window->getRenderScaleFactor();
	}
	const Point point(HostPlugViewDetail::roundedAway(px), HostPlugViewDetail::roundedAway(py));

	// Every open view under the point, in tree order, walked with a stack of our own.
	UView* root = window ? static_cast<UView*>(window) : view;
	std::vector<IPtr<UView>> collected;
	std::vector<UView*> pending{root};
	while(!pending.empty())
	{
		UView* current = pending.back();
		pending.pop_back();
		for(UView* child = current->getLastChild(); child; child = current->prevView(child))
		{
			Point local = point;
			child->windowToLocal(local);
			const Rect& client = child->getClientRect();
			if(child->isOpen() && local.x >= 0 && local.y >= 0 && local.x < client.getWidth() &&
			   local.y < client.getHeight())
				pending.push_back(child);
		}
		if(current != root)
			collected.emplace_back(current);
	}
	for(auto it = collected.rbegin(); it != collected.rend(); ++it)
		if(UControl* control = castTo<UControl>(it->get()))
		{
			*tag = control->getValue()->getTag();
			return ResultOk;
		}
	return ResultFalse;
}

// ---- with render scale ----

tresult UHostPlugViewWithRenderScaleSupport::queryInterface(const FUID& iid, void** obj)
{
	if(!obj)
		return ResultInvalidArgument;
	SW_QUERY_INTERFACE(iid, obj, IPlugViewRenderScaleSupport)
	return UHostPlugView::queryInterface(iid, obj);
}

tresult UHostPlugViewWithRenderScaleSupport::applyRenderScale(double factor)
{
	if(!(factor > 0) || !std::isfinite(factor))
		return ResultOk;
	if(std::fabs(factor - renderScale) <= HostPlugViewDetail::kScaleEpsilon)
		return ResultOk;
	renderScale = factor;
	if(window)
	{
		window->setRenderScaleFactor(factor);
		renderScalePending = false;
	}
	else
		renderScalePending = true;
	return ResultOk;
}

void UHostPlugViewWithRenderScaleSupport::windowAttached()
{
	if(!renderScalePending)
		return;
	renderScalePending = false;
	const double stored = renderScale;
	renderScale = 0;
	applyRenderScale(stored);
}

tresult UHostPlugViewWithRenderScaleSupport::detachFromParent()
{
	renderScale = 1.0;
	renderScalePending = false;
	return UHostPlugView::detachFromParent();
}

} // namespace Quillmark
