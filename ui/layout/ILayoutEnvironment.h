#pragma once
// What the layout manager and builder reach of the toolkit: the node gateway reads skin nodes,
// the view gateway changes views. Both work on typed handles, so that the layout engine knows
// neither skin nodes nor views.

#include "ui/layout/LayoutBase.h"
#include "ui/layout/TypedHandle.h"

namespace Quillmark::UI::Layout {

// The type names of the handles the manager receives and passes.
constexpr const char8* kViewNodeType = "FViewNode";
constexpr const char8* kLayoutNodeType = "FLayoutItemNode";
constexpr const char8* kViewType = "UView";

// What a view node says of a view's size: filled by the node gateway, applied by the manager.
struct ItemAttributes
{
	SizeLimits limits;
	Spacings spacings;
	DimensionType fixedDimensions = kDimensionBoth;
	// Set while the node lacks that part.
	uint8 limitsAbsent = 1;
	uint8 spacingsAbsent = 1;
	uint8 fixedDimensionsAbsent = 1;
};

// Called for each item element below a layout element.
class INodeVisitor
{
public:
	virtual void visit(const TypedHandle& child, uint32 index) = 0;
	virtual ~INodeVisitor() = default;
};

class INodeGateway
{
public:
	// The view node's layout element as a layout node; a null object when it has none.
	virtual TypedHandle resolveLayoutNode(const TypedHandle& viewNode) = 0;
	// The attribute's text; false when the node lacks it.
	virtual bool getAttribute(const TypedHandle& layoutNode, Core::StringView name, Core::String& text) = 0;
	// Visits the item elements in document order, counting from 0; answers the number of
	// child nodes.
	virtual uint32 visitChildren(const TypedHandle& layoutNode, INodeVisitor& visitor) = 0;
	// Fills what the view node gives and clears the absence flag of each part found.
	virtual void readItemAttributes(const TypedHandle& viewNode, ItemAttributes& attributes) = 0;
	virtual ~INodeGateway() = default;
};

class IViewGateway
{
public:
	// The first child view whose name equals the text byte for byte; a null object when none.
	virtual TypedHandle findChildView(const TypedHandle& view, Core::StringView name) = 0;
	// The view takes the reference: its place in its parent's layout.
	virtual bool setMapping(const TypedHandle& view, MappingRef mapping) = 0;
	// The view takes the reference and is laid out again.
	virtual bool setLayout(const TypedHandle& view, LayoutRef layout) = 0;
	virtual bool setSpacings(const TypedHandle& view, const Spacings& spacings, bool relayout) = 0;
	// False while all four spacing values are 0.
	virtual bool hasSpacings(const TypedHandle& view) = 0;
	// The view's layout limits; the view is laid out again.
	virtual bool setSizeLimits(const TypedHandle& view, const SizeLimits& limits) = 0;
	virtual bool setFixedDimensions(const TypedHandle& view, DimensionType dimensions) = 0;
	virtual PresetDefaults getPresetDefaults(LayoutPreset preset) = 0;
	virtual ~IViewGateway() = default;
};

class IEnvironment
{
public:
	static constexpr const char8* interfaceName = "UI::Layout::IEnvironment";

	virtual ~IEnvironment() = default;
	virtual INodeGateway* getNodeGateway() = 0;
	virtual IViewGateway* getViewGateway() = 0;
};

// The environment of the process's current provider; null while none is installed.
IEnvironment* getEnvironment();

} // namespace Quillmark::UI::Layout
