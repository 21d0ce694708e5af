#pragma once
// What a creator of the newer control layer gets: the node being built and the controller, or a
// control described in code (no node), which names its type and carries its title and value.

#include "base/Rect.h"
#include "base/String.h"
#include "base/Types.h"
#include "gui/skin/FTagNode.h"

#include <limits>
#include <string>

namespace Quillmark {

class IController;

namespace Binding {
class Value;
}

namespace AppUI {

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

} // namespace AppUI
} // namespace Quillmark
