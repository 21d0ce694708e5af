/*
 * Translates between the layout engine's typed handles and skin nodes. The engine first resolves a
 * view node to its layout element, then reads texts from that element and visits its items,
 * getting a new handle for each. Sizes, spacings and fixed dimensions come from the view node
 * instead, and go into a record that the engine supplies.
 */
#include "gui/skin/FLayoutNodeGateway.h"

#include "core/SerializerTable.h"
#include "gui/skin/FLayoutItemNode.h"
#include "gui/skin/FViewNode.h"
#include "ui/layout/TypeRegistry.h"

namespace Quillmark {

namespace LayoutNodeGatewayDetail {

constexpr double kUnboundedMaximum = 2147483647.0;

FViewNode* viewNodeOf(const UI::TypedHandle& handle)
{
	return static_cast<FViewNode*>(handle.as(UI::Layout::kViewNodeType));
}

FLayoutItemNode* layoutNodeOf(const UI::TypedHandle& handle)
{
	return static_cast<FLayoutItemNode*>(handle.as(UI::Layout::kLayoutNodeType));
}

UI::TypedHandle layoutHandle(FTagNode* node)
{
	// The static_cast checks nothing, so callers test isKind first. The pointer goes in as
	// FLayoutItemNode because layoutNodeOf casts it back to exactly that type.
	return {UI::Layout::kLayoutNodeType, static_cast<FLayoutItemNode*>(node)};
}

// One axis, in the order that decides which limit wins when they disagree.
void normalize(double& size, double& minimum, double& maximum)
{
	// The maximum wins over the minimum, and both win over the size. Size 300 with limits 50 and
	// 200 becomes 200; a minimum of 300 with a maximum of 200 is itself lowered to 200.
	if(size <= -1)
		size = 0;
	if(minimum < 0)
		minimum = 0;
	// Zero or less means no maximum was given. Size 0, minimum 20 and maximum 0 thus end as size
	// 20, minimum 20 and the unbounded maximum.
	if(maximum <= 0)
	{
		maximum = kUnboundedMaximum;
		if(minimum > maximum)
			minimum = maximum;
	}
	else if(minimum > maximum)
		minimum = maximum;
	if(size == 0)
		size = minimum;
	if(size > maximum)
		size = maximum;
	if(size < minimum)
		size = minimum;
}

} // namespace LayoutNodeGatewayDetail

UI::TypedHandle FLayoutNodeGateway::resolveLayoutNode(const UI::TypedHandle& viewNode)
{
	if(FViewNode* node = LayoutNodeGatewayDetail::viewNodeOf(viewNode))
		for(FTagNode* child : node->getChildren())
			if(child && child->isKind(kSkinLayout))
				return LayoutNodeGatewayDetail::layoutHandle(child);
	return {UI::Layout::kLayoutNodeType, nullptr};
}

bool FLayoutNodeGateway::getAttribute(const UI::TypedHandle& layoutNode, Core::StringView name, Core::String& text)
{
	FLayoutItemNode* node = LayoutNodeGatewayDetail::layoutNodeOf(layoutNode);
	// On either failure the caller's text keeps what it held.
	if(!node)
		return false;
	// Looked up with the whole name: a name with an inner zero byte names no entry.
	const auto& entries = node->getAttributeMap();
	auto found = entries.find(name.toString());
	if(found == entries.end())
		return false;
	text.assign(found->second);
	return true;
}

uint32 FLayoutNodeGateway::visitChildren(const UI::TypedHandle& layoutNode, UI::Layout::INodeVisitor& visitor)
{
	FLayoutItemNode* node = LayoutNodeGatewayDetail::layoutNodeOf(layoutNode);
	if(!node)
		return 0;
	uint32 index = 0;
	// A layout placed directly among the items is passed over, since layout nodes do not answer to
	// the item kind.
	for(FTagNode* child : node->getChildren())
		if(child && child->isKind(kSkinLayoutItem))
			visitor.visit(LayoutNodeGatewayDetail::layoutHandle(child), index++);
	// Can exceed the number of visits: an item, a view and another item are visited as 0 and 1,
	// but the answer is 3.
	return uint32(node->getChildren().size());
}

void FLayoutNodeGateway::readItemAttributes(const UI::TypedHandle& viewNode, UI::Layout::ItemAttributes& attributes)
{
	FViewNode* node = LayoutNodeGatewayDetail::viewNodeOf(viewNode);
	UI::SizeLimits& limits = attributes.limits;
	if(node)
	{
		// A limit the element gave only in part counts as not given.
		int32 minSize[2] = {0, 0};
		int32 maxSize[2] = {0, 0};
		bool hasMinimum = node->getMinSize(minSize);
		bool hasMaximum = node->getMaxSize(maxSize);
		if(!hasMinimum)
			minSize[0] = minSize[1] = 0;
		if(!hasMaximum)
			maxSize[0] = maxSize[1] = 0;
		Rect rect = node->getRect();
		// When the node gives neither limit nor a positive width or height, the record keeps the
		// limits and the absent flag it came with.
		if(hasMinimum || hasMaximum || rect.getWidth() > 0 || rect.getHeight() > 0)
		{
			attributes.limitsAbsent = 0;
			limits.size = {double(rect.getWidth()), double(rect.getHeight())};
			limits.minSize = {double(minSize[0]), double(minSize[1])};
			limits.maxSize = {double(maxSize[0]), double(maxSize[1])};
		}
	}
	// Stands before the null check, so that a handle without a view node still leaves with ordered
	// limits.
	LayoutNodeGatewayDetail::normalize(limits.size.height, limits.minSize.height, limits.maxSize.height);
	LayoutNodeGatewayDetail::normalize(limits.size.width, limits.minSize.width, limits.maxSize.width);
	if(!node)
		return;

	int32 pad[4] = {0, 0, 0, 0};
	if(node->getPad(pad))
	{
		attributes.spacingsAbsent = 0;
		attributes.spacings = {{double(pad[0]), double(pad[1])}, {double(pad[2]), double(pad[3])}};
	}
	if(const char8* resizable = node->getResizable())
	{
		attributes.fixedDimensionsAbsent = 0;
		// The engine's type registry installs the texts of its enumerations.
		UI::Layout::TypeRegistry::instance();
		if(Core::TextIO* reader = Core::SerializerTable::instance().textIO("UI::DimensionType"))
			reader->read(&attributes.fixedDimensions, Core::StringView(resizable));
	}
}

} // namespace Quillmark
