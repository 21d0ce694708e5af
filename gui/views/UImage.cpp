#include "gui/views/UImage.h"

#include "gui/views/UAnimatedImage.h"

#include "base/values/Value.h"
#include "graphics/gtk/ImageTiling.h"
#include "graphics/gtk/PortDevice.h"

namespace Quillmark {

UImage::UImage(const Rect& rect, UBitmap* bitmap, int32 style, const Rect& margins)
: UView(rect, nullptr), style(style), margins(margins)
{
	addBitmap(bitmap);
}

UImage::~UImage()
{
	setSelectorValue(nullptr);
}

UView* UImage::createImageView(const Rect& rect, UBitmap* bitmap, int32 style, const Rect& margins)
{
	if((style & kAnimate) == kAnimate)
		return new UAnimatedImage(rect, bitmap, style, margins);
	return new UImage(rect, bitmap, style, margins);
}

void UImage::addBitmap(UBitmap* bitmap)
{
	if(!bitmap)
		return;
	bitmaps.emplace_back(bitmap);
	if(selected < 0)
	{
		selected = int32(bitmaps.size()) - 1;
		invalid();
	}
}

void UImage::clearBitmaps()
{
	bitmaps.clear();
	selected = -1;
	invalid();
}

UBitmap* UImage::getBitmap() const
{
	return selected >= 0 && selected < int32(bitmaps.size()) ? bitmaps[size_t(selected)].get() : nullptr;
}

void UImage::selectBitmap(int32 index)
{
	if(index < 0 || index >= int32(bitmaps.size()) || index == selected)
		return;
	selected = index;
	invalid();
}

void UImage::setSelectorValue(Binding::Value* value)
{
	if(value == selector.get())
		return;
	if(selector)
		selector->removeDependent(static_cast<CmObject*>(this));
	selector = value;
	if(selector)
	{
		selector->addDependent(static_cast<CmObject*>(this));
		selectBitmap(selector->getValue());
	}
}

void UImage::update(CmObject* changed, int32 message)
{
	if(selector && changed == selector.get() && message == kChanged)
		selectBitmap(selector->getValue());
	UView::update(changed, message);
}

int32 UImage::draw(const Rect& updateRect)
{
	if(UBitmap* bitmap = getBitmap(); bitmap && bitmap->isValid())
	{
		GTK::PortDevice port(this);
		drawBitmap(port, *bitmap, updateRect);
	}
	return UView::draw(updateRect);
}

void UImage::drawBitmap(GTK::IDevice& device, const UBitmap& bitmap, const Rect& updateRect)
{
	namespace Tiling = GTK::ImageTiling;
	const Rect client = getClientBounds();
	int32 type = 0;
	if(style & kTiledMargin)
		type = Tiling::kNinePartsTiled;
	else if(style & kTiledBorder)
		type = Tiling::kNinePartsTiledNoCentre;
	else if(style & kKeepAspect)
	{
		Tiling::drawScaled(device, &bitmap, client, true);
		return;
	}
	else if(style & kScale)
		type = Tiling::kStretched;
	else if((style & kAnimate) != kAnimate && (style & kHRepeatMargin))
		type = Tiling::kThreePartsHoriz;
	else if(style & kVRepeatMargin)
		type = Tiling::kThreePartsVerti;
	else if((style & kHRepeat) && (style & kVRepeat))
		type = Tiling::kTiled;
	else if(style & kHRepeat)
		type = Tiling::kTiledHoriz;
	else if(style & kVRepeat)
		type = Tiling::kTiledVerti;
	if(type)
		Tiling::draw(device, &bitmap, type, client, updateRect, margins);
	else
		device.drawBitmapAt(&bitmap, Point(0, 0), 0);
}

} // namespace Quillmark
