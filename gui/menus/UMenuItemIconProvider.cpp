/*
 * Serves a native menu the icon held in its own copy: the calls look at whether that copy is a
 * bitmap or a glyph and answer from it, without changing it.
 */
#include "gui/menus/UMenuItemIconProvider.h"

#include "graphics/UBitmap.h"
#include "graphics/gtk/PhysicalDevice.h"

#include <cmath>

namespace Quillmark {

tresult UMenuItemIconProvider::queryInterface(const FUID& iid, void** object)
{
	if(!object)
		return ResultInvalidArgument;
	if(iid == UI::Platform::IMenuIconProvider::iid || iid == FUnknown::iid)
		return answer(static_cast<UI::Platform::IMenuIconProvider*>(this), object);
	return refuse(object);
}

tresult UMenuItemIconProvider::getIconSize(double& width, double& height)
{
	width = 0;
	height = 0;
	if(UBitmap* bitmap = icon.getBitmap())
	{
		width = bitmap->getWidth();
		height = bitmap->getHeight();
	}
	return ResultOk;
}

void UMenuItemIconProvider::drawIcon(Graphics::IDrawDevice* device, double width, double height)
{
	// Turning away NaN, infinities and non-positive sizes first gives lround usable input; the cap
	// at 32767 then makes the result fit int32, so a height of 16.6 becomes 17 and 100000 becomes
	// 32767.
	if(!device || !std::isfinite(width) || !std::isfinite(height) || width <= 0 || height <= 0)
		return;
	const Rect area(0, 0, int32(std::lround(std::min(width, 32767.0))), int32(std::lround(std::min(height, 32767.0))));
	if(UBitmap* bitmap = icon.getBitmap())
	{
		bitmap->draw(device, Rect(0, 0, bitmap->getWidth(), bitmap->getHeight()), area, 0);
		return;
	}
	if(const IconFonts::Icon* glyph = icon.getGlyph())
	{
		// Size and colour are set on a copy, so the stored glyph stays as the item gave it.
		IconFonts::Icon copy(*glyph);
		copy.setSize(float(height));
		copy.setColor(GTK::Color(0xFF000000));
		auto* port = new GTK::PhysicalDevice(device);
		copy.draw(*port, area, 0x11);
		port->release();
	}
}

tresult UMenuItemIconProvider::isTemplateIcon()
{
	UBitmap* bitmap = icon.getBitmap();
	if(!bitmap || bitmap->isMonochrome())
		return ResultOk;
	return ResultFalse;
}

} // namespace Quillmark
