/*
 * Draws a short text in a filled, framed box and answers the area to erase afterwards. `draw` asks
 * `getText` first and stops if there is none, then asks `getTextPosition` and falls back to a
 * place beside the pointer.
 */
#include "gui/edit/StringFeedbackBase.h"

#include "base/Saturate.h"
#include "base/String.h"
#include "graphics/gtk/PortDevice.h"
#include "gui/view/UScheme.h"
#include "gui/view/UView.h"

namespace Quillmark {

bool StringFeedbackBase::draw(UView* view, const Point& point, GTK::PortDevice& device, Rect& rect)
{
	String text;
	Rect textRect;
	if(!view || !getText(view, point, text, textRect))
		return false;
	Point position = point;
	if(!getTextPosition(view, text, position))
	{
		// The failed call may have changed the position, so it starts again from the pointer.
		position = point;
		view->localToWindow(position);
		position.x = saturateInt32(int64(position.x) + 5);
		position.y = saturateInt32(int64(position.y) + (above ? -30 : 13));
	}

	UScheme* scheme = view->getScheme();
	GTK::Font font = scheme ? scheme->getFont(kFont) : GTK::Font();
	font.setColor(GTK::Color(0, 0, 0, 0xFE00));
	const Geometry::IntSize size = font.getStringSize(text.text16());
	// The extra 10 and 4 are the margins taken off again for `inside`: a text of 60 by 12 at 100,
	// 100 gets the box 100, 100 to 170, 116.
	const Rect box(position.x, position.y, saturateInt32(int64(position.x) + size.width + 10),
	               saturateInt32(int64(position.y) + size.height + 4));

	Rect clip;
	device.getClipRect(clip);
	device.setClipRect(box);
	device.setBrush(GTK::Brush(GTK::Color(kFillColor)));
	device.fillRect(box);
	device.setPen(GTK::Pen(GTK::Color(kFrameColor), 1, false));
	device.frameRect(box);
	device.setFont(font);
	// Alignment 0 puts the text at the top left of the box's inside.
	const Rect inside(box.left + 5, box.top + 2, box.right - 5, box.bottom - 2);
	device.drawStringInRect(text.text16(), inside, 0, 0);
	device.setClipRect(clip);

	rect = Rect(saturateInt32(int64(box.left) - 8), saturateInt32(int64(box.top) - 8),
	            saturateInt32(int64(box.right) + 8), saturateInt32(int64(box.bottom) + 8));
	return true;
}

} // namespace Quillmark
