#pragma once
// The placing of a product's parts: a layout turns the control's size and the measurements of
// its texts, symbol and widget into one rectangle per part, which it hands to the product's
// renderers. The product runs it whenever a dirty bit of the layout's mask was set.

#include "base/Point.h"
#include "base/Types.h"
#include "core/IReference.h"

namespace Quillmark::AppUI {

class CreatorParams;
class IProduct;

namespace Layouts {

class ILayout : public Core::IReference
{
public:
	// Computes every part rectangle for the current size and gives them to the product.
	virtual void layout() = 0;
	// The part that stands for the whole control (the renderer part numbers).
	virtual uint8 getPrimaryPart() = 0;
	// The product's dirty bits after which `layout` must run again.
	virtual uint16 getDirtyMask() = 0;
	// True and the natural size in whole pixels when the layout can size the control to its
	// content; false leaves the size untouched.
	virtual bool getWishSize(Point& size) = 0;
	// The product it works for; not held.
	virtual void attach(IProduct* product) = 0;
	virtual void setup(const CreatorParams& params) = 0;

protected:
	~ILayout() override = default;
};

} // namespace Layouts
} // namespace Quillmark::AppUI
