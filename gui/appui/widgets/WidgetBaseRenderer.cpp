#include "gui/appui/widgets/WidgetBaseRenderer.h"

#include "gui/appui/colors/Algorithm.h"
#include "gui/appui/core/IProduct.h"

namespace Quillmark::AppUI::Widgets {

void WidgetBaseRenderer::setup(IProduct* product, const CreatorParams&)
{
	if(product)
		product->setWidgetAccessor(this);
}

void WidgetBaseRenderer::updateColors(IProduct* product, Colors::IAlgorithm* algorithm)
{
	takeColors(product, algorithm, 44, 45, 42, 43);
}

void WidgetBaseRenderer::takeColors(IProduct* product, Colors::IAlgorithm* algorithm, uint16 enabledPrimary,
                                    uint16 disabledPrimary, uint16 enabledSecondary, uint16 disabledSecondary)
{
	state = product ? product->getState() : 0;
	if(!algorithm)
		return;
	const bool enabled = isEnabled();
	primaryColor = algorithm->getColorById(enabled ? enabledPrimary : disabledPrimary);
	secondaryColor = algorithm->getColorById(enabled ? enabledSecondary : disabledSecondary);
}

bool WidgetBaseRenderer::isEnabled() const { return (state & kStateEnabled) != 0; }

void ChoiceBaseRenderer::updateColors(IProduct* product, Colors::IAlgorithm* algorithm)
{
	takeColors(product, algorithm, 49, 50, 47, 48);
}

void ChoiceBaseRenderer::updateLayout(IProduct* product)
{
	Rect widget;
	if(product)
		product->getPartRect(Renderers::kWidgetPart, widget);
	glyphRect = widget;
	// Heights below 6 give no inset; a negative height would turn the glyph inside out.
	const int32 inset = widget.getHeight() > 0 ? widget.getHeight() / 6 : 0;
	glyphRect.inset(inset);
}

} // namespace Quillmark::AppUI::Widgets
