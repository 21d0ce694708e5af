#pragma once
// The slider strip of a colour picker or colour control: the gradient of one colour component,
// framed, with a round handle in the current colour. The gradient and the colour come from the
// adaptor that the controller's component provider makes for the "custom-draw" name.

#include "gui/appui/colors/ColorComponentControlAdaptor.h"
#include "gui/appui/widgets/SliderStripWidgets.h"

namespace Quillmark::AppUI::Widgets {

class ColorComponentWidget : public SlimSliderStripHorizWidget
{
public:
	ColorComponentWidget() : SlimSliderStripHorizWidget(kExtentNone) {}
	void setup(IProduct* product, const CreatorParams& params) override;
	void updateState(IProduct* product, Colors::IAlgorithm* algorithm) override;
	void draw(GTK::ViewDrawPort& port) override;

	Colors::ColorComponentControlAdaptor* getAdaptor() const { return adaptor.get(); }
	const Rect& getGradientRect() const { return gradientRect; }
	const Rect& getHandleGlyphRect() const { return handleGlyphRect; }
	uint32 getHandleColor() const { return handleColor; }
	uint32 getOuterBorderColor() const { return outerBorderColor; }

protected:
	~ColorComponentWidget() override;

	Core::ReferencePtr<Colors::ColorComponentControlAdaptor> adaptor;
	uint32 handleColor = 0;
	uint32 outerBorderColor = 0;
	uint32 innerBorderColor = 0;
	uint32 secondBorderColor = 0;
	Rect gradientRect;
	Rect handleGlyphRect;
};

} // namespace Quillmark::AppUI::Widgets
