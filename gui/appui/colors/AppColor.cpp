/*
 * Answers colour ids from the application algorithm or from the one that applies to a view. An
 * AppColor stores its answer and refreshes it in onAppSceneChanged, which its constructor also
 * calls.
 */
#include "gui/appui/colors/AppColor.h"

#include "gui/appui/colors/Algorithm.h"
#include "gui/appui/colors/AppScene.h"

namespace Quillmark::AppUI::Colors {

AppColor::AppColor(uint16 colorId) : GTK::Color(GTK::kGoldColor), colorId(colorId)
{
	onAppSceneChanged();
}

void AppColor::onAppSceneChanged()
{
	// A scene without a colour leaves the stored one untouched.
	IScene* scene = AppScene::instance();
	if(scene->getSceneColor() == 0)
		return;
	setARGB(scene->getAlgorithm()->getColor(colorId));
}

uint32 getAppColor(uint16 colorId)
{
	return AppScene::instance()->getAlgorithm()->getColor(colorId);
}

uint32 getViewColor(UView* view, uint16 colorId)
{
	if(IAlgorithm* algorithm = getViewAlgorithm(view))
		return algorithm->getColor(colorId);
	return getAppColor(colorId);
}

} // namespace Quillmark::AppUI::Colors
