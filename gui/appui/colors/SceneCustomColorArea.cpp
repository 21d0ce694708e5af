/*
 * Holds one colour twice: opaque for painting, unchanged for the scene's algorithm.
 */
#include "gui/appui/colors/SceneCustomColorArea.h"

namespace Quillmark::AppUI::Colors {

SceneCustomColorArea::SceneCustomColorArea(const Rect& frame, uint32 color)
: SceneColorView(frame), color(color | 0xFF000000u), algorithm(std::make_unique<CustomAlgorithm>())
{
	// The parameter hides the member: 0x80102030 goes in unchanged, the member holds 0xFF102030.
	algorithm->setSceneColor(color);
}

SceneCustomColorArea::~SceneCustomColorArea() = default;

void SceneCustomColorArea::drawBackground(const Rect&)
{
	if(color.alpha > 255)
		fill(color);
}

} // namespace Quillmark::AppUI::Colors
