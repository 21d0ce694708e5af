#pragma once
// The faces of accordion controls: the header, which a value of its creator may tint with a
// colour, and the switch inside a header. Both draw in the accordion colours and take a skin
// colour list as switches do.

#include "gui/appui/gadgets/GadgetBase.h"
#include "gui/appui/symbols/StateColors.h"

namespace Quillmark {
namespace Binding {
class Value;
}
} // namespace Quillmark

namespace Quillmark::AppUI::Gadgets {

struct GadgetColorSet;

// The header's look for a base colour c (0 for none): the face is c or the normal fill; pressed
// and hovered faces mix towards the scene colour; a tinted outline mixes 33 % tint into c. The
// on state does not show.
ShapeStyle makeAccordionHeaderStyle(IProduct& product, const GadgetColorSet& set, uint32 baseColor);

class AccordionHeaderGadget : public ShapeGadgetBase
{
public:
	// Takes a reference to the colour value, which may be null.
	explicit AccordionHeaderGadget(Binding::Value* colorValue = nullptr);

	uint16 getUpdateMask() const override { return 0x0BD1; }
	// The "gadget-color" list, not tied to the value; the rounding it was made with stays.
	void setup(IProduct* product, const CreatorParams& params) override;
	// A header with a colour value is a pixel narrower on the left and on the right.
	void updateLayout(IProduct* product) override;
	void updateColors(IProduct* product, Colors::IAlgorithm* algorithm) override;

	Binding::Value* getColorValue() const { return colorValue; }

protected:
	~AccordionHeaderGadget() override;

	Binding::Value* colorValue = nullptr; // one reference
	StateColors stateColors;
};

// Its "symbol-color" list makes it look the same on and off, with colour 86 under the mouse;
// its outline is colour 88 in every state.
class AccordionSwitchGadget : public ShapeGadgetBase
{
public:
	uint16 getUpdateMask() const override { return 0x0A55; }
	void setup(IProduct* product, const CreatorParams& params) override;
	// The outline with the switch's notch for a control with an aux command.
	void updateLayout(IProduct* product) override;
	void updateColors(IProduct* product, Colors::IAlgorithm* algorithm) override;

protected:
	~AccordionSwitchGadget() override = default;

	StateColors stateColors;
};

} // namespace Quillmark::AppUI::Gadgets
