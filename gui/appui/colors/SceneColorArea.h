#pragma once
// An area in the colour of the scene around it ("scene-color-area"), repainted when that
// scene's colour changes.

#include "gui/appui/colors/SceneColorView.h"

namespace Quillmark::AppUI::Colors {

class SceneColorArea final : public SceneColorView
{
public:
	SW_OBJECT_CLASS(SceneColorArea, UView)

	explicit SceneColorArea(const Rect& frame) : SceneColorView(frame) {}

	// The application scene's colour first, then that of the scene it joins.
	bool attached(UView* parent) override;
	void drawBackground(const Rect& updateRect) override;
	void sceneChanged(uint32 sceneColor) override;

	uint32 getColor() const { return color; }

private:
	uint32 color = 0;
};

} // namespace Quillmark::AppUI::Colors
