#pragma once
// What a creator of the newer control layer gets: the node being built and the controller, or a
// control described in code (no node), which names its type and carries its title and value.

#include "base/Rect.h"
#include "base/String.h"
#include "base/Types.h"
#include "gui/appui/core/LocaleData.h"
#include "gui/skin/FTagNode.h"

#include <limits>
#include <string>

namespace Quillmark {

class CmArray;
class IController;
class UView;

namespace Binding {
class Value;
}

namespace AppUI {

class Properties;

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
	// The defaults of the enclosing "locale" elements.
	const LocaleData& getLocaleData() const { return localeData; }
	void setLocaleData(const LocaleData& data) { localeData = data; }

	// The node's attribute text, the empty text (never null) when absent.
	const char8* getAttribute(const char8* name) const { return node ? node->getAttributeText(name) : ""; }

	// The nearest ancestor of the kind, null when none.
	FTagNode* findAncestor(SkinNodeKind kind) const;
	// The name of the value a control binds to.
	const char8* getValueName() const { return node ? node->getName() : ""; }
	const char8* getTypeName() const { return node ? node->getData() : ""; }
	bool hasTitle() const;
	// UTF-16; the empty text without a title.
	const char16* getTitle() const;
	bool hasTooltip() const;
	const char16* getTooltip() const;
	// The value of the first "property" child of the name, null when none.
	const char8* findProperty(const char8* name) const;
	// "1", "yes" and "true" are true; the default when the property is absent.
	bool getPropertyBool(const char8* name, bool defaultValue) const;
	// The node's property bag (one reference for the caller); null when the node has no
	// "property" child or the bag holds nothing.
	Properties* getProperties() const;

	// Only a control node's attributes: the others answer null, empty, false or the default.
	const CmArray* getAttributes() const;
	bool hasAttribute(const char8* name) const;
	int32 getIntAttribute(const char8* name, int32 defaultValue) const;
	void setAttribute(const char8* name, const char8* text);
	// "title-just", else the locale's title justification when given, else the default.
	int32 getTitleJust(int32 defaultValue) const;
	// "value-just", else the locale's value justification when given, else the default.
	int32 getValueJust(int32 defaultValue) const;
	// A control node's "just" ("center" 0), else the default.
	int32 getJust(int32 defaultValue) const;
	// Gives a new view the node's title, tooltip, rectangle and attach flags, and the node its
	// resizable default; null for a null view or node.
	UView* initView(UView* view) const;
	bool hasAuxCommand() const { return hasAttribute("aux-command"); }
	bool hasSymbol() const { return hasAttribute("symbol"); }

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
	LocaleData localeData;
	Rect rect;

	FTagNode* controlNode() const { return node && node->isKind(kSkinControl) ? node : nullptr; }
};

} // namespace AppUI
} // namespace Quillmark
