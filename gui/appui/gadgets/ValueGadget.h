#pragma once
// The box behind a control's value text, with the value unit range that bounds the width the
// text may take; the display and banner boxes with colours of their own; and the dial's circle.

#include "gui/appui/gadgets/GadgetBase.h"

#include <string_view>

namespace Quillmark::AppUI::Gadgets {

class ValueGadget : public ShapeGadgetBase
{
public:
	uint16 getUpdateMask() const override { return 0x0B75; }
	// The locale's unit range, then the element's "value-unit-range"; then the rounding and
	// the children.
	void setup(IProduct* product, const CreatorParams& params) override;
	void updateColors(IProduct* product, Colors::IAlgorithm* algorithm) override;
	// With dirty bit 0x40 or 0x100 the outline is rebuilt whatever the cache says.
	void updateState(IProduct* product, Colors::IAlgorithm* algorithm) override;

	// In units; 0.0 (and a bound that is not finite) leaves that end as it is.
	void setValueUnitRange(double minimum, double maximum);
	bool hasValueUnitRange() const;
	// Pixels: within the unit range when there is one, else rounded up to a multiple of 12.
	int32 getValueWidth(int32 wanted) const;

	// "minimum,maximum" in the C locale; false unless both parts are numbers.
	static bool parseValueUnitRange(std::string_view text, double& minimum, double& maximum);

protected:
	~ValueGadget() override = default;

	double minimumWidth = 2147483647.0;
	double maximumWidth = -2147483648.0;
};

// Colours 168 and 171 while the value is enabled, else 169 and 172.
class DisplayValueGadget : public ValueGadget
{
public:
	void updateColors(IProduct* product, Colors::IAlgorithm* algorithm) override;

protected:
	~DisplayValueGadget() override = default;
};

// Colours 179 and 180; its children contrast with colour 0, as it sets no content colour.
class TextBannerGadget : public ValueGadget
{
public:
	void updateColors(IProduct* product, Colors::IAlgorithm* algorithm) override;

protected:
	~TextBannerGadget() override = default;
};

// A stroked and filled circle in the gadget rectangle; draws no children.
class ValueDialGadget : public GadgetBase
{
public:
	uint16 getUpdateMask() const override { return 0x1B75; }
	void draw(GTK::ViewDrawPort& port) override;
	void updateLayout(IProduct* product) override;
	void updateColors(IProduct* product, Colors::IAlgorithm* algorithm) override;

	const ShapeStyle& getShapeStyle() const { return style; }

protected:
	~ValueDialGadget() override = default;

	ShapeStyle style;
	Rect dialRect;
};

} // namespace Quillmark::AppUI::Gadgets
