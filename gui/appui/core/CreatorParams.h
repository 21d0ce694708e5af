#pragma once
// What a creator of the newer control layer gets: the node being built, the controller of the
// surrounding template and the layout defaults of the "locale" elements around the node.

#include "base/Rect.h"
#include "base/Types.h"
#include "gui/appui/core/LocaleData.h"
#include "gui/skin/FTagNode.h"

namespace Quillmark {

class CmArray;
class IController;
class UView;

namespace AppUI {

class Properties;

class CreatorParams
{
public:
	// The locale data is filled from the "locale" elements that enclose the node.
	CreatorParams(FTagNode* node, IController* controller);

	FTagNode* getNode() const { return node; }
	IController* getController() const { return controller; }
	// The view node's pixel rectangle; empty for other nodes.
	Rect getRect() const;
	void setRect(const Rect& rect);
	// The defaults of the enclosing "locale" elements.
	const LocaleData& getLocaleData() const { return localeData; }
	void setLocaleData(const LocaleData& data) { localeData = data; }

	// An attribute of any node: its text, the empty text (never null) when absent.
	const char8* getAttribute(const char8* name) const { return node ? node->getAttributeText(name) : ""; }
	// The same, null when absent.
	const char8* findAttribute(const char8* name) const { return node ? node->findAttribute(name) : nullptr; }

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
	// Written as the words of the "posture" attribute.
	void setPosture(uint16 posture);
	bool hasAuxCommand() const { return hasAttribute("aux-command"); }
	bool hasSymbol() const { return hasAttribute("symbol"); }
	bool hasCustomDraw() const { return hasAttribute("custom-draw"); }

private:
	FTagNode* node = nullptr;
	IController* controller = nullptr;
	LocaleData localeData;

	FTagNode* controlNode() const { return node && node->isKind(kSkinControl) ? node : nullptr; }
};

} // namespace AppUI
} // namespace Quillmark
