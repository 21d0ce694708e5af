#include "gui/plugview/PlugViewDrawer.h"

#include "graphics/gtk/PortDevice.h"

#include <algorithm>

namespace Quillmark {

namespace PlugViewDrawerDetail {

// Sends all pending drawing state before the device is handed out.
constexpr GTK::IDevice::PrepareMode kPrepareAll = GTK::IDevice::PrepareMode(7);

} // namespace PlugViewDrawerDetail

PlugViewDrawer::ClipRetainingDrawDevice::ClipRetainingDrawDevice(Graphics::IDrawDevice* target,
                                                                 const Graphics::RectF& retainedClip)
: DelegatedDrawDevice(target), retained(retainedClip)
{
}

tresult PlugViewDrawer::ClipRetainingDrawDevice::setClipRect(const Graphics::RectF& rect)
{
	double left = std::max(retained.x, rect.x);
	double top = std::max(retained.y, rect.y);
	double right = std::min(retained.x + retained.width, rect.x + rect.width);
	double bottom = std::min(retained.y + retained.height, rect.y + rect.height);
	Graphics::RectF clip{0, 0, 0, 0};
	if(right > left && bottom > top)
		clip = {left, top, right - left, bottom - top};
	return DelegatedDrawDevice::setClipRect(clip);
}

PlugViewDrawer::PlugViewDrawer(const Rect& rect) : UView(rect, nullptr)
{
	setAttachFlags(kAttachMask);
}

PlugViewDrawer::~PlugViewDrawer()
{
	focusHandler.reset();
	if(drawer)
		drawer->release();
}

void PlugViewDrawer::setDrawer(PluginHostView::IViewDrawer* newDrawer)
{
	if(newDrawer == drawer)
		return;
	if(newDrawer)
		newDrawer->addRef();
	if(drawer)
		drawer->release();
	drawer = newDrawer;
}

int32 PlugViewDrawer::draw(const Rect& updateRect)
{
	if(!drawer)
		return 0;
	// The drawer may drop itself from inside its call.
	IPtr<PluginHostView::IViewDrawer> keep(drawer);
	auto port = Core::ReferencePtr<GTK::PortDevice>::adopt(new GTK::PortDevice(this));
	Graphics::IDrawDevice* target = port->DEPRECATED_toDrawDevice(PlugViewDrawerDetail::kPrepareAll);
	if(!target)
		return 0;
	Rect clip;
	port->getClipRect(clip);
	auto* device = new ClipRetainingDrawDevice(
	    target, {double(clip.left), double(clip.top), double(clip.getWidth()), double(clip.getHeight())});
	keep->draw(device, updateRect.left, updateRect.top, updateRect.getWidth(), updateRect.getHeight());
	device->release();
	return 0;
}

} // namespace Quillmark
