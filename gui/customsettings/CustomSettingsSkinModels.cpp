/*
 * Turns the custom-settings elements of a skin into models, item trees and views. Reading goes
 * downwards: createModel walks a settings node, createItemTree recurses through its items, and
 * readItemDesc collects the attributes of one item. registerModel puts the result into the shared
 * model cache, where clone elements and views look for it by name. When the wizard meets a
 * "customview" element, createCustomView passes it to createSettingsView, which finds or makes a
 * controller and lets it create the view. A model must therefore be registered before another one
 * can clone it.
 */
#include "gui/customsettings/CustomSettingsSkinModels.h"

#include "base/values/Value.h"
#include "components/Translator.h"
#include "gui/customsettings/CustomSettingsController.h"
#include "gui/customsettings/CustomSettingsModelCache.h"
#include "gui/customsettings/CustomSettingsViewFactory.h"
#include "gui/skin/FViewNode.h"
#include "gui/skin/IController.h"
#include "gui/skin/SkinKeywords.h"
#include "gui/skin/SkinNodes.h"
#include "gui/skin/SkinString.h"
#include "gui/skin/UIDescription.h"
#include "gui/skin/UIWizard.h"
#include "gui/skin/XmlAttributeList.h"

#include <cstdlib>
#include <cstring>

