#pragma once
// The creator registry of the newer control layer, as far as skin view types need it: a view
// creator and a node factory per type name, found by the 64-bit FNV-1a hash of the name.

#include "base/Rect.h"
#include "base/Types.h"
#include "gui/skin/FViewNode.h"

#include <functional>

namespace Quillmark {

class CmArray;
class FTagNode;
class IController;
class UView;

namespace AppUI {

// What a creator gets: the node being built and the controller.
class CreatorParams
{
public:
	CreatorParams(FTagNode* node, IController* controller, const Rect& rect)
	: node(node), controller(controller), rect(rect)
	{
	}
	FTagNode* getNode() const { return node; }
	IController* getController() const { return controller; }
	// The pixel rectangle of the node.
	const Rect& getRect() const { return rect; }
	// The node's attribute text, the empty text (never null) when absent.
	const char8* getAttribute(const char8* name) const { return node ? node->getAttributeText(name) : ""; }

private:
	FTagNode* node;
	IController* controller;
	Rect rect;
};

// A control node of the newer layer: attributes it does not know are kept as name and value.
class AppControlNode : public FControlNode
{
public:
	// Its own elements carry no "class".
	bool isValid() const override { return true; }
};

// A new view (one reference for the caller) or null.
using ViewCreator = std::function<UView*(const CreatorParams& params)>;
// A new skin node of the type, owned by the caller.
using NodeFactory = std::function<FTagNode*()>;

struct AppViewEntry
{
	ViewCreator createView;
	NodeFactory createNode;
};

uint64 hashTypeName(const char8* name);
// Replaces an entry of the same name. False for an empty name or no creator.
bool registerAppView(const char8* typeName, ViewCreator creator, NodeFactory nodeFactory);
// Null when the type is unknown.
const AppViewEntry* findAppView(const char8* typeName);
// The skin parser's node for an element name its own table does not hold: the type's node,
// which has read the attributes and holds the type name as its data text (a "data" attribute is
// overwritten). Null when no type of that name makes nodes.
FTagNode* createAppNode(const char8* tagName, const CmArray& attributes);
// The view of a node that names a type (its data text); null when the type makes no views or
// the creator made nothing.
UView* createAppView(FTagNode* node, IController* controller, const Rect& rect);

} // namespace AppUI
} // namespace Quillmark
