#pragma once
// The view elements of the skin: the common view attributes (rectangle with its size
// expressions, unit sizes, limits, padding, attach bits, titles) and the view-node classes that
// read more than their base.

#include "base/Rect.h"
#include "gui/skin/FTagNode.h"
#include "gui/skin/SkinString.h"

namespace Quillmark {

class UFont;

// The "attach" keywords: "left" 0x100, "top" 0x200, "right" 0x400, "bottom" 0x800, "all" 0xf00.
const SkinKeyword* attachKeywords();
// The window style keywords of a template's "style" ("sizable" 0x1, "title" 0x40, "frame" 0x80,
// "rememberpos" 0x2000, "dialogstyle" 0xf0, ...).
const SkinKeyword* windowStyleKeywords();

class FViewNode : public FTagNode
{
public:
	FViewNode() = default;
	FViewNode(const FViewNode& other) = default;

	bool readAttributes(const CmArray& attributes) override;
	bool writeAttributes(CmArray& attributes) const override;
	// Resolves the own rectangle first, then the children.
	bool resolve(std::string& error) override;
	SW_SKIN_NODE(FViewNode, FTagNode, kSkinView)

	// The nearest enclosing "template" node, null outside a template.
	virtual FTagNode* getEnclosingTemplate() const;
	// Computes the size expressions of the rectangle ("scheme.<metric>" and
	// "<name>.left|top|right|bottom" of an earlier node of the same template, joined by "+" and
	// "-"); false with a message when one cannot be computed.
	virtual bool resolveReference(std::string& error);

	// Left, top, right, bottom.
	// Edges beyond the int32 range are held at its ends.
	Rect getRect() const;
	void setRect(const Rect& rect);
	bool hasRect() const { return rectGiven; }
	bool hasUnresolvedRect() const;

	// "unit-size" (width, height) or "unit-rect" (x, y, width, height) in 25-pixel units.
	bool getUnitRect(double out[4]) const;
	bool getMinUnitSize(double out[2]) const;
	bool getMaxUnitSize(double out[2]) const;
	bool getMinSize(int32 out[2]) const;
	bool getMaxSize(int32 out[2]) const;
	// Written as the "min-size" and "max-size" texts, which count as given from then on.
	void setMinSize(const int32 size[2]);
	void setMaxSize(const int32 size[2]);
	// Left, top, right, bottom.
	bool getPad(int32 out[4]) const;
	// The "resizable" text, null when the element gave none.
	const char8* getResizable() const { return findAttribute("resizable"); }
	// Counts as given from then on.
	void setResizable(const char8* text) { setAttribute("resizable", text ? text : ""); }
	const char8* getAdaptive() const { return findAttribute("adaptive"); }
	uint32 getAttachFlags() const { return attach; }

	const SkinString& getTitle() const { return title; }
	const SkinString& getTip() const { return tip; }
	// UTF-8.
	void setTitle(const char8* text) { title.assign(text); }
	void setTip(const char8* text) { tip.assign(text); }
	// False when the element gave "titleNT" or "tipNT".
	bool shouldTranslate() const { return translate; }
	const char8* getId() const { return findAttribute("id"); }
	const char8* getTipExId() const { return findAttribute("tipexID"); }
	const char8* getCommand() const { return findAttribute("command"); }
	const char8* getCursorName() const { return findAttribute("cursor"); }
	const char8* getFocus() const { return findAttribute("focus"); }

	// The font of the nearest enclosing "font" element.
	bool findEnclosingFont(UFont& font) const;

protected:
	int32 x = 0;
	int32 y = 0;
	int32 width = 0;
	int32 height = 0;
	bool rectGiven = false;
	// The components of the rectangle that are expressions, empty once computed.
	std::string expressions[4];
	uint32 attach = 0;
	SkinString title;
	SkinString tip;
	bool translate = true;
};

// Text displays: the justification of "just" ("center" 0, else justification keywords; absent
// or no keyword keeps the class's default).
class FTextDisplayNode : public FViewNode
{
public:
	bool readAttributes(const CmArray& attributes) override;
	SW_SKIN_NODE(FTextDisplayNode, FViewNode, 66)
	virtual int32 getDefaultJustification() const { return 0; }
	int32 getJustification() const { return hasJustification ? justification : getDefaultJustification(); }

protected:
	int32 justification = 0;
	bool hasJustification = false;
};

// Controls made by a registered control class ("class").
class FControlNode : public FViewNode
{
public:
	SW_SKIN_NODE(FControlNode, FViewNode, kSkinControl)
	bool isValid() const override { return hasAttribute("class"); }
	// The value text, the empty text (never null) when absent.
	const char8* getAttribute(const char8* attributeName) const { return getAttributeText(attributeName); }
};

class FTemplateNode : public FViewNode
{
public:
	SW_SKIN_NODE(FTemplateNode, FViewNode, kSkinTemplate)
	const char8* getHelp() const { return findAttribute("help"); }

	// Titled, framed or remembered-position windows (any of these bits) keep their own place.
	static constexpr int32 kKeepsOwnPosition = 0x20C0;
	// The "style" keywords as window style bits.
	int32 getWindowOptions() const;
	// The "buttons" keywords: "ok" 0x1, "cancel" 0x2, "cancel-is-default" 0x80. Not 0: the
	// template is shown as a dialog; 0x2: with a Cancel button.
	int32 getDialogOptions() const;
};

// A view node that keeps its element's attributes as a generic list (null without any).
class FUniversalNode : public FViewNode
{
public:
	SW_SKIN_NODE(FUniversalNode, FViewNode, 112)
	const XmlAttributeList* getAttributeList() const { return getAttributes(); }
};

} // namespace Quillmark
