#pragma once
// A colour slot: a colour that knows the colour id it stands for and takes that id's colour
// from the application scene whenever the scene changes; and the same question asked once,
// of the application or from a view's place in the view tree.

#include "graphics/gtk/Color.h"
#include "gui/appui/colors/Scene.h"

namespace Quillmark::AppUI::Colors {

class AppColor : public GTK::Color, public IAppSceneDependent
{
public:
	// Gold until the application scene has a colour.
	explicit AppColor(uint16 colorId);
	AppColor(const AppColor& other) = default;
	AppColor& operator=(const AppColor& other) = default;
	~AppColor() override = default;

	uint16 getColorId() const { return colorId; }
	void onAppSceneChanged() override;

private:
	uint16 colorId;
};

// The id's colour in the application algorithm, packed 0xAARRGGBB.
uint32 getAppColor(uint16 colorId);
// The id's colour as the view sees it from its place: in the algorithm of the scene that
// applies to it, else the application's.
uint32 getViewColor(UView* view, uint16 colorId);

} // namespace Quillmark::AppUI::Colors
