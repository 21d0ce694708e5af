/*
 * Each call chooses again between the bitmap font and the font, so width, height and drawing use
 * the same face as long as the held bitmap font stays.
 */
#include "graphics/UFontWrapper.h"

#include "graphics/gtk/IDevice.h"

namespace Quillmark {

UFontWrapper::UFontWrapper(GTK::IDevice& device, const GTK::Font& font, UBitmapFont* bitmapFont)
: device(device), font(font), bitmapFont(bitmapFont)
{
}

int32 UFontWrapper::getStringWidth(const char16* text) const
{
	return bitmapFont ? bitmapFont->getStringWidth(text) : font.getStringWidth(text);
}

int32 UFontWrapper::getHeight() const
{
	return bitmapFont ? bitmapFont->getHeight() : font.getMetrics().height;
}

void UFontWrapper::drawString(GTK::IDevice& target, const char16* text, const Point& point) const
{
	if(!text || !*text)
		return;
	int32 width = getStringWidth(text);
	Rect rect(point.x, point.y, point.x + width, point.y + getHeight());
	if(bitmapFont)
	{
		bitmapFont->drawString(text, target, rect, UBitmapFont::kLeft | UBitmapFont::kTop);
		return;
	}
	// A font draws from its baseline: point.y 10 with an ascent of 12 gives 22.
	target.setFont(font);
	target.drawString(text, Point(point.x, point.y + font.getMetrics().ascent));
}

} // namespace Quillmark
