/*
 * Gives a creator one view of the node being built, with the enclosing locale defaults as
 * fallback, and writes some results back to that node. The constructor collects the locale data
 * once; initView and the justification getters then consult it. Title, tooltip and rectangle come
 * from view nodes, and the attribute helpers mostly go through controlNode, so another kind of
 * node yields the neutral answer. The node is borrowed and must outlive this object.
 */
#include "gui/appui/core/CreatorParams.h"

#include "gui/appui/core/LocaleDataCache.h"
#include "gui/appui/core/Posture.h"
#include "gui/appui/core/Properties.h"
#include "gui/skin/FViewNode.h"
#include "gui/skin/SkinKeywords.h"
#include "gui/skin/SkinString.h"
#include "gui/skin/UIWizard.h"
#include "gui/skin/XmlAttributeList.h"
#include "gui/view/UView.h"

#include <cstring>

namespace Quillmark::AppUI {

namespace {

const SkinString* titleOf(const FTagNode* node)
{
	// The cast of a null node is null too, so hasTitle and getTitle also work without a node.
	const auto* view = dynamic_cast<const FViewNode*>(node);
	return view ? &view->getTitle() : nullptr;
}

const SkinString* tooltipOf(const FTagNode* node)
{
	const auto* view = dynamic_cast<const FViewNode*>(node);
	return view ? &view->getTip() : nullptr;
}

// A text with '[' may name wizard variables; without a current wizard (controls made in code)
// it is taken unchanged.
SkinString substituted(const SkinString& text)
{
	UIWizard* wizard = UIWizard::getCurrentWizard();
	if(!wizard || !std::strchr(text.getText8(), '['))
		return text;
	return SkinString(wizard->substituteVariables(text.getText8(), false), text.isEightBitMode());
}

constexpr SkinNodeKind kContainerKind = 115;

} // namespace

CreatorParams::CreatorParams(FTagNode* node, IController* controller) : node(node), controller(controller)
{
	LocaleDataCache::findLocaleData(node, localeData);
}

Rect CreatorParams::getRect() const
{
	const auto* viewNode = dynamic_cast<const FViewNode*>(node);
	return viewNode ? viewNode->getRect() : Rect();
}

void CreatorParams::setRect(const Rect& rect)
{
	if(auto* viewNode = dynamic_cast<FViewNode*>(node))
		viewNode->setRect(rect);
}

void CreatorParams::setPosture(uint16 posture)
{
	if(node)
		node->setAttribute("posture", formatPosture(posture).c_str());
}

UView* CreatorParams::initView(UView* view) const
{
	auto* viewNode = dynamic_cast<FViewNode*>(node);
	if(!view || !viewNode)
		return nullptr;
	if(hasTitle())
		view->setName(substituted(viewNode->getTitle()).getUtf16());
	if(hasTooltip())
		view->setTooltip(substituted(viewNode->getTip()).getUtf16());
	// The locale data takes part in the rectangle, so a setLocaleData call has to come before
	// initView to have any effect here.
	view->setRect(calcViewRect(*viewNode, localeData), false);
	// Only the bits inside the mask are taken from the node, and they are added: flags the view's
	// constructor has set survive.
	view->setAttachFlags(view->getAttachFlags() | (viewNode->getAttachFlags() & UView::kAttachMask));
	// A node that is adaptive or already resizable keeps its own setting. Otherwise the locale's
	// value wins over the "horizontal" given inside a container ancestor. The method is const, yet
	// this changes the node, so a second call on the same node can find the value already set.
	if(!viewNode->getAdaptive() && !viewNode->getResizable())
	{
		if(localeData.has(LocaleData::kResizable))
			viewNode->setResizable(localeData.resizable.c_str());
		else if(findAncestor(kContainerKind))
			viewNode->setResizable("horizontal");
	}
	return view;
}

FTagNode* CreatorParams::findAncestor(SkinNodeKind kind) const
{
	// The search starts at the parent, so a node that is itself of the kind is not returned.
	for(FTagNode* up = node ? node->getParent() : nullptr; up; up = up->getParent())
		if(up->isKind(kind))
			return up;
	return nullptr;
}

bool CreatorParams::hasTitle() const
{
	const SkinString* text = titleOf(node);
	return text && !text->isEmpty();
}

const char16* CreatorParams::getTitle() const { return hasTitle() ? titleOf(node)->getUtf16() : u""; }

bool CreatorParams::hasTooltip() const
{
	const SkinString* text = tooltipOf(node);
	return text && !text->isEmpty();
}

const char16* CreatorParams::getTooltip() const { return hasTooltip() ? tooltipOf(node)->getUtf16() : u""; }

const char8* CreatorParams::findProperty(const char8* name) const
{
	if(!node || !name)
		return nullptr;
	for(const FTagNode* child : node->getChildren())
		if(child && child->isKind(kSkinProperty) && std::strcmp(child->getName(), name) == 0)
			return child->getData();
	return nullptr;
}

bool CreatorParams::getPropertyBool(const char8* name, bool defaultValue) const
{
	const char8* value = findProperty(name);
	// A property that is present decides alone: "no" with a default of true gives false, not the
	// default.
	return value ? parseSkinBool(value) : defaultValue;
}

Properties* CreatorParams::getProperties() const
{
	if(!node)
		return nullptr;
	bool hasProperty = false;
	for(const FTagNode* child : node->getChildren())
		hasProperty = hasProperty || (child && child->isKind(kSkinProperty));
	if(!hasProperty)
		return nullptr;
	Properties* bag = Properties::create(*node);
	if(bag->isEmpty())
	{
		// create hands over a reference, which must be given back here because the caller receives
		// null and has nothing to release.
		bag->release();
		return nullptr;
	}
	return bag;
}

const CmArray* CreatorParams::getAttributes() const
{
	const FTagNode* control = controlNode();
	return control ? control->getAttributes() : nullptr;
}

bool CreatorParams::hasAttribute(const char8* name) const
{
	const FTagNode* control = controlNode();
	// An attribute that is present but empty counts as absent.
	return control && *control->getAttributeText(name);
}

int32 CreatorParams::getIntAttribute(const char8* name, int32 defaultValue) const
{
	const FTagNode* control = controlNode();
	int32 value = defaultValue;
	// The caller's default is returned explicitly when parsing fails, so whatever the parser may
	// have left in the variable does not matter.
	if(!control || !*control->getAttributeText(name) || !parseSkinInt(control->getAttributeText(name), value))
		return defaultValue;
	return value;
}

void CreatorParams::setAttribute(const char8* name, const char8* text)
{
	if(FTagNode* control = controlNode())
		control->setAttribute(name, text);
}

int32 CreatorParams::getTitleJust(int32 defaultValue) const
{
	const char8* text = node ? node->getAttributeText("title-just") : "";
	// Any non-empty text settles the matter: it is parsed with the caller's default, and the
	// locale's justification is not consulted even if the text has no meaning. Unlike "just", this
	// attribute is read from every kind of node.
	if(*text)
		return parseJustification(text, defaultValue);
	return localeData.has(LocaleData::kTitleTextJust) ? localeData.titleTextJust : defaultValue;
}

int32 CreatorParams::getValueJust(int32 defaultValue) const
{
	const char8* text = node ? node->getAttributeText("value-just") : "";
	if(*text)
		return parseJustification(text, defaultValue);
	return localeData.has(LocaleData::kValueTextJust) ? localeData.valueTextJust : defaultValue;
}

int32 CreatorParams::getJust(int32 defaultValue) const
{
	const FTagNode* control = controlNode();
	const char8* text = control ? control->getAttributeText("just") : "";
	return *text ? parseJustification(text, defaultValue) : defaultValue;
}

} // namespace Quillmark::AppUI
