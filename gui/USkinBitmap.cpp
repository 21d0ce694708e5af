#include "gui/USkinBitmap.h"

#include "gui/skin/UIDescription.h"

namespace Quillmark {

USkinBitmap::USkinBitmap(const char8* resourceName) : name(resourceName ? resourceName : "") {}

void USkinBitmap::resolve() const
{
	if(resolved)
		return;
	resolved = true;
	UIWizard* wizard = getWizard();
	UIDescription* description = wizard ? wizard->peekDescription() : nullptr;
	// The description owns the bitmap; holding it keeps the pixels alive until skinChanged.
	skinBitmap = description && !name.empty() ? description->getBitmap(name.c_str()) : nullptr;
	if(skinBitmap)
		const_cast<USkinBitmap*>(this)->sharePixelsOf(*skinBitmap);
}

UBitmap* USkinBitmap::getSkinBitmap() const
{
	resolve();
	return skinBitmap;
}

void USkinBitmap::skinChanged()
{
	skinBitmap = nullptr;
	resolved = false;
	dropPixels();
}

int32 USkinBitmap::getWidth() const
{
	resolve();
	return UBitmap::getWidth();
}

int32 USkinBitmap::getHeight() const
{
	resolve();
	return UBitmap::getHeight();
}

bool USkinBitmap::isValid() const
{
	resolve();
	return UBitmap::isValid();
}

GTK::BitmapRepresentation USkinBitmap::getDefaultRepresentation() const
{
	resolve();
	return UBitmap::getDefaultRepresentation();
}

const UBitmap* USkinBitmap::getOriginalBitmap() const
{
	resolve();
	return skinBitmap ? skinBitmap->getOriginalBitmap() : this;
}

GTK::Bitmap* USkinBitmap::getSubBitmap(const Rect& rect, double scale) const
{
	resolve();
	return UBitmap::getSubBitmap(rect, scale);
}

GTK::Bitmap* USkinBitmap::getScaledCopy(const Geometry::IntSize& size, int32 mode, double scale) const
{
	resolve();
	return UBitmap::getScaledCopy(size, mode, scale);
}

bool USkinBitmap::draw(Graphics::IDrawDevice* device, const Rect& source, const Rect& destination, int32 mode) const
{
	resolve();
	return UBitmap::draw(device, source, destination, mode);
}

bool USkinBitmap::drawWithAlpha(Graphics::IDrawDevice* device, const Rect& source, const Rect& destination,
                                int32 mode, double alpha) const
{
	resolve();
	return UBitmap::drawWithAlpha(device, source, destination, mode, alpha);
}

} // namespace Quillmark
