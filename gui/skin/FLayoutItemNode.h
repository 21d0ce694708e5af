#pragma once
// Layout elements: nodes that keep every attribute of their element as text, by name, for the
// layout engine to read. The specific layouts and items seed "type" (and "pos") themselves.

#include "gui/skin/FTagNode.h"

#include <map>

namespace Quillmark {

class FLayoutItemNode : public FTagNode
{
public:
	FLayoutItemNode() = default;
	FLayoutItemNode(const FLayoutItemNode& other) = default;

	// Every attribute into the map (a later one of a name replaces the earlier); when only one
	// of "grow" and "shrink" is given the other takes its value; name and data last.
	bool readAttributes(const CmArray& attributes) override;
	// "name" and "data", then the map in ascending name order.
	bool writeAttributes(CmArray& attributes) const override;
	SW_SKIN_NODE(FLayoutItemNode, FTagNode, kSkinLayoutItem)

	// Null when the map has no entry of the name.
	const char8* getAttribute(const char8* attributeName) const;
	const std::map<std::string, std::string>& getAttributeMap() const { return entries; }

protected:
	std::map<std::string, std::string> entries;
};

// Layouts answer 0, 116 and their own kind, not "layout-item".
class FLayoutNode : public FLayoutItemNode
{
public:
	FTagNode* createInstance() const override { return new FLayoutNode; }
	FTagNode* createCopy() const override { return new FLayoutNode(*this); }
	SkinNodeKind getKind() const override { return kSkinLayout; }
	bool isKind(SkinNodeKind kind) const override { return kind == kSkinLayout || kind == kSkinUnknown; }
};

#define SW_SKIN_LAYOUT_NODE(ClassName, Kind, Type)                                                        \
	class ClassName : public FLayoutNode                                                                 \
	{                                                                                                    \
	public:                                                                                              \
		ClassName() { entries["type"] = Type; }                                                          \
		FTagNode* createInstance() const override { return new ClassName; }                              \
		FTagNode* createCopy() const override { return new ClassName(*this); }                           \
		SkinNodeKind getKind() const override { return Kind; }                                           \
		bool isKind(SkinNodeKind kind) const override { return kind == (Kind) || FLayoutNode::isKind(kind); } \
	};

SW_SKIN_LAYOUT_NODE(FBorderLayoutNode, 117, "border-layout")
SW_SKIN_LAYOUT_NODE(FBoxLayoutNode, 118, "box-layout")
SW_SKIN_LAYOUT_NODE(FCardLayoutNode, 119, "card-layout")
SW_SKIN_LAYOUT_NODE(FGridLayoutNode, 120, "grid-layout")
SW_SKIN_LAYOUT_NODE(FFlowLayoutNode, 121, "flow-layout")
SW_SKIN_LAYOUT_NODE(FWordWrapLayoutNode, 122, "word-wrap-layout")
#undef SW_SKIN_LAYOUT_NODE

#define SW_SKIN_ITEM_NODE(ClassName, BaseClass, Kind, Type)                                               \
	class ClassName : public BaseClass                                                                   \
	{                                                                                                    \
	public:                                                                                              \
		ClassName() { entries["type"] = Type; }                                                          \
		SW_SKIN_NODE(ClassName, BaseClass, Kind)                                                         \
	};

SW_SKIN_ITEM_NODE(FFlowItemNode, FLayoutItemNode, 123, "flow-item")
SW_SKIN_ITEM_NODE(FGridItemNode, FLayoutItemNode, 125, "grid-item")
SW_SKIN_ITEM_NODE(FBorderItemNode, FLayoutItemNode, 126, "border-item")
#undef SW_SKIN_ITEM_NODE

#define SW_SKIN_BORDER_NODE(ClassName, Kind, Position)                                                    \
	class ClassName : public FBorderItemNode                                                             \
	{                                                                                                    \
	public:                                                                                              \
		ClassName() { entries["pos"] = Position; }                                                       \
		SW_SKIN_NODE(ClassName, FBorderItemNode, Kind)                                                   \
	};

SW_SKIN_BORDER_NODE(FCenterBorderItemNode, 127, "center")
SW_SKIN_BORDER_NODE(FNorthBorderItemNode, 128, "north")
SW_SKIN_BORDER_NODE(FEastBorderItemNode, 129, "east")
SW_SKIN_BORDER_NODE(FSouthBorderItemNode, 130, "south")
SW_SKIN_BORDER_NODE(FWestBorderItemNode, 131, "west")
#undef SW_SKIN_BORDER_NODE

} // namespace Quillmark
