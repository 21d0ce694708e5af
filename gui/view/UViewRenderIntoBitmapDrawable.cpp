/*
 * Draws a view into a bitmap of its own and puts the processed result out in one go. The draw step
 * fills the bitmap through drawView while the rendering flag is set; afterChildren, which must
 * follow it, sends the bitmap through the preBitmapRender chain and draws what comes out. Without
 * a view no bitmap is made, and afterChildren then does nothing.
 */
#include "gui/view/UViewRenderIntoBitmapDrawable.h"

#include "graphics/gtk/Offscreen.h"
#include "graphics/gtk/PortDevice.h"
#include "gui/view/UView.h"
#include "gui/view/ViewDrawPortFactory.h"

namespace Quillmark {

namespace {

// Our code throws nothing: an empty function passes the bitmap on.
UViewRenderIntoBitmapDrawable::PreBitmapRenderFunc orPassOn(UViewRenderIntoBitmapDrawable::PreBitmapRenderFunc function)
{
	if(function)
		return function;
	return [](UView*, UBitmap* bitmap, const UI::ViewDrawData&) -> UBitmap* {
		// The result carries a reference for the caller, who releases it apart from the input.
		if(bitmap)
			bitmap->addRef();
		return bitmap;
	};
}

} // namespace

UViewRenderIntoBitmapDrawable::UViewRenderIntoBitmapDrawable(UView* view, PreBitmapRenderFunc function)
: view(view), preBitmapRender(orPassOn(std::move(function)))
{
	setCustomDrawViewFunc(nullptr);
}

UViewRenderIntoBitmapDrawable::~UViewRenderIntoBitmapDrawable() = default;

void UViewRenderIntoBitmapDrawable::setCustomDrawViewFunc(DrawViewFunc function)
{
	if(function)
		drawView = std::move(function);
	else
		drawView = [this](const UI::ViewDrawData& data) {
			UI::ViewDrawData copy = data;
			if(view)
				view->drawIntoParent(copy);
		};
}

void UViewRenderIntoBitmapDrawable::addPreBitmapRenderFunc(PreBitmapRenderFunc function)
{
	PreBitmapRenderFunc first = std::move(preBitmapRender);
	PreBitmapRenderFunc second = orPassOn(std::move(function));
	preBitmapRender = [first = std::move(first), second = std::move(second)](UView* target, UBitmap* input,
	                                                                         const UI::ViewDrawData& data) -> UBitmap* {
		// Adopts the first result's reference, so the intermediate bitmap lives until the second
		// function is done. Adding B and then C to A runs them as A, B, C.
		IPtr<UBitmap> between = owned(first(target, input, data));
		if(!between)
			return nullptr;
		return second(target, between.get(), data);
	};
}

void UViewRenderIntoBitmapDrawable::draw(const UI::ViewDrawData& data)
{
	if(!view)
		return;
	rendering = true;
	GTK::IPhysicalDevice* device = data.portFactory ? data.portFactory->getDevice() : nullptr;
	// Without a device or a positive scale the bitmap is made at 1.0.
	const double scale = device && device->getScale() > 0 ? device->getScale() : 1.0;
	bitmap = owned(new UBitmap(Point(view->getWidth(), view->getHeight()), UBitmap::kDefaultFormat, scale));
	{
		// The inner block ends the factory and then the offscreen before afterChildren uses the
		// bitmap.
		auto offscreen = Core::ReferencePtr<GTK::Offscreen>::adopt(new GTK::Offscreen(bitmap.get()));
		UI::ViewDrawPortFactory factory(offscreen.get());
		UI::ViewDrawData inner;
		inner.updateRect = view->getPreciseClientRect();
		inner.offset = {0, 0};
		inner.portFactory = &factory;
		drawView(inner);
	}
	rendering = false;
}

bool UViewRenderIntoBitmapDrawable::afterChildren(const UI::ViewDrawData& data)
{
	if(!bitmap)
		return true;
	IPtr<UBitmap> held = std::move(bitmap);
	IPtr<UBitmap> result = owned(preBitmapRender(view, held.get(), data));
	held.reset();
	if(result && view)
	{
		// The pass's data is the view's while this runs: the port draws into its update rect.
		GTK::PortDevice port(view);
		port.drawBitmapAt(result.get(), Point(0, 0), 0);
	}
	return true;
}

} // namespace Quillmark
