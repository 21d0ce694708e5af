#include "gui/appui/views/FillDecor.h"

#include "graphics/gtk/PortDevice.h"
#include "gui/appui/colors/AppColor.h"

#include <cstring>

namespace Quillmark::AppUI {

namespace filldecor_detail {

struct NamedColors
{
	const char8* name;
	uint16 fill;
	uint16 frame;
};

constexpr NamedColors kNamedColors[] = {
    {"toolbar", 142, 0},   {"infoline", 173, 0}, {"statusline", 167, 0}, {"overviewline", 178, 0},
    {"ruler", 155, 0},     {"transport", 97, 0}, {"zoneview", 11, 0},    {"popupwindow", 11, 15},
};

} // namespace filldecor_detail

FillDecor::FillDecor(const Rect& rect, uint16 fillColorId, uint16 frameColorId)
: UView(rect, nullptr), fillColorId(fillColorId), frameColorId(frameColorId)
{
}

bool FillDecor::colorIdsForName(const char8* name, uint16& fillColorId, uint16& frameColorId)
{
	for(const filldecor_detail::NamedColors& row : filldecor_detail::kNamedColors)
		if(name && std::strcmp(name, row.name) == 0)
		{
			fillColorId = row.fill;
			frameColorId = row.frame;
			return true;
		}
	return false;
}

bool FillDecor::attached(UView* parent)
{
	updateColors();
	return UView::attached(parent);
}

void FillDecor::updateColors()
{
	fillColor.setARGB(Colors::getAppColor(fillColorId));
	if(frameColorId != 0)
		frameColor.setARGB(Colors::getAppColor(frameColorId));
}

void FillDecor::onAppSceneChanged()
{
	updateColors();
	invalidFrame();
}

void FillDecor::updateClientRect()
{
	if(frameColorId == 0)
	{
		UView::updateClientRect();
		return;
	}
	const Rect& frame = getFrameRect();
	setClientRect(Rect(kFrameWidth, kFrameWidth, frame.getWidth() - kFrameWidth, frame.getHeight() - kFrameWidth));
	invalidFrame();
}

void FillDecor::drawBackground(const Rect&)
{
	const Rect& frame = getFrameRect();
	Rect area(0, 0, frame.getWidth(), frame.getHeight());
	GTK::PortDevice port(this);
	port.prepare(GTK::IDevice::kFrame);
	const uint32 framePacked = frameColor.toARGB();
	if(framePacked == 0)
	{
		port.setBrush(GTK::Brush(fillColor, false));
		port.fillRect(area);
		return;
	}
	port.setBrush(GTK::Brush(GTK::kBlackColor, false));
	port.fillRect(area);
	area = Rect(area.left + kFrameWidth, area.top + kFrameWidth, area.right - kFrameWidth, area.bottom - kFrameWidth);
	port.setBrush(GTK::Brush(fillColor, false));
	port.fillRect(area);
	area = Rect(area.left - 1, area.top - 1, area.right - 1, area.bottom - 1);
	port.setPen(GTK::Pen(frameColor, 1, false));
	port.frameRect(area);
}

} // namespace Quillmark::AppUI
