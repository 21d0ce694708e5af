/*
 * Connects the names of skin elements with functions that create their views.
 * registerViewFactories enters each name with a creator and a node factory; a creator later
 * receives the parameters of one node, reads its rectangle, title, value name or posture, and
 * returns a new view, or null when something it needs is absent. Spacers, dividers and template
 * views are passed through initView to take over the node's settings, while many others are built
 * directly from the rectangle that unitRect brings up to date. The shared helpers at the top keep
 * these steps alike.
 */
#include "gui/appui/views/ViewFactories.h"

#include "base/values/Value.h"
#include "gui/appui/colors/SceneColorArea.h"
#include "gui/appui/colors/SceneColorValueGroup.h"
#include "gui/appui/colors/SceneCustomColorArea.h"
#include "gui/appui/core/AppCreatorRegistry.h"
#include "gui/appui/core/CreatorParams.h"
#include "gui/appui/core/LocaleCache.h"
#include "gui/appui/core/Posture.h"
#include "gui/appui/panels/PanelFrames.h"
#include "gui/appui/values/ControlValue.h"
#include "gui/appui/views/AppViewNodes.h"
#include "gui/appui/views/ComposedViewCreators.h"
#include "gui/appui/views/Dividers.h"
#include "gui/appui/views/FillDecor.h"
#include "gui/appui/views/FrameViews.h"
#include "gui/appui/views/RodaridFrame.h"
#include "gui/appui/views/SectionViews.h"
#include "gui/appui/views/Spacer.h"
#include "gui/appui/views/VariantHandle.h"
#include "gui/appui/views/ZoneDecorLegacy.h"
#include "gui/skin/FViewNode.h"
#include "gui/skin/GuiValues.h"
#include "gui/skin/IController.h"
#include "gui/skin/SkinKeywords.h"
#include "gui/skin/SkinNodes.h"
#include "gui/skin/SkinString.h"
#include "gui/skin/UIWizard.h"
#include "gui/skin/UTagList.h"
#include "gui/view/URowColumn.h"
#include "gui/view/UScheme.h"
#include "gui/views/UAlternateView.h"

#include <cstring>
#include <string>

