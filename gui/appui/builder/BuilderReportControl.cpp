#include "gui/appui/builder/BuilderReportControl.h"

#include "graphics/gtk/Font.h"
#include "graphics/gtk/Pen.h"
#include "graphics/gtk/PortDevice.h"
#include "gui/appui/core/CreatorParams.h"
#include "gui/appui/core/FontSizeCurve.h"
#include "gui/menus/UMenu.h"
#include "gui/skin/SkinString.h"
#include "gui/view/UScheme.h"

namespace Quillmark::AppUI::Controls {

SW_DEFINE_CLASS(BuilderReportControl, UControl)

UView* BuilderReportControl::create(const CreatorParams& params, const std::vector<std::string>& errors)
{
	auto* control = new BuilderReportControl;
	control->displayText = "error: ";
	control->displayText.append(params.getTypeName());
	control->errors = errors;
	UView* view = params.initView(control);
	if(!view || !view->isTypeOf("UControl"))
	{
		control->release();
		return nullptr;
	}
	return view;
}

int32 BuilderReportControl::draw(const Rect& updateRect)
{
	const GTK::Color gold(GTK::kGoldColor);
	const Rect bounds = getClientBounds();
	GTK::PortDevice port(this);
	port.setPen(GTK::Pen(gold, 1, false));
	port.frameRect(bounds);
	if(UScheme* scheme = getScheme())
	{
		GTK::Font font(scheme->getFont(1));
		font.setSize(float(fontSizeForHeight(double(bounds.getHeight()))));
		font.setColor(gold);
		port.setFont(font);
		port.drawStringInRect(displayText.text16(), bounds, GTK::IDevice::kCenterV, bounds.getHeight() / 4);
	}
	return UView::draw(updateRect);
}

bool BuilderReportControl::onMouseDown(const Point&)
{
	// The menu runs a nested loop in which the window, and with it this control, may go.
	IPtr<BuilderReportControl> keep(this);
	IPtr<UMenu> menu = owned(new UMenu(u""));
	for(const std::string& text : errors)
		menu->addCommandItem(SkinString(text.c_str()).getUtf16(), 0);
	Point corner(0, getHeight());
	localToScreen(corner);
	menu->popup(corner);
	return true;
}

} // namespace Quillmark::AppUI::Controls
