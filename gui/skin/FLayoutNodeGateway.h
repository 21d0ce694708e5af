#pragma once
// How the layout engine reads the skin: the layout element below a view node, the texts of
// layout and item elements, and what a view node says of its view's size.

#include "ui/layout/ILayoutEnvironment.h"

namespace Quillmark {

class FLayoutNodeGateway : public UI::Layout::INodeGateway
{
public:
	// The first direct child that is a layout (generic or specific); a null layout handle when
	// the node has none among its own children or the handle holds no view node.
	UI::TypedHandle resolveLayoutNode(const UI::TypedHandle& viewNode) override;
	bool getAttribute(const UI::TypedHandle& layoutNode, Core::StringView name, Core::String& text) override;
	// Visits the item children only, counting them from 0; answers the number of all children.
	uint32 visitChildren(const UI::TypedHandle& layoutNode, UI::Layout::INodeVisitor& visitor) override;
	// Brings the record the engine passes into order on every call, also when the node gives no
	// size.
	void readItemAttributes(const UI::TypedHandle& viewNode, UI::Layout::ItemAttributes& attributes) override;
};

} // namespace Quillmark
