#pragma once
// What every builder of the newer control layer shares: the creator parameters it builds from
// and the product under construction, which it fills while the product's building state holds
// back every update, and the node's size in units.

#include "base/Types.h"

namespace Quillmark {

class UView;

namespace AppUI {

class CreatorParams;
class IProduct;

namespace Controls::Behaviors {
class IBehavior;
}
namespace Layouts {
class ILayout;
}
namespace Renderers {
class IRenderer;
}

// Width and height in units; (-1, -1) for a node with no size at all.
struct UnitSize
{
	double width = -1.0;
	double height = -1.0;
};

// The node's pixel rectangle in quarter units, rounded up only from three quarters of a quarter
// (24 px are 1.0, 23 px 0.75); for an empty rectangle the node's unit size, else the locale's.
UnitSize unitSizeOf(const CreatorParams& params);
// Width ÷ height in IEEE arithmetic: a height of 0 gives infinity or NaN.
float aspectRatioOf(const UnitSize& size);
// 100 ÷ (height + extra) truncated; 100 below one unit.
uint8 percentPerUnitOf(double unitHeight, int8 extra);

class BuilderBase
{
public:
	explicit BuilderBase(const CreatorParams& params) : params(params) {}
	// Ends the building phase: the product's state bit 0x1 is cleared, so it updates from now on.
	virtual ~BuilderBase();
	BuilderBase(const BuilderBase&) = delete;
	BuilderBase& operator=(const BuilderBase&) = delete;

	// Each derived builder completes its product here and runs it from its own destructor.
	virtual void finish() = 0;

	// The view's product becomes the product under construction with its defaults made; the
	// builder keeps no reference.
	void attach(UView* view);
	// Passed on when there is a product and the object is not null.
	void setBehavior(Controls::Behaviors::IBehavior* behavior);
	void setLayout(Layouts::ILayout* layout);
	void addRenderer(Renderers::IRenderer* renderer);
	// Passed on when there is a product.
	void setState(uint32 mask, bool on);
	void setClearedState(uint32 mask, bool on);

	IProduct* getProduct() const { return product; }
	const CreatorParams& getParams() const { return params; }

	UnitSize getUnitSize() const { return unitSizeOf(params); }
	float getAspectRatio() const { return aspectRatioOf(getUnitSize()); }
	uint8 percentPerUnit(int8 extra) const { return percentPerUnitOf(getUnitSize().height, extra); }

protected:
	const CreatorParams& params;
	IProduct* product = nullptr;
};

} // namespace AppUI
} // namespace Quillmark
