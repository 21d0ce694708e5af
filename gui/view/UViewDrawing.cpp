// How a view takes part in the UI layer's drawing: its drawable, the pass for one view and its
// parent-drawn children, and the device-client face through which port devices draw into it.

#include "graphics/UBitmap.h"
#include "graphics/gtk/IDevice.h"
#include "graphics/gtk/Offscreen.h"
#include "gui/view/URenderWindow.h"
#include "gui/view/UScheme.h"
#include "gui/view/UView.h"
#include "gui/view/UViewCore.h"
#include "gui/view/ViewDrawPortFactory.h"
#include "ui/context/IDrawable.h"

#include <cmath>
#include <limits>

namespace Quillmark {

namespace UViewDrawingDetail {

// Forwards the UI layer's drawing calls to the view's classic operations.
class ClassicViewDrawable : public UI::IDrawable
{
public:
	explicit ClassicViewDrawable(UView& view) : view(view) {}

	void draw(const UI::ViewDrawData& data) override { view.draw(roundedOutRect(data.updateRect)); }
	void drawBackground(const UI::ViewDrawData& data) override { view.drawBackground(roundedOutRect(data.updateRect)); }
	bool afterChildren(const UI::ViewDrawData&) override
	{
		if(view.isZoneMember() && view.hasHiliteState())
			return view.drawHiliteStates();
		return true;
	}
	// The classic draw draws its parent-drawn children itself.
	bool wantsChildrenDrawnAfter(const UI::ViewDrawData&, UI::ViewDrawData&) override { return false; }

private:
	UView& view;
};

bool isEmpty(const Geometry::Rect& rect)
{
	return rect.size.width <= 0 || rect.size.height <= 0;
}

// Empty (at a's origin) when the two do not overlap.
Geometry::Rect intersection(const Geometry::Rect& a, const Geometry::Rect& b)
{
	double left = std::max(a.left(), b.left());
	double top = std::max(a.top(), b.top());
	double right = std::min(a.right(), b.right());
	double bottom = std::min(a.bottom(), b.bottom());
	if(right <= left || bottom <= top)
		return {a.origin, {0, 0}};
	return {{left, top}, {right - left, bottom - top}};
}

// Sets the draw data in progress for the duration of one drawable call.
class DrawDataScope
{
public:
	DrawDataScope(UViewCore& core, const UI::ViewDrawData& data) : core(core) { core.drawData = &data; }
	~DrawDataScope() { core.drawData = nullptr; }
	DrawDataScope(const DrawDataScope&) = delete;
	DrawDataScope& operator=(const DrawDataScope&) = delete;

private:
	UViewCore& core;
};

// The bitmap of a source rectangle (points) at the scale, sized in doubles so that no size wraps;
// null when a side is empty or its pixels leave the 32-bit range or cannot be made.
UBitmap* createRenderBitmap(const Geometry::Rect& source, double scale)
{
	constexpr double kMax = double(std::numeric_limits<int32>::max());
	double width = source.size.width, height = source.size.height;
	if(!(scale > 0) || !std::isfinite(scale) || !(width >= 1) || !(height >= 1) || width * scale > kMax ||
	   height * scale > kMax)
		return nullptr;
	return UBitmap::create(int32(width), int32(height), scale);
}

// Draws the view (data in its frame coordinates) so that the source rectangle lands at the
// bitmap's origin.
void renderInto(UView& view, UBitmap& bitmap, const Geometry::Rect& source)
{
	auto offscreen = Core::ReferencePtr<GTK::Offscreen>::adopt(new GTK::Offscreen(&bitmap));
	UI::ViewDrawPortFactory factory(offscreen.get());
	UI::ViewDrawData data;
	data.updateRect = source;
	data.offset = {-source.origin.x, -source.origin.y};
	data.portFactory = &factory;
	view.drawIntoParent(data);
}

Geometry::Rect toPrecise(const Rect& rect)
{
	return {{double(rect.left), double(rect.top)}, {double(rect.getWidth()), double(rect.getHeight())}};
}

} // namespace UViewDrawingDetail

UBitmap* UView::renderToBitmap(bool withFrame)
{
	UWindow* window = getWindow();
	if(!window)
	{
		if(isAttached() || parent)
			return nullptr;
		// A free root: rendered by a window that is never shown, fitted to it and transparent
		// where it draws nothing. The view leaves that window again as the free root it was.
		IPtr<UView> keep(this);
		IPtr<UWindow> renderWindow = owned(static_cast<UWindow*>(new URenderWindow(Rect(0, 0, 1, 1), 0, nullptr)));
		renderWindow->setBackgroundBrush(GTK::Brush(GTK::Color(uint16(0), uint16(0), uint16(0), uint16(0))));
		if(!renderWindow->insertView(renderWindow->getChildCount(), keep))
			return nullptr;
		renderWindow->sizeToFit(0, 0);
		UBitmap* bitmap = renderWindow->renderToBitmap(withFrame);
		if(renderWindow->removeView(this))
			release();
		return bitmap;
	}

	double scale = window->getRenderScaleFactor();
	bool inWindow = window == this || isAttached();
	Geometry::Rect source;
	if(window == this)
		source = UViewDrawingDetail::toPrecise(getClientBounds());
	else if(inWindow)
	{
		// In the window's coordinates: the client area lies at the window offset, the frame
		// that far less the client origin.
		Geometry::Point offset;
		getWindowOffset(offset);
		if(withFrame)
		{
			source = UViewDrawingDetail::toPrecise(getFrameBounds());
			offset.x -= getPreciseClientRect().origin.x;
			offset.y -= getPreciseClientRect().origin.y;
		}
		else
			source = UViewDrawingDetail::toPrecise(getClientBounds());
		source.origin.x += offset.x;
		source.origin.y += offset.y;
	}
	else
		source = UViewDrawingDetail::toPrecise(withFrame ? getFrameBounds() : getClientRect());
	UBitmap* bitmap = UViewDrawingDetail::createRenderBitmap(source, scale);
	if(!bitmap)
		return nullptr;
	if(!inWindow)
	{
		UViewDrawingDetail::renderInto(*this, *bitmap, source);
		return bitmap;
	}
	IPtr<UWindow> keepWindow(window);
	window->willRenderIntoBitmap();
	UViewDrawingDetail::renderInto(*window, *bitmap, source);
	window->didRenderIntoBitmap();
	return bitmap;
}

UScheme* UView::getScheme() const
{
	return parent ? parent->getScheme() : UScheme::getCurrent(UScheme::getDefault());
}

GTK::Color UView::getBackgroundColor() const
{
	return parent ? parent->getBackgroundColor() : getScheme()->getColor(UScheme::kWindowBack).getColor();
}

UI::IDrawable* UView::getDrawable()
{
	if(!core->drawable)
		core->drawable = new UViewDrawingDetail::ClassicViewDrawable(*this);
	return core->drawable;
}

int32 UView::draw(const Rect&)
{
	if(core->drawData)
		drawParentDrawnChildren(*core->drawData);
	return 0;
}

void UView::drawBackground(const Rect&)
{
}

void UView::setParentDrawn(bool on)
{
	if(on)
		core->drawMode |= UViewCore::kParentDrawn;
	else
		core->drawMode &= ~uint32(UViewCore::kParentDrawn);
}

bool UView::isParentDrawn() const
{
	return (core->drawMode & UViewCore::kParentDrawn) != 0;
}

const UI::ViewDrawData* UView::getDrawData() const
{
	return core->drawData;
}

void UView::drawIntoParent(const UI::ViewDrawData& data)
{
	// A window's own pass draws it even where its parent's pass leaves it out; parents never
	// reach a window that is not parent drawn, as they pass over such children.
	if(!isParentDrawn() && !windowObject)
		return;
	// Drawing may release the last other reference.
	IPtr<UView> keep(this);
	UI::IDrawable* drawable = getDrawable();
	{
		UViewDrawingDetail::DrawDataScope scope(*core, data);
		drawable->drawBackground(data);
	}
	const Geometry::Rect& client = core->client;
	Geometry::Rect update = UViewDrawingDetail::intersection(data.updateRect, client);
	if(UViewDrawingDetail::isEmpty(update))
		return;
	UI::ViewDrawData childData;
	childData.updateRect = {{update.origin.x - client.origin.x, update.origin.y - client.origin.y}, update.size};
	childData.offset = {data.offset.x + client.origin.x, data.offset.y + client.origin.y};
	childData.portFactory = data.portFactory;
	{
		UViewDrawingDetail::DrawDataScope scope(*core, childData);
		drawable->draw(childData);
	}
	UI::ViewDrawData after;
	if(drawable->wantsChildrenDrawnAfter(childData, after))
		drawParentDrawnChildren(after.portFactory ? after : childData);
	UViewDrawingDetail::DrawDataScope scope(*core, childData);
	drawable->afterChildren(childData);
}

void UView::drawParentDrawnChildren(const UI::ViewDrawData& data)
{
	for(UI::ChildWalker walker(core->children); !walker.done(); walker.advance())
	{
		UView* child = ofCore(walker.current());
		if(!child || !child->isParentDrawn() || !child->hasFlag(kOpen))
			continue;
		const Geometry::Rect& frame = child->core->frame;
		Geometry::Rect update = UViewDrawingDetail::intersection(data.updateRect, frame);
		if(UViewDrawingDetail::isEmpty(update))
			continue;
		UI::ViewDrawData childData;
		childData.updateRect = {{update.origin.x - frame.origin.x, update.origin.y - frame.origin.y}, update.size};
		childData.offset = {data.offset.x + frame.origin.x, data.offset.y + frame.origin.y};
		childData.portFactory = data.portFactory;
		child->drawIntoParent(childData);
	}
}

void UView::attachPort(AttachRequest& request)
{
	const UI::ViewDrawData* data = core->drawData;
	if(!data || !data->portFactory)
		return;
	GTK::IPhysicalDevice* device = data->portFactory->getDevice();
	if(!device)
		return;
	request.physicalDevice = device;
	request.origin = {data->offset.x, data->offset.y};
	// Bounds and clip bound both apply in the view's coordinates, after the origin moved.
	const Geometry::Rect& update = data->updateRect;
	request.visible = {update.origin.x, update.origin.y, update.size.width, update.size.height};
	device->getClipRect(request.savedClip);
	request.bounds = roundedOutRect(update);
}

void UView::preparePort(PrepareRequest& request)
{
	if(core->drawData)
		return;
	Geometry::Point offset;
	getWindowOffset(offset);
	Rect clip;
	if(request.mode == GTK::IDevice::kFrame)
	{
		offset.x -= core->client.origin.x;
		offset.y -= core->client.origin.y;
		clip = getVisibleFrameRect();
	}
	else
		clip = getVisibleClientRect();
	const Rect& wanted = request.bounds;
	Rect result(std::max(clip.left, wanted.left), std::max(clip.top, wanted.top), std::min(clip.right, wanted.right),
	            std::min(clip.bottom, wanted.bottom));
	// A request that ends before the clip begins leaves an empty clip at the clip's near edge.
	if(wanted.right < clip.left)
		result.right = result.left = clip.left;
	if(wanted.bottom < clip.top)
		result.bottom = result.top = clip.top;
	request.bounds = result;
	request.origin = {offset.x, offset.y};
}

} // namespace Quillmark
