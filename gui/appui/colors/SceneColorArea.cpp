/*
 * Fills with one stored colour: attached seeds it before the base class joins the scene, so a
 * colour delivered on joining is not overwritten.
 */
#include "gui/appui/colors/SceneColorArea.h"

#include "gui/appui/colors/AppScene.h"

namespace Quillmark::AppUI::Colors {

bool SceneColorArea::attached(UView* parent)
{
	color = AppScene::instance()->getSceneColor();
	return SceneColorView::attached(parent);
}

void SceneColorArea::drawBackground(const Rect&)
{
	fill(GTK::Color(color));
}

void SceneColorArea::sceneChanged(uint32 sceneColor)
{
	color = sceneColor;
	updateActors();
	invalid();
}

} // namespace Quillmark::AppUI::Colors
