#include "gui/app/UStandardDragFeedback.h"

#include "base/Saturate.h"
#include "gui/view/UScheme.h"
#include "gui/view/UView.h"

#include <algorithm>
#include <string>
#include <vector>

namespace Quillmark {

UStandardDragFeedback::UStandardDragFeedback(const String& text) : label(text) {}

void UStandardDragFeedback::takeSchemeLook(UView* view)
{
	if(lookTaken || !view)
		return;
	if(UScheme* scheme = view->getScheme())
	{
		font = scheme->getFont(kFontRole);
		brush = scheme->getColor(kFillColor);
		pen = GTK::Pen(scheme->getColor(kFrameColor).getColor(), 1, false);
		lookTaken = true;
	}
}

void UStandardDragFeedback::show(UDragPack* pack, UView* target)
{
	Point mouse;
	if(target && target->getMouseLocation(mouse))
		prepare(pack, target, mouse);
}

void UStandardDragFeedback::hide(UDragPack*, UView* target)
{
	if(target)
		overlay->clear(target);
	drawn = Rect();
}

void UStandardDragFeedback::move(UDragPack* pack, UView* target, const Point&)
{
	if(!target)
		return;
	if(!drawn.isEmpty())
		overlay->erase(drawn, target);
	drawn = Rect();
	Point mouse;
	if(!target->getMouseLocation(mouse))
		return;
	prepare(pack, target, mouse);
	if(label.isEmpty())
		return;
	takeSchemeLook(target);
	Core::ReferencePtr<GTK::PortDevice> port = overlay->attachTo(target);
	if(!port)
		return;

	std::vector<std::u16string> lines;
	std::u16string text(label.text16() ? label.text16() : u"");
	for(size_t start = 0;;)
	{
		const size_t end = text.find(u'\n', start);
		lines.push_back(text.substr(start, end == std::u16string::npos ? std::u16string::npos : end - start));
		if(end == std::u16string::npos)
			break;
		start = end + 1;
	}
	const int32 lineHeight = std::max(font.getStringSize(u"Xg").height, 1);
	const int32 left = std::max(saturateInt32(int64(mouse.x) + textOffset.x), 0);
	int32 top = std::max(saturateInt32(int64(mouse.y) + textOffset.y - int64(lineHeight) * int64(lines.size())), 0);
	port->setFont(font);
	for(const std::u16string& line : lines)
	{
		const int32 width = font.getStringWidth(line.c_str());
		const Rect box(left, top, saturateInt32(int64(left) + width), saturateInt32(int64(top) + lineHeight));
		port->setBrush(brush);
		port->fillRect(box);
		port->setPen(pen);
		port->frameRect(box);
		port->drawStringInRect(line.c_str(), box, GTK::IDevice::kCenterV, 0);
		overlay->addDirtyRect(port.get(), box);
		if(drawn.isEmpty())
			drawn = box;
		else
			drawn.unite(box);
		top = box.bottom;
	}
}

} // namespace Quillmark
