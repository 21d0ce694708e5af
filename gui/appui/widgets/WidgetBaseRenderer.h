#pragma once
// The drawn part of a control that shows its value or its kind: a renderer of the widget part
// that tells the layout the size it wants, takes the product's state and two colours of the
// scene at each colour update and draws a glyph in its rectangle.

#include "gui/appui/renderers/IWidgetAccessor.h"
#include "gui/appui/renderers/RendererBase.h"

namespace Quillmark::AppUI::Widgets {

class WidgetBaseRenderer : public Renderers::RendererBase, public IWidgetAccessor
{
public:
	uint8 getPart() const override { return Renderers::kWidgetPart; }
	// Hands the product this widget as its widget accessor.
	void setup(IProduct* product, const CreatorParams& params) override;
	// The state, then colour ids 44/45 and 42/43 by the enabled bit.
	void updateColors(IProduct* product, Colors::IAlgorithm* algorithm) override;

	uint32 getPrimaryColor() const { return primaryColor; }
	uint32 getSecondaryColor() const { return secondaryColor; }
	uint32 getWidgetState() const { return state; }

protected:
	~WidgetBaseRenderer() override = default;
	// Stores the state and the colours of the ids chosen by the enabled bit.
	void takeColors(IProduct* product, Colors::IAlgorithm* algorithm, uint16 enabledPrimary, uint16 disabledPrimary,
	                uint16 enabledSecondary, uint16 disabledSecondary);
	bool isEnabled() const;

	uint32 primaryColor = 0;
	uint32 secondaryColor = 0;
	uint32 state = 0;
};

// The check boxes, radio buttons and toggles: colour ids 49/50 and 47/48 and a glyph rectangle
// inset by a sixth of the widget's height.
class ChoiceBaseRenderer : public WidgetBaseRenderer
{
public:
	void updateColors(IProduct* product, Colors::IAlgorithm* algorithm) override;
	void updateLayout(IProduct* product) override;

	const Rect& getGlyphRect() const { return glyphRect; }

protected:
	~ChoiceBaseRenderer() override = default;

	Rect glyphRect;
};

} // namespace Quillmark::AppUI::Widgets
