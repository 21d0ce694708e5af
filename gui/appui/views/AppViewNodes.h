#pragma once
// Skin nodes of the view types that bring layout settings of their own: limits, the direction in
// which the view may grow, the adaptive mark or a rectangle from unit sizes. They apply them when
// the parser attaches them to their parent, after their own attributes were read, so that the
// settings can depend on what the skin wrote and on the nodes around.

#include "gui/appui/core/AppCreatorRegistry.h"

namespace Quillmark::AppUI::Views {

// Shrinks to nothing and takes its limits from the views beside it.
class AdaptiveSpacerNode : public AppViewNode
{
public:
	SW_SKIN_NODE(AdaptiveSpacerNode, AppViewNode, kSkinView)
	void setParent(FTagNode* node) override;
};

// Any height down to 0; grows only sideways. The skin's minimum width stays.
class FixedHeightSpacerNode : public AppViewNode
{
public:
	SW_SKIN_NODE(FixedHeightSpacerNode, AppViewNode, kSkinView)
	void setParent(FTagNode* node) override;
};

// Any width down to 0; grows only downwards. The skin's minimum height stays.
class FixedWidthSpacerNode : public AppViewNode
{
public:
	SW_SKIN_NODE(FixedWidthSpacerNode, AppViewNode, kSkinView)
	void setParent(FTagNode* node) override;
};

// Without a size of its own a line 1 pixel wide that grows only downwards; with one, the skin's
// settings stay as written.
class VertiDividerNode : public AppViewNode
{
public:
	SW_SKIN_NODE(VertiDividerNode, AppViewNode, kSkinView)
	void setParent(FTagNode* node) override;
};

// Its pixel rectangle from its unit size and the enclosing "locale" elements; inside a
// "container" it grows sideways unless it is adaptive or says how it grows.
class ControllerViewNode : public AppViewNode
{
public:
	SW_SKIN_NODE(ControllerViewNode, AppViewNode, kSkinView)
	void setParent(FTagNode* node) override;
};

} // namespace Quillmark::AppUI::Views
