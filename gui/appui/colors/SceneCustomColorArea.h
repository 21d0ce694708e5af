#pragma once
// An area in a fixed colour ("scene-custom-color-area"), always opaque, whatever the scenes
// around it do; its scene part derives from that colour.

#include "gui/appui/colors/Algorithm.h"
#include "gui/appui/colors/SceneColorView.h"

#include <memory>

namespace Quillmark::AppUI::Colors {

class SceneCustomColorArea final : public SceneColorView
{
public:
	SW_OBJECT_CLASS(SceneCustomColorArea, UView)

	// The colour is painted with alpha 0xFF; the algorithm takes it as given.
	SceneCustomColorArea(const Rect& frame, uint32 color);
	~SceneCustomColorArea() override;

	void drawBackground(const Rect& updateRect) override;
	void sceneChanged(uint32) override {}
	IAlgorithm* getAlgorithm() override { return algorithm.get(); }

	const GTK::Color& getColor() const { return color; }

private:
	GTK::Color color;
	std::unique_ptr<CustomAlgorithm> algorithm;
};

} // namespace Quillmark::AppUI::Colors
