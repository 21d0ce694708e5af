#pragma once
// What the GTK tests of the custom-settings views share: a skin controller that paints each item
// it knows in its own colour.

#include "graphics/gtk/PortDevice.h"
#include "gui/skin/IController.h"
#include "gui/skin/FViewNode.h"
#include "gui/view/UView.h"

#include <map>
#include <string>

namespace Quillmark::Gtk3CustomSettingsTesting {

class FilledView : public UView
{
public:
	FilledView(const Rect& frame, uint32 argb) : UView(frame, nullptr), fill(argb) {}
	int32 draw(const Rect& updateRect) override
	{
		GTK::PortDevice port(this);
		port.setBrush(GTK::Brush(GTK::Color(fill)));
		port.fillRect(getClientBounds());
		return UView::draw(updateRect);
	}

private:
	uint32 fill;
};

// Makes a painted view for each item name it knows.
class Owner : public FController
{
public:
	UView* createView(FViewNode* node, UIDescription*) override
	{
		auto found = colors.find(node->getName());
		if(found == colors.end())
			return nullptr;
		return new FilledView(Rect(0, 0, 60, 24), found->second);
	}
	std::map<std::string, uint32> colors{{"red", 0xFFC03030}, {"green", 0xFF30A040}, {"blue", 0xFF3050C0}};
};

} // namespace Quillmark::Gtk3CustomSettingsTesting