namespace Quillmark::CustomSettings {

namespace {

constexpr SkinNodeKind kCloneKind = 35;
constexpr SkinNodeKind kCustomViewKind = 88;

// The tables are passed without a length, so the row with the null name has to stay last and new
// keywords go above it.
constexpr SkinKeyword modelStyleKeywords[] = {
    {"grouping", kModelGrouping},
    {"reorder", kModelReorder},
    {"sizewindow", kModelSizeWindow},
    {"alwaysshowcontextmenu", kModelAlwaysShowContextMenu},
    {"controller-handles-setup", kModelControllerHandlesSetup},
    {"hidepresetcontrol", kModelHidePresetControl},
    {"exclusiveexpand", kModelExclusiveExpand},
    {"disablesetup", kModelDisableSetup},
    {nullptr, 0},
};

// Bits in the order of the kinds: the lowest bit found is the first kind of the list.
constexpr SkinKeyword viewKindKeywords[] = {
    {"horizontal", 0x1}, {"vertical", 0x2}, {"toolbar", 0x4}, {"accordion", 0x8}, {nullptr, 0},
};

constexpr SkinKeyword itemStyleKeywords[] = {
    {"fixed", kItemFixed},       {"hidden", kItemHidden},       {"sizable", kItemSizable},
    {"floating", kItemFloating}, {"nolisting", kItemNotListed}, {"expanded", kItemExpanded},
    {nullptr, 0},
};

// Read as bits like the styles, so one attribute can combine a kind of item with an alignment such
// as "left".
constexpr SkinKeyword itemTypeKeywords[] = {
    {"root", kItemRoot},
    {"template", kItemTemplate},
    {"control", kItemControl},
    {"widget", kItemWidget},
    {"divider", kItemDivider},
    {"push", kItemPush},
    {"on", kItemOn},
    {"off", kItemOff},
    {"onoff", kItemOnOff},
    {"menu", kItemMenu},
    {"commandmenu", kItemCommandMenu},
    {"firecommand", kItemFireCommand},
    {"left", kItemLeft},
    {"right", kItemRight},
    {"top", kItemTop},
    {"bottom", kItemBottom},
    {nullptr, 0},
};

int32 readFlags(const FTagNode& node, const char8* attribute, const SkinKeyword* table)
{
	int32 flags = 0;
	parseKeywordFlags(node.findAttribute(attribute), table, flags);
	return flags;
}

// "name" translated, else "nameNT" as written; empty without either.
std::u16string readSkinText(const FTagNode& node, const char8* name, const char8* untranslatedName)
{
	const char8* text = node.findAttribute(name);
	// Remembers which attribute supplied the text, since only "name" goes through the translator.
	// Without a translator or a translation the text is used as written.
	const bool translate = text != nullptr;
	if(!text)
		text = node.findAttribute(untranslatedName);
	if(!text)
		return {};
	SkinString skinText(text);
	const char16* wide = skinText.getUtf16();
	if(translate)
		if(Translator* translator = Translator::instance())
			if(const char16* translated = translator->translate16(wide))
				return translated;
	return wide;
}

// A decimal number, or '#' and hexadecimal digits of which the low 8 bits count; 0 otherwise.
int32 readPriority(const char8* text)
{
	if(!text)
		return 0;
	// The two forms differ in base: "10" gives 10, "#10" gives 16, and "#1ff" is cut to 0xff,
	// which is 255.
	if(*text == '#')
		return static_cast<int32>(std::strtoul(text + 1, nullptr, 16) & 0xff);
	int32 value = 0;
	return parseSkinInt(text, value) ? value : 0;
}

std::string readText(const FTagNode& node, const char8* attribute)
{
	return node.getAttributeText(attribute);
}

// 1 to 4 from "factory", else from "style"; below 2 gives 1.
int32 readViewKind(const FTagNode& node)
{
	// A known keyword in "factory" settles the kind and "style" is not read. Bits 0x2 and 0x4
	// together make 0x6; the loop finds 0x1 unset and 0x2 set, so the result is 2.
	int32 bits = readFlags(node, "factory", viewKindKeywords);
	if(bits == 0)
		bits = readFlags(node, "style", viewKindKeywords);
	for(int32 kind = 1; kind <= 4; kind++)
		if(bits & (1 << (kind - 1)))
			return kind;
	return 1;
}

// Only a custom-settings controller (or a class derived from it) that the owner holds under the
// name counts: its value or, since a value binding is never a controller, its named object.
ControllerImpl* findSuppliedController(IController& owner, const char8* name)
{
	if(auto* controller = castTo<ControllerImpl>(owner.getValue(name)))
		return controller;
	return castTo<ControllerImpl>(CmObject::fromUnknown(owner.getObject(name)));
}

UView* createCustomView(FViewNode* node, IController* controller)
{
	// The name is also open to plain "view" elements, which are no "customview".
	if(!node || !node->isKind(kCustomViewKind))
		return nullptr;
	// The node's own description is used, because the settings element is looked up by name among
	// that description's resources.
	UIDescription* description = node->getDescription();
	return description ? createSettingsView(*node, controller, *description) : nullptr;
}

} // namespace

ItemDesc readItemDesc(const FTagNode& node)
{
	ItemDesc desc;
	desc.name = readText(node, "name");
	desc.title = readSkinText(node, "title", "titleNT");
	desc.tooltip = readSkinText(node, "tip", "tipNT");
	desc.style = readFlags(node, "style", itemStyleKeywords);
	desc.type = readFlags(node, "type", itemTypeKeywords);
	desc.id = readText(node, "id");
	desc.condition = readText(node, "condition");
	desc.command = readText(node, "command");
	desc.extra = readText(node, "extra");
	desc.controller = readText(node, "controller");
	desc.family = readText(node, "family");
	desc.symbol = readText(node, "symbol");
	desc.help = readText(node, "help");
	desc.focusID = readText(node, "focus-id");
	desc.priority = readPriority(node.findAttribute("priority"));
	// Without the attribute the shortcut keeps its default-constructed value.
	if(const char8* shortcut = node.findAttribute("shortcut"))
		desc.shortcut.fromString(SkinString(shortcut).getUtf16(), false);
	// The full list is copied as well, so attributes that have no field of their own remain
	// available in the description.
	if(const XmlAttributeList* attributes = node.getAttributes())
		desc.attributes = new CmArray(*attributes);
	return desc;
}

ItemPtr createItemTree(FCustomItemNode& node)
{
	// The item exists before its children, which are added in document order; child elements of
	// other kinds are skipped. Each child's temporary reference ends with its statement, so
	// addChild has to take its own.
	ItemPtr item = ItemImpl::make(readItemDesc(node));
	for(FTagNode* child : node.getChildren())
		if(child->isKind(kSkinCustomItem))
			item->addChild(createItemTree(static_cast<FCustomItemNode&>(*child)).get());
	return item;
}

Core::ReferencePtr<ModelImpl> createModel(FCustomSettingsNode& node)
{
	Core::ReferencePtr<ModelImpl> model = ModelImpl::make();
	model->name = node.getAttributeText("name");
	model->title = readSkinText(node, "title", "titleNT");
	model->style = static_cast<uint16>(readFlags(node, "style", modelStyleKeywords) & 0xffff);
	model->setFocusPath(node.getAttributeText("focus-path-id"));
	// Document order matters: for an item A, a clone and an item B, the clone displaces A, and B
	// then joins the copied tree. A clone whose name is not in the cache adds nothing.
	for(FTagNode* child : node.getChildren())
	{
		if(child->isKind(kSkinCustomItem))
			model->addItem(createItemTree(static_cast<FCustomItemNode&>(*child)));
		else if(FTagNode* clone = child->isKind(kCloneKind) ? child : nullptr)
		{
			// The copy is a root: it replaces the model's root and the items added before it.
			if(ModelPtr source = ModelCache::instance().find(clone->getAttributeText("name")))
				if(ItemPtr sourceRoot = source->getRootItem())
					model->addItem(ItemImpl::copyOf(*sourceRoot));
		}
	}
	// Has to come after the last item, because it sorts the tree and copies it as the default. An
	// item added later would be missing from what reset brings back.
	model->finishSetup();
	return model;
}

void registerModel(FCustomSettingsNode& node)
{
	// The cache takes its own reference before the temporary one ends. If the name is already
	// cached, the new model is released here and the first one stays.
	ModelCache::instance().add(createModel(node).get());
}

FCustomSettingsNode* findSettingsNode(const UIDescription& description, const char8* name)
{
	FTagNode* resources = description.getSection(kSkinResources, false);
	if(!resources || !name)
		return nullptr;
	for(FTagNode* child : resources->getChildren())
		if(child->isKind(kSkinCustomSettings) && std::strcmp(child->getAttributeText("name"), name) == 0)
			return static_cast<FCustomSettingsNode*>(child);
	return nullptr;
}

Core::ReferencePtr<ModelImpl> createModelByName(const UIDescription& description, const char8* name)
{
	// Builds a fresh model on each call and does not cache it, so changes to it do not reach the
	// cached model of that name.
	FCustomSettingsNode* node = findSettingsNode(description, name);
	return node ? createModel(*node) : Core::ReferencePtr<ModelImpl>();
}

UView* createSettingsView(FViewNode& node, IController* owner, const UIDescription& description)
{
	const char8* settingsName = node.getAttributeText("settings");
	FCustomSettingsNode* settingsNode = findSettingsNode(description, settingsName);
	// Any other object the owner holds under the name leaves the choice to the model.
	ControllerPtr controller;
	// A controller supplied by the owner comes first and brings its own model, so the cache is not
	// consulted for it.
	if(owner)
		if(ControllerImpl* supplied = findSuppliedController(*owner, settingsName))
			controller = ControllerPtr(supplied);
	if(!controller)
	{
		ModelPtr model = ModelCache::instance().find(settingsName);
		// A model built here is not added to the cache; it lives through the references of the
		// controller and its other holders.
		if(!model && settingsNode)
			model = ModelPtr(createModel(*settingsNode).get());
		// The cache hands out the Model interface, but the controller is built on a ModelImpl.
		auto* impl = dynamic_cast<ModelImpl*>(model.get());
		if(!impl)
			return nullptr;
		controller = ControllerPtr::adopt(new ControllerImpl(impl));
	}
	// Needed even with a supplied controller or a cached model, because the kind of view is read
	// from this node.
	if(!settingsNode)
		return nullptr;
	// The zeros stand for spacing values that the attribute does not give.
	int32 spacing[4] = {0, 0, 0, 0};
	parseCommaSeparatedInts(node.findAttribute("spacing"), spacing, 4);
	ControllerImpl* impl = controller->getImpl();
	// The factory and the owner are set before createView, so both are in place when the view is
	// built.
	impl->setViewFactory(createViewFactory(readViewKind(*settingsNode), spacing).get());
	impl->setOwner(owner);
	return impl->createView(node.getRect());
}

void registerWithUIWizard()
{
	// Until this has run, the wizard has no creator from here for "customview" elements.
	UIWizard::registerViewCreator("customview", createCustomView);
}

} // namespace Quillmark::CustomSettings
