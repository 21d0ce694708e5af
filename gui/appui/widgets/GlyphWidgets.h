#pragma once
// The widgets that draw one glyph of the control's kind: option-menu arrows, steppers, bullets,
// triangles, the remove cross, the colour menu, the navigation tab and the choice glyphs (radio
// button, check and cross boxes, the partial check box and the toggle).

#include "gui/appui/glyphs/Glyphs.h"
#include "gui/appui/widgets/WidgetBaseRenderer.h"

#include "core/IReference.h"

#include <functional>

namespace Quillmark {
namespace GTK {
class IDevice;
namespace ComplexShape {
class ShapePoints;
}
} // namespace GTK

namespace AppUI::Widgets {

using GlyphDrawer = std::function<void(GTK::IDevice&, const Rect&, uint32, uint32, uint32)>;

// A widget that draws a fixed glyph into its widget rectangle.
class GlyphWidget : public WidgetBaseRenderer
{
public:
	GlyphWidget(uint16 mask, Glyphs::GlyphFunction glyph) : mask(mask), glyph(glyph) {}
	uint16 getUpdateMask() const override { return mask; }
	void draw(GTK::ViewDrawPort& port) override;

protected:
	~GlyphWidget() override = default;

	uint16 mask;
	Glyphs::GlyphFunction glyph;
};

class OptionMenuWidget : public GlyphWidget
{
public:
	OptionMenuWidget() : GlyphWidget(0xA15, Glyphs::drawOptionMenuGlyph) {}
};

class ValueUpDownWidget : public GlyphWidget
{
public:
	ValueUpDownWidget() : GlyphWidget(0xA05, Glyphs::drawValueUpDownGlyph) {}
};

class CommandBulletWidget : public GlyphWidget
{
public:
	CommandBulletWidget() : GlyphWidget(0xA05, Glyphs::drawCommandBulletGlyph) {}
};

class ExpandTriangleWidget : public GlyphWidget
{
public:
	ExpandTriangleWidget() : GlyphWidget(0xA05, Glyphs::drawExpandTriangleGlyphLeft) {}
};

class InfoTriangleWidget : public GlyphWidget
{
public:
	InfoTriangleWidget() : GlyphWidget(0xA05, Glyphs::drawInfoTriangleGlyph) {}
};

// Nothing shows while disabled: both colours are fully transparent.
class ColorMenuWidget : public GlyphWidget
{
public:
	ColorMenuWidget() : GlyphWidget(0xA05, Glyphs::drawOptionMenuGlyph) {}
	void updateColors(IProduct* product, Colors::IAlgorithm* algorithm) override;
};

// The option-menu arrow, or the stepper while the behaviour steps the value; its ends are
// marked in reverse (the at-minimum and at-maximum bits exchanged).
class OptionMenuValueUpDownWidget : public WidgetBaseRenderer
{
public:
	OptionMenuValueUpDownWidget() : drawer(Glyphs::drawOptionMenuGlyph) {}
	uint16 getUpdateMask() const override { return 0xA15; }
	void updateColors(IProduct* product, Colors::IAlgorithm* algorithm) override;
	void draw(GTK::ViewDrawPort& port) override;

	GlyphDrawer drawer;
};

// The cross, over a background while the behaviour reports the pointer on it.
class RemoveWidget : public WidgetBaseRenderer
{
public:
	RemoveWidget();
	uint16 getUpdateMask() const override { return 0x1A15; }
	void updateColors(IProduct* product, Colors::IAlgorithm* algorithm) override;
	void draw(GTK::ViewDrawPort& port) override;

	bool showsBackground() const { return showBackground; }
	uint32 getBackgroundColor() const { return backgroundColor; }
	const GTK::ComplexShape::ShapePoints* getBackgroundShape() const { return backgroundShape.get(); }

protected:
	~RemoveWidget() override;

	Core::ReferencePtr<GTK::ComplexShape::ShapePoints> backgroundShape;
	bool showBackground = false;
	uint32 backgroundColor = 0;
};

// The tab's mark in one colour: the selected tab's (id 2, or 132 without state 0x2) or 133.
class NavTabWidgetBase : public WidgetBaseRenderer
{
public:
	uint16 getUpdateMask() const override { return 0xA05; }
	int32 getWidgetWidth() override { return 4; }
	int32 getWidgetHeight() override { return 4; }
	void updateColors(IProduct* product, Colors::IAlgorithm* algorithm) override;
	void updateLayout(IProduct* product) override;

protected:
	~NavTabWidgetBase() override = default;

	Rect glyphRect;
};

class NavTabTopWidget : public NavTabWidgetBase
{
public:
	void draw(GTK::ViewDrawPort& port) override;
};

// A choice glyph in the glyph rectangle.
class ChoiceGlyphWidget : public ChoiceBaseRenderer
{
public:
	explicit ChoiceGlyphWidget(Glyphs::GlyphFunction glyph) : glyph(glyph) {}
	uint16 getUpdateMask() const override { return 0xA15; }
	void draw(GTK::ViewDrawPort& port) override;

protected:
	~ChoiceGlyphWidget() override = default;
	virtual Glyphs::GlyphFunction chooseGlyph() const { return glyph; }
	virtual const Rect& chooseRect() const { return glyphRect; }

	Glyphs::GlyphFunction glyph;
};

class RadioButtonWidget : public ChoiceGlyphWidget
{
public:
	RadioButtonWidget() : ChoiceGlyphWidget(Glyphs::drawRadioButtonGlyph) {}
};

class CheckBoxWidget : public ChoiceGlyphWidget
{
public:
	CheckBoxWidget() : ChoiceGlyphWidget(Glyphs::drawCheckBoxGlyph) {}
};

class CrossBoxWidget : public ChoiceGlyphWidget
{
public:
	CrossBoxWidget() : ChoiceGlyphWidget(Glyphs::drawCrossBoxGlyph) {}
};

// The full check box only at the maximum, the partial one at any other value.
class CheckBoxPartialWidget : public ChoiceGlyphWidget
{
public:
	CheckBoxPartialWidget() : ChoiceGlyphWidget(Glyphs::drawCheckBoxPartialGlyph) {}

protected:
	Glyphs::GlyphFunction chooseGlyph() const override;
};

// Draws into the whole widget rectangle; its glyph rectangle is computed all the same.
class ToggleWidget : public ChoiceGlyphWidget
{
public:
	ToggleWidget() : ChoiceGlyphWidget(Glyphs::drawToggleGlyph) {}
	int32 getWidgetWidth() override { return 37; }

protected:
	const Rect& chooseRect() const override { return getOwnRect(); }
};

} // namespace AppUI::Widgets
} // namespace Quillmark
