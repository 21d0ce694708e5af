#pragma once
// The creator registry of the newer control layer, as far as skin view types need it: a view
// creator and a node factory per type name, found by the 64-bit FNV-1a hash of the name.

#include "base/Rect.h"
#include "base/String.h"
#include "base/Types.h"
#include "gui/skin/FViewNode.h"

#include <functional>
#include <limits>
#include <string>

namespace Quillmark {

class CmArray;
class FTagNode;
class IController;
class UView;

namespace Binding {
class Value;
}

namespace AppUI {

// What a creator gets: the node being built and the controller, or a control described in code
// (no node), which names its type and carries its title and value itself.
class CreatorParams
{
public:
	CreatorParams(FTagNode* node, IController* controller, const Rect& rect)
	: node(node), controller(controller), rect(rect)
	{
	}
	// A control made in code: the type's defaults, an empty rectangle, no title and no value.
	explicit CreatorParams(const char8* typeName) : typeName(typeName ? typeName : "") {}

	FTagNode* getNode() const { return node; }
	IController* getController() const { return controller; }
	// The pixel rectangle of the node (or of the description).
	const Rect& getRect() const { return rect; }
	void setRect(const Rect& newRect) { rect = newRect; }
	// The node's attribute text, the empty text (never null) when absent.
	const char8* getAttribute(const char8* name) const { return node ? node->getAttributeText(name) : ""; }

	// ---- a control described in code ----
	std::string typeName;
	std::string secondText;
	// The control's own width and height; 0 lets the control size itself.
	double width = 0;
	double height = 0;
	// Used while width and height are 0: the least width and height a self-sized control
	// takes, in units of the platform's standard control height.
	double minimumWidthUnits = 0;
	double minimumHeightUnits = 0;
	double maximumWidth = std::numeric_limits<double>::max();
	double maximumHeight = std::numeric_limits<double>::max();
	double rangeMaximum = 2147483647.0;
	double rangeMinimum = -2147483648.0;
	String title;
	// Not held; the control binds it.
	Binding::Value* value = nullptr;

private:
	FTagNode* node = nullptr;
	IController* controller = nullptr;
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
// The control a description made in code names by its type name (one reference for the
// caller); null when the type is unknown or made nothing.
UView* createControlFromDesc(const CreatorParams& params);

} // namespace AppUI
} // namespace Quillmark