namespace Quillmark::AppUI::Views {

namespace {

FViewNode* viewNodeOf(const CreatorParams& params)
{
	// Null both without a node and for a node of another kind, so callers need a single test.
	return dynamic_cast<FViewNode*>(params.getNode());
}

// The node's pixel rectangle brought up to date from its unit rectangle first.
Rect unitRect(const CreatorParams& params)
{
	// The calculation writes into the node, so the rectangle must be read from the parameters
	// after it. A node that is no view node keeps the rectangle it has.
	if(FViewNode* node = viewNodeOf(params))
		calcViewRect(*node, params.getLocaleData());
	return params.getRect();
}

// initView, which answers null for a node that is no view node: the view is released then.
UView* initOrRelease(const CreatorParams& params, UView* view)
{
	if(UView* done = params.initView(view))
		return done;
	// The new view's only reference is held here, and nobody else would give it up once null is
	// returned.
	if(view)
		view->release();
	return nullptr;
}

// The node's title with the current wizard's variables replaced; as written without a wizard.
String substitutedTitle(const CreatorParams& params)
{
	String title;
	const FViewNode* node = viewNodeOf(params);
	if(!node || node->getTitle().isEmpty())
		return title;
	const SkinString& text = node->getTitle();
	// The variables are replaced in the 8-bit text. The result is wrapped in a SkinString again
	// with the same mode flag as the source, so that its characters are converted to UTF-16 by the
	// same rule as an unsubstituted title.
	if(UIWizard* wizard = UIWizard::getCurrentWizard())
		title.assign(SkinString(wizard->substituteVariables(text.getText8(), false), text.isEightBitMode()).getUtf16());
	else
		title.assign(text.getUtf16());
	return title;
}

// The scheme colour "dialogback".
constexpr int32 kDialogBackColor = 18;

bool typeIs(const FTagNode* node, const char8* typeName)
{
	return node && std::strcmp(node->getData(), typeName) == 0;
}

UView* createSpacer(const CreatorParams& params)
{
	return initOrRelease(params, new Spacer(params.getRect()));
}

// The fixed spacers keep Spacer's defaults whatever the node says.
ViewCreator fixedSpacer(const char8* typeName)
{
	// The lambda keeps the pointer, not a copy of the text, so the name must outlive the
	// registration; the string literals in the table do. The node's parameters are ignored and
	// initView is not called, which would bring in the node's settings.
	return [typeName](const CreatorParams&) -> UView* {
		Rect rect;
		Spacer::getFixedRect(typeName, rect);
		return new Spacer(rect);
	};
}

UView* createSceneColorArea(const CreatorParams& params)
{
	return new Colors::SceneColorArea(unitRect(params));
}

UView* createSceneCustomColorArea(const CreatorParams& params)
{
	const Rect rect = unitRect(params);
	// Opaque black stands when there is no scheme or the scheme does not know the name. The lookup
	// writes to a second variable, so a failed one cannot disturb this default.
	GTK::Color color(0xFF000000u);
	GTK::Color named;
	if(UScheme* scheme = UScheme::getCurrent(UScheme::getDefault()))
		if(scheme->findNamedColor(params.getValueName(), named))
			color = named;
	return new Colors::SceneCustomColorArea(rect, color.toARGB());
}

UView* createSceneColorValueGroup(const CreatorParams& params)
{
	const Rect rect = unitRect(params);
	IPtr<Binding::Value> value = Values::createControlValue(params);
	return new Colors::SceneColorValueGroup(rect, value.get());
}

// One creator for all divider classes; a class needs only a constructor that takes the rectangle.
template <class Divider>
UView* createDivider(const CreatorParams& params)
{
	return initOrRelease(params, new Divider(params.getRect()));
}

UView* createHorizSubDivider(const CreatorParams& params)
{
	UView* view = initOrRelease(params, new HorizontalDivider(params.getRect()));
	// Done after initView, which may set the size from the node. The width it left is kept and the
	// height is forced to 10: a divider 200 wide and 4 high becomes 200 by 10, placed at the
	// origin.
	if(view)
		view->setRect(Rect(0, 0, view->getFrameRect().getWidth(), 10), false);
	return view;
}

// Without a bottom edge inside a dialog template with buttons.
UView* createRodaridFrame(const CreatorParams& params)
{
	const Rect rect = unitRect(params);
	const FTagNode* node = params.getNode();
	// Without a node or an enclosing template the cast yields null, and the frame then gets all
	// its edges. The bottom is left out only when the template's dialog options are not zero.
	const auto* templateNode =
	    dynamic_cast<const FTemplateNode*>(node ? node->findAncestorOfKind(kSkinTemplate) : nullptr);
	const bool withButtons = templateNode && templateNode->getDialogOptions() != 0;
	return new RodaridFrame(rect, withButtons ? RodaridFrame::kLeft | RodaridFrame::kRight | RodaridFrame::kTop
	                                          : RodaridFrame::kAllEdges);
}

// The wizard's nesting guard ends a template that names itself.
UView* createTemplateView(const CreatorParams& params)
{
	UIWizard* wizard = UIWizard::getCurrentWizard();
	if(!wizard)
		return nullptr;
	// The value name of the node is the name of the template to build, with the same controller
	// passed on.
	UView* view = wizard->createView(params.getValueName(), params.getController(), nullptr);
	if(!view)
		return nullptr;
	// The settings of this node go onto the outer view of the template first. Only then is a
	// container with a single child collapsed, so the view returned may be another one than the
	// view initialised here.
	view = initOrRelease(params, view);
	return view ? UIWizard::collapseSingleChildContainer(view) : nullptr;
}

UView* createBackgroundDecor(const CreatorParams& params)
{
	const Rect rect = unitRect(params);
	const char8* name = params.getValueName();
	// This name takes its colour from the scheme and becomes a plain colour area, so it is handled
	// before the names FillDecor knows.
	if(std::strcmp(name, "dialog-legacy") == 0)
	{
		GTK::Color dialogBack = UScheme::getCurrent(UScheme::getDefault())->getColor(kDialogBackColor).getColor();
		return new Colors::SceneCustomColorArea(rect, dialogBack.toARGB());
	}
	uint16 fillColorId = 0;
	uint16 secondColorId = 0;
	// An unknown name gives no view at all, not a decor in a default colour.
	if(!FillDecor::colorIdsForName(name, fillColorId, secondColorId))
		return nullptr;
	return createFillDecor(rect, fillColorId, secondColorId);
}

// For the frames that are built from a rectangle and a posture; a node without a posture passes 0.
template <class Frame>
UView* createFrame(const CreatorParams& params)
{
	const Rect rect = unitRect(params);
	return new Frame(rect, getPostureAttribute(params));
}

// Puts an exchangeable view and a handle side by side on one integer value: the handle steps the
// value, and the exchangeable view is given the same value to choose among the node's tags. An
// existing value of the node's name is preferred; otherwise a local one is defined to fit the
// number of tags.
UView* createVariantGroup(const CreatorParams& params)
{
	FTagNode* node = params.getNode();
	if(!node)
		return nullptr;
	IPtr<UTagList> tags = owned(UTagList::fromNode(*node));
	if(!tags)
		return nullptr;
	IController* controller = params.getController();
	IPtr<Binding::Value> value = owned(UIWizard::getInstance()->findIntValue(params.getValueName(), controller));
	if(!value)
	{
		// A node without a name borrows the name of the enclosing template for its value.
		std::string name = params.getValueName();
		if(name.empty())
			if(const FTagNode* templateNode = node->findAncestorOfKind(kSkinTemplate))
				name = templateNode->getName();
		FValueDefineNode define;
		define.setAttribute("name", name.c_str());
		define.setAttribute("type", "int");
		define.setAttribute("scope", "local");
		define.setAttribute("min", "0");
		// The value is an index counted from 0, so three tags give a range of 0 to 2, starting at
		// 0.
		define.setAttribute("max", std::to_string(tags->count() - 1).c_str());
		define.setAttribute("setting", "0");
		GuiValues* values = GuiValues::getInstance();
		values->defineValue(&define, controller);
		// Defining returns nothing that is used here, so the value is fetched under the same name
		// and controller it was defined with.
		value = values->lookup(name.c_str(), controller);
	}
	auto* rowColumn = new URowColumn(Rect(), 0x8001);
	rowColumn->addView(new UExchangeableView(tags.get(), Rect(), value.get(), 9, controller,
	                                         UIWizard::getCurrentWizard()));
	// Given the very value the exchangeable view has; a separate one would leave the handle
	// without effect on the view.
	rowColumn->addView(new VariantHandle(value.get()));
	return rowColumn;
}

UView* createZoneDecorLegacy(const CreatorParams& params)
{
	const Rect rect = unitRect(params);
	const String title = substitutedTitle(params);
	// The packed value 0 stays when the node's "bgcolor" cannot be parsed, because the result goes
	// to a separate variable first.
	GTK::Color color(uint32(0));
	GTK::Color parsed;
	if(parseSkinColor(params.findProperty("bgcolor"), parsed))
		color = parsed;
	return new ZoneDecorLegacy(rect, title.text16(), color);
}

UView* createPopupFrame(const CreatorParams& params)
{
	return new Panels::PopupFrame(unitRect(params), nullptr);
}

// The node's title, or the text of the controller's value "title" when it has one.
UView* createPopupTitledFrame(const CreatorParams& params)
{
	const Rect rect = unitRect(params);
	String title = substitutedTitle(params);
	// Read after the node's title, so that the controller's value has the last word.
	if(IController* controller = params.getController())
		if(Binding::Value* value = controller->getValue("title"))
			value->toString(title);
	return new Panels::PopupTitledFrame(rect, title.text16());
}

// Placed over the rectangle with the frame's default margins.
UView* createPopupPaletteFrame(const CreatorParams& params)
{
	const Rect rect = unitRect(params);
	auto* frame = new Panels::PopupPaletteFrame(Rect());
	frame->setRect(rect, false);
	return frame;
}

UView* createExpandSection(const CreatorParams& params)
{
	ExpandSectionView::Description description;
	description.initiallyExpanded = params.getPropertyBool("initiallyExpanded", false);
	// An unnamed section has no value and only its initial state from the node. A named one needs
	// a controller, and without it no section is made.
	if(const char8* name = params.getValueName(); *name)
	{
		IController* controller = params.getController();
		if(!controller)
			return nullptr;
		// The GUI's own values come first and the controller's are the fallback. If neither knows
		// the name, the section is still made, with a null value.
		description.value = GuiValues::getInstance()->lookup(name, controller);
		if(!description.value)
			description.value = controller->getValue(name);
	}
	return new ExpandSectionView(description);
}

UView* createSectionContent(const CreatorParams& params)
{
	return new SectionView(getPostureAttribute(params));
}

UView* createSectionHeader(const CreatorParams& params)
{
	if(!params.getController())
		return nullptr;
	SectionHeaderView::Description description;
	description.title.assign(params.getTitle());
	const FTagNode* node = params.getNode();
	// Only the direct parent counts: a header placed one level deeper inside an expand section is
	// not expandable.
	description.expandable = node && typeIs(node->getParent(), "expand-section");
	return new SectionHeaderView(description, getPostureAttribute(params));
}

// Makes a factory for one node class. The cast gives the lambda the same return type for every
// class, and each call makes a new node.
template <class Node>
NodeFactory nodeOf()
{
	return [] { return static_cast<FTagNode*>(new Node); };
}

} // namespace

void registerViewFactories()
{
	// The factory for elements that need no node class of their own; most rows share it.
	const NodeFactory plain = nodeOf<AppViewNode>();
	struct Row
	{
		const char8* name;
		ViewCreator create;
		NodeFactory node;
	};
	// A name may differ from another in its node class alone: the adaptive, fixed-height and
	// fixed-width spacers all use createSpacer. A new element needs one row here.
	const Row rows[] = {
	    {"caption", &createCaption, plain},
	    {"sub-caption", &createSubCaption, plain},
	    {"text-label", &createTextLabel, plain},
	    {"text-label-block", &createTextLabelBlock, plain},
	    {"text-title", &createTextTitle, plain},
	    {"text-title-block", &createTextTitleBlock, plain},
	    {"text-title-bold", &createTextTitleBold, plain},
	    {"text-title-bold-block", &createTextTitleBoldBlock, plain},
	    {"text-banner", &createTextBanner, plain},
	    {"spacer", &createSpacer, plain},
	    {"sub-spacer", fixedSpacer("sub-spacer"), plain},
	    {"gap-spacer", fixedSpacer("gap-spacer"), plain},
	    {"empty-spacer", fixedSpacer("empty-spacer"), plain},
	    {"adaptive-spacer", &createSpacer, nodeOf<AdaptiveSpacerNode>()},
	    {"fixed-height-spacer", &createSpacer, nodeOf<FixedHeightSpacerNode>()},
	    {"fixed-width-spacer", &createSpacer, nodeOf<FixedWidthSpacerNode>()},
	    {"scene-color-area", &createSceneColorArea, plain},
	    {"scene-custom-color-area", &createSceneCustomColorArea, plain},
	    {"scene-color-value-group", &createSceneColorValueGroup, plain},
	    {"verti-divider", &createDivider<VerticalDivider>, nodeOf<VertiDividerNode>()},
	    {"verti-background-divider", &createDivider<VerticalBackgroundDivider>, plain},
	    {"horiz-divider", &createDivider<HorizontalDivider>, plain},
	    {"horiz-sub-divider", &createHorizSubDivider, plain},
	    {"horiz-background-divider", &createDivider<HorizontalBackgroundDivider>, plain},
	    {"rodarid-frame", &createRodaridFrame, plain},
	    {"controller-view", &createControllerView, nodeOf<ControllerViewNode>()},
	    {"template-view", &createTemplateView, plain},
	    {"rendered-decor", &createRenderedDecor, plain},
	    {"background-decor", &createBackgroundDecor, plain},
	    {"outline-frame", &createFrame<OutlineFrame>, plain},
	    {"group-frame", &createFrame<GroupFrame>, plain},
	    {"sub-group-frame", &createFrame<SubGroupFrame>, plain},
	    {"variant-group", &createVariantGroup, plain},
	    {"zone-decor-legacy", &createZoneDecorLegacy, plain},
	    {"symbol", &createSymbolView, plain},
	    {"symbol-tile", &createSymbolTile, plain},
	    {"popup-frame", &createPopupFrame, plain},
	    {"popup-titled-frame", &createPopupTitledFrame, plain},
	    {"popup-palette-frame", &createPopupPaletteFrame, plain},
	    {"expand-section", &createExpandSection, plain},
	    {"section-content", &createSectionContent, plain},
	    {"section-group", [](const CreatorParams&) -> UView* { return new SectionGroupView; }, plain},
	    {"section-header", &createSectionHeader, plain},
	};
	for(const Row& row : rows)
		registerAppView(row.name, row.create, row.node);
	// The existing name comes first and the additional one second. The aliases follow the loop, so
	// their targets are registered by then.
	registerAppAlias("horiz-divider", "divider");
	registerAppAlias("sub-spacer", "subspacer");
	registerAppAlias("text-label-block", "sub-text-label");
}

// Lets the controller make the view for the node. The call runs inside makeLocalData, which
// supplies the locale's data, and the controller's answer is returned as it is, null included,
// without initView.
UView* createControllerView(const CreatorParams& params)
{
	IController* controller = params.getController();
	FViewNode* node = viewNodeOf(params);
	if(!controller || !node)
		return nullptr;
	return LocaleCache::makeLocalData(node, [&](const LocaleData* localeData) -> UView* {
		// The controller sees the locale's unit rectangle; the node gets its own back whatever
		// the controller does.
		struct RectBack
		{
			// The node is held by reference and its rectangle by copy, so the copy stays unchanged
			// when the node's own is replaced. The destructor runs on every way out of the lambda,
			// an exception included.
			FViewNode& node;
			const Rect rect;
			bool changed = false;
			~RectBack()
			{
				if(changed)
					node.setRect(rect);
			}
		} back{*node, node->getRect()};
		// A rectangle written in the node wins; the unit size is used only when that is empty.
		// With nothing replaced, the flag stays false and the node is not written to at all.
		if(back.rect.isEmpty() && localeData && localeData->has(LocaleData::kUnitSize))
		{
			node->setRect(toPixelRect(*localeData));
			back.changed = true;
		}
		// The result is computed before the destructor puts the rectangle back, so the controller
		// still sees the replaced one.
		return controller->createView(node, node->getDescription());
	});
}

uint16 getPostureAttribute(const CreatorParams& params)
{
	// Skins write it as an attribute of the element or, as the section views have it, as a
	// property child.
	const char8* text = params.findAttribute("posture");
	// An attribute that is present but empty counts as absent, so the property child can still
	// supply the posture. With neither, the answer is 0.
	if(!text || !*text)
		text = params.findProperty("posture");
	return text && *text ? parsePosture(text) : 0;
}

UView* createFillDecor(const Rect& rect, uint16 fillColorId)
{
	// A single colour is passed on with 0 as the second id, the same value createBackgroundDecor
	// starts from.
	return createFillDecor(rect, fillColorId, 0);
}

UView* createFillDecor(const Rect& rect, uint16 fillColorId, uint16 secondColorId)
{
	return new FillDecor(rect, fillColorId, secondColorId);
}

} // namespace Quillmark::AppUI::Views
