/*
 * Embeds a plug view in a headless window. `create` checks the description and builds the wrapper,
 * and `attach` gives the plug view the container's address as its native parent. Layout then comes
 * down through `setFrame` to `applyViewRect`, which moves the container and resizes the plug view,
 * while the plug view's own requests go up through `resizeView` to the host in unscaled units.
 * Both directions share `scale` and the `resizing` flag. A set of living containers under a mutex
 * lets `find` recognise a parent pointer without dereferencing it.
 */
#include "platform/headless/HeadlessPlugViewWrapper.h"

#include "platform/headless/HeadlessWindow.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <unordered_set>
#include <vector>

namespace Quillmark::UI::Platform::Headless {

namespace HeadlessWrapperDetail {

// The containers handed out and still alive: a parent pointer is used only when it is one of
// them. A window of many lines has thousands, each looked up as its control attaches.
std::mutex& containerMutex()
{
	// A function-local static is built on first use, so a container made during static
	// initialisation elsewhere still finds the mutex ready.
	static std::mutex mutex;
	return mutex;
}

std::unordered_set<const void*>& liveContainers()
{
	static std::unordered_set<const void*> containers;
	return containers;
}

} // namespace HeadlessWrapperDetail

using namespace HeadlessWrapperDetail;

StandInContainer::StandInContainer(HeadlessWindow* hostWindow) : window(hostWindow)
{
	std::lock_guard<std::mutex> lock(containerMutex());
	liveContainers().insert(this);
}

StandInContainer::~StandInContainer()
{
	std::lock_guard<std::mutex> lock(containerMutex());
	liveContainers().erase(this);
}

StandInContainer* StandInContainer::find(const void* nativeView)
{
	if(!nativeView)
		return nullptr;
	std::lock_guard<std::mutex> lock(containerMutex());
	// The pointer serves only as a key until it is found. The lock covers the lookup alone, so the
	// caller relies on the container's owner staying alive while it uses the result.
	if(liveContainers().count(nativeView) == 0)
		return nullptr;
	return static_cast<StandInContainer*>(const_cast<void*>(nativeView));
}

// ---------------------------------------------------------------------------------------------

IPlugViewWrapperView* HeadlessPlugViewWrapper::create(const PlugViewHostDescription& description)
{
	if(!description.window || !description.plugView || !description.frame)
		return nullptr;
	void* object = nullptr;
	if(description.window->queryInterface(HeadlessWindow::iid, &object) != ResultOk || !object)
		return nullptr;
	// The window answers this query with its `IWindow` face, so the `void*` must go back through
	// `IWindow` before the downcast.
	auto* window = static_cast<HeadlessWindow*>(static_cast<IWindow*>(object));
	// The caller's window outlives the wrapper.
	window->release();
	return new HeadlessPlugViewWrapper(description, window);
}

// A scale that is NaN, infinite, zero or negative becomes 1.0, because sizes are later divided by
// it.
HeadlessPlugViewWrapper::HeadlessPlugViewWrapper(const PlugViewHostDescription& description, HeadlessWindow* window)
: host(description.frame), plugView(description.plugView), container(window),
  scale(std::isfinite(description.scale) && description.scale > 0 ? description.scale : 1.0)
{
	container.setFrame(PlugViewPlacement::scaled(description.rect, scale));
}

HeadlessPlugViewWrapper::~HeadlessPlugViewWrapper() = default;

tresult HeadlessPlugViewWrapper::queryInterface(const FUID& iid, void** object)
{
	if(!object)
		return ResultInvalidArgument;
	if(iid == FUnknown::iid)
		return answer(static_cast<IPlugViewWrapperView*>(this), object);
	if(iid == IPlugFrame::iid)
		return answer(static_cast<IPlugFrame*>(this), object);
	return refuse(object);
}

tresult HeadlessPlugViewWrapper::resizeView(PlugViewRect* rect)
{
	if(!rect)
		return ResultInvalidArgument;
	PlugViewRect units = PlugViewPlacement::toUnits(*rect, scale);
	// The flag is saved and put back rather than cleared, so that a nested request does not end
	// the outer one's resizing state.
	const bool previous = resizing;
	resizing = true;
	const tresult result = host->resizeView(plugView, &units);
	resizing = previous;
	return result;
}

tresult HeadlessPlugViewWrapper::applyViewRect(const Geometry::Rect& plugRect, const Geometry::Rect& frame)
{
	PlugViewPlacement::Step step;
	// When the placement has no step to make, neither the container nor the plug view is touched.
	if(!placement.next(plugRect, frame, scale, container.getFrame(), resizing, step))
		return ResultFalse;
	container.setFrame(step.containerFrame);
	return plugView->applySize(&step.size);
}

void HeadlessPlugViewWrapper::setFrame(const Geometry::Rect& rect, const Geometry::Rect& visible)
{
	applyViewRect(rect, visible);
}

tresult HeadlessPlugViewWrapper::attach(double)
{
	// The frame is assigned before attaching, so a size request made during the attach already
	// reaches this wrapper; a failed attach takes it back.
	plugView->assignFrame(this);
	const tresult result = plugView->attachToParent(&container, kPlatformTypeNSView);
	if(result != ResultOk)
	{
		plugView->assignFrame(nullptr);
		return result;
	}
	attached = true;
	// `applyViewRect` takes units, so the container's scaled frame is divided back first: 200
	// points at scale 2 are 100 units.
	const Geometry::Rect units = PlugViewPlacement::scaled(container.getFrame(), 1.0 / scale);
	const bool previous = resizing;
	resizing = true;
	applyViewRect(units, units);
	resizing = previous;
	return ResultOk;
}

tresult HeadlessPlugViewWrapper::detach()
{
	// The scale is reset while the frame is still assigned, since a plug view without scale
	// support answers it with a resize request.
	onRenderScaleChanged(1.0);
	plugView->assignFrame(nullptr);
	attached = false;
	return plugView->detachFromParent();
}

void HeadlessPlugViewWrapper::setFocus(bool focus)
{
	plugView->focusChanged(focus);
}

void HeadlessPlugViewWrapper::onWheel(float distance)
{
	plugView->handleWheel(distance);
}

tresult HeadlessPlugViewWrapper::onKeyDown(char16 character, int16 virtualKey, int16 modifiers)
{
	return plugView->handleKeyDown(character, virtualKey, modifiers);
}

tresult HeadlessPlugViewWrapper::onKeyUp(char16 character, int16 virtualKey, int16 modifiers)
{
	return plugView->handleKeyUp(character, virtualKey, modifiers);
}

tresult HeadlessPlugViewWrapper::constrainSize(Geometry::Rect& rect)
{
	return PlugViewPlacement::constrainSize(*plugView, scale, rect);
}

Geometry::Size HeadlessPlugViewWrapper::convertSize(double width, double height)
{
	return Geometry::Size{width / scale, height / scale};
}

void HeadlessPlugViewWrapper::onRenderScaleChanged(double newScale)
{
	// A scale that is not finite or not above 0 is refused.
	if(!std::isfinite(newScale) || newScale <= 0)
		return;
	scale = newScale;
	void* object = nullptr;
	if(plugView->queryInterface(IPlugViewRenderScaleSupport::iid, &object) == ResultOk && object)
	{
		auto* support = static_cast<IPlugViewRenderScaleSupport*>(object);
		support->applyRenderScale(newScale);
		support->release();
		return;
	}
	// Without scale support the plug view keeps its size and the host is asked to adapt: 200
	// points at a new scale of 2 become a request for 100 units.
	PlugViewRect size;
	if(plugView->querySize(&size) == ResultOk)
		resizeView(&size);
}

} // namespace Quillmark::UI::Platform::Headless
