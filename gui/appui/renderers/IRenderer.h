#pragma once
// The drawing objects of an AppUI product: each owns a rectangle in the product's coordinates
// and stands for one part of it (title, value, gadget, widget, symbol ...). The product drives
// the whole tree through this one set of operations: rectangles by part, attachment, an update
// pass (colours, layout, state) and drawing.

#include "base/Types.h"
#include "core/IReference.h"
#include "base/Rect.h"

namespace Quillmark::GTK {
class ViewDrawPort;
}

namespace Quillmark::AppUI {

class CreatorParams;
class IProduct;
class ISymbolAccessor;
class ITextAccessor;

namespace Colors {
class IAlgorithm;
}

namespace Renderers {

class IRenderer;
using RendererPtr = Core::ReferencePtr<IRenderer>;

// The renderers' part numbers.
enum Part : uint8
{
	kNoPart = 0,
	kRootPart = 1,
	kLayoutChosenPart = 2, // turned into another part by the product's layout
	kTitlePart = 3,
	kValuePart = 4,
	kGadgetPart = 5,
	kWidgetPart = 6,
	kHilitePart = 7,
	kSymbolPart = 8,
	kColorPresetPart = 9,
	kTextEntryPlaceholderPart = 10,
};

class IRenderer : public Core::IReference
{
public:
	struct Children
	{
		IRenderer* const* items;
		int32 count;
		IRenderer* const* begin() const { return items; }
		IRenderer* const* end() const { return items + count; }
	};

	// Null for a renderer without children.
	virtual const Children* getChildren() const = 0;
	// The product's pending-change bits that concern this renderer.
	virtual uint16 getUpdateMask() const = 0;
	virtual uint8 getPart() const = 0;
	virtual void addRenderer(const RendererPtr& child) = 0;
	virtual bool getRect(uint8 part, Rect& rect) const = 0;
	virtual void attached(IProduct* product) = 0;
	virtual void removed(IProduct* product) = 0;
	virtual void draw(GTK::ViewDrawPort& port) = 0;
	virtual void setup(IProduct* product, const CreatorParams& params) = 0;
	virtual ITextAccessor* getTextAccessor(uint8 part) = 0;
	virtual ISymbolAccessor* getSymbolAccessor(uint8 part) = 0;
	virtual void updateLayout(IProduct* product) = 0;
	virtual void updateColors(IProduct* product, Colors::IAlgorithm* algorithm) = 0;
	virtual void updateState(IProduct* product, Colors::IAlgorithm* algorithm) = 0;
	virtual bool setRect(uint8 part, const Rect& rect) = 0;

protected:
	~IRenderer() override = default;
};

// The OR of the update masks of the renderer and every renderer below it, depth first.
uint16 collectUpdateMask(const IRenderer& renderer);

} // namespace Renderers
} // namespace Quillmark::AppUI
