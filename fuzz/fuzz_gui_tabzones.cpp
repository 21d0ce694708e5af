// Registry calls and a tab zone's skin attributes are outside data (plug-in texts, skins): the
// input, split at line feeds, first gives the "anchor", "selector", "borders", "scrollers" and
// "focus-id" texts of a tab zone node, then a script of steps, each a step byte and the lines
// it reads: registering, updating, invalidating and unregistering components by path texts
// with info texts, strategist choices and item ids; selecting, stepping and restoring tabs;
// resizing and drawing. The registry, the model the components go into and the zone live on
// the headless platform. After every step each registry entry lies below an accepted root and
// every tab row names items of the model; at the end the registry is empty again.
#include "archive/FAttributes.h"
#include "base/ClassFactory.h"
#include "fuzz/FuzzHeadlessDesktop.h"
#include "fuzz/FuzzLines.h"
#include "gui/customsettings/CustomSettingsModel.h"
#include "gui/skin/IController.h"
#include "gui/skin/SkinNodes.h"
#include "gui/skin/XmlAttributeList.h"
#include "gui/values/StringListValue.h"
#include "gui/window/UWindow.h"
#include "gui/zones/IStrategist.h"
#include "gui/zones/ProviderRegistry.h"
#include "gui/zones/TabRequestor.h"
#include "gui/zones/TabZoneController.h"
#include "gui/zones/TabZoneView.h"
#include "gui/zones/ZoneViewsDynamicConfiguration.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

using namespace Quillmark;
using namespace Quillmark::FuzzLines;

namespace {

// Turns each byte into one UTF-16 unit without decoding UTF-8. Where char is signed, byte 0xE9
// becomes 0xFFE9, so titles and tips can hold unusual units.
std::u16string wide(const std::string& text)
{
	return std::u16string(text.begin(), text.end());
}

// Makes no component: the entries' items stay without views.
class NoComponents : public ZoneComponents::IZoneComponentProvider
{
public:
	tresult queryInterface(const FUID&, void** obj) override
	{
		*obj = nullptr;
		return ResultNoInterface;
	}
	// The counts are constant because the one instance is a static object: releasing it must not
	// delete it.
	uint32 addRef() override { return 1; }
	uint32 release() override { return 1; }
	tresult createComponent(const char8*, ZoneComponents::IZoneComponentContext*, FUnknown** component) override
	{
		*component = nullptr;
		return ResultFalse;
	}
	void releaseComponent(const char8*, ZoneComponents::IZoneComponentContext*, FUnknown*) override {}
};

// Registered by address with each component, so it has to outlive the entries; static storage
// gives it that.
NoComponents gProvider;

// Picks the placement strategy from the remainder of choice by three: 0 gives none, 1 a neighbour
// strategy, 2 an index strategy. With choice 4 and value 7 the result is a neighbour strategy at
// position 3; with choice 5 and value 100 it is index -28.
IPtr<FUnknown> makeStrategist(int32 choice, const std::string& neighbor, int32 value)
{
	if(choice % 3 == 0)
		return {};
	const bool byNeighbor = choice % 3 == 1;
	auto made = owned(ClassFactory::instance()->createByCID(byNeighbor ? ZoneComponents::INeighborStrategy::iid
	                                                                   : ZoneComponents::IIndexStrategy::iid));
	// The factory can answer nothing for a class id; the component is then registered without a
	// strategist.
	if(!made)
		return {};
	if(byNeighbor)
	{
		auto* face = static_cast<ZoneComponents::INeighborStrategy*>(made.get());
		face->setNeighbor(neighbor.c_str());
		face->setPosition(value % 4);
	}
	else
		static_cast<ZoneComponents::IIndexStrategy*>(made.get())->setIndex(value - 128);
	return made;
}

// Depth 0 is the registry's own root, whose name is not checked. Depth 1 must be one of the roots
// and depth 2 one of the zones, as in "project:lowerzone"; names further down are free.
void checkEntry(const ZoneComponents::PathEntry& entry, int32 depth)
{
	static const char* const kRoots[] = {"project", "mixer"};
	static const char* const kZones[] = {"lowerzone", "rightzone", "leftzone", "toolbar"};
	auto among = [&](const auto& names) {
		for(const char* name : names)
			if(entry.name == name)
				return true;
		return false;
	};
	if(depth == 1)
		check(among(kRoots));
	if(depth == 2)
		check(among(kZones));
	for(const auto& child : entry.children)
		checkEntry(*child, depth + 1);
}

// Lists a child's descendants before the child itself, so "project:lowerzone:x" comes before
// "project:lowerzone" and that before "project". The starting entry adds no path of its own.
void collectPaths(const ZoneComponents::PathEntry& entry, std::string prefix, std::vector<std::string>& paths)
{
	for(const auto& child : entry.children)
	{
		const std::string path = prefix.empty() ? child->name : prefix + ":" + child->name;
		collectPaths(*child, path, paths);
		paths.push_back(path);
	}
}

// Lists a parent before its children. The pointers are borrowed from the tree, so the list is only
// good until the model's items change.
void collectItems(CustomSettings::Item* item, std::vector<CustomSettings::Item*>& items)
{
	for(const CustomSettings::ItemPtr& child : item->getChildren())
	{
		items.push_back(child.get());
		collectItems(child.get(), items);
	}
}

CustomSettings::ItemPtr tab(const char* focusId, std::vector<CustomSettings::ItemPtr> children = {})
{
	CustomSettings::ItemDesc desc;
	desc.name = focusId;
	desc.focusID = focusId;
	desc.type = CustomSettings::kItemTemplate;
	CustomSettings::ItemPtr item = CustomSettings::ItemImpl::make(desc);
	for(const CustomSettings::ItemPtr& child : children)
		item->addChild(child.get());
	return item;
}

// The node's texts are taken from the input in this order, so moving a name changes the meaning of
// existing inputs.
const char8* const kProperties[] = {"anchor", "selector", "borders", "scrollers", "focus-id"};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	if(!FuzzHeadlessDesktop::setUpOnce() || size > 4096)
		return 0;
	ZoneComponents::ProviderRegistry* registry = ZoneComponents::ProviderRegistry::instance(true);
	if(!registry)
		return 0;

	FUniversalNode node;
	XmlAttributeList list;
	XmlAttributeList::setRect(list, "rect", Rect(0, 0, 300, 200));
	node.readAttributes(list);
	// An empty line adds no property, which lets the zone be built with that setting absent.
	for(const char8* name : kProperties)
		if(std::string text = nextPart(data, size); !text.empty())
		{
			auto* property = new FPropertyNode;
			property->setName(name);
			property->setData(text.c_str());
			node.addChild(property);
		}

	CustomSettings::ModelImplPtr model = CustomSettings::ModelImpl::make();
	model->name = "FuzzTabs";
	// The path is one of the root and zone pairs that checkEntry accepts, so components registered
	// below it have a model to go to.
	model->setFocusPath("project:lowerzone");
	model->addItem(tab("a"));
	// The nested tabs give the zone a second level to select in and to step through.
	model->addItem(tab("b", {tab("b1"), tab("b2")}));
	model->addItem(tab("c"));
	model->finishSetup();
	std::vector<CustomSettings::ModelImplPtr> models{model};
	// The callback refers to the vector instead of copying it. The vector is declared first and is
	// therefore destroyed after the configuration.
	ZoneViews::ZoneViewsDynamicConfiguration configuration(registry, [&models] { return models; });

	IPtr<FController> owner = owned(new FController);
	IPtr<Binding::StringListValue> selector = owned(new Binding::StringListValue);
	// The controller's "page" object names "b2", a tab of the second level, so following it means
	// selecting the parent "b" as well.
	selector->addString(u"b2");
	owner->setObject(static_cast<CmObject*>(selector.get()), "page", false);
	IPtr<ZoneViews::TabZoneController> controller = owned(new ZoneViews::TabZoneController(model.get(), owner));
	IPtr<ZoneViews::TabZoneView> zone = owned(controller->createZoneView(Rect(0, 0, 300, 200), node));
	IPtr<UWindow> window = owned(new UWindow(Rect(0, 0, 400, 300), 0, u"tabs"));
	window->open();
	window->addView(IPtr<UView>(zone));

	// The script ends with the input or after 64 steps, which bounds the time of one run.
	for(int32 steps = 0; size > 0 && steps < 64; steps++)
	{
		const int32 step = nextByte(data, size);
		// The remainder picks the action, so every step byte is valid: 27 restores a tab, and a
		// remainder of 9 reaches the default case.
		switch(step % 10)
		{
		case 0:
		{
			const std::string path = nextPart(data, size);
			const std::string id = nextPart(data, size);
			const std::string title = nextPart(data, size);
			const std::string neighbor = nextPart(data, size);
			// The two are declared in one statement but still read left to right, choice first.
			const int32 choice = nextByte(data, size), value = nextByte(data, size);
			IPtr<FUnknown> strategist = makeStrategist(choice, neighbor, value);
			// The info structure only points into these strings, so the converted title needs a
			// name of its own to stay alive until the registration call returns.
			const std::u16string wideTitle = wide(title);
			ZoneComponents::ZoneComponentInfo info;
			info.id = id.c_str();
			info.title = wideTitle.c_str();
			// One byte drives several fields: 130 gives type 1, priority 2 and, depending on the
			// strategist, position 2 or index 2.
			info.componentType = value % 3;
			info.priority = value - 128;
			info.strategist = strategist.get();
			registry->registerComponent(path.c_str(), &info, &gProvider);
			break;
		}
		case 1:
		{
			const std::string path = nextPart(data, size);
			const std::u16string tip = wide(nextPart(data, size));
			// Only the tip is filled in; the other fields keep the structure's defaults.
			ZoneComponents::ZoneComponentInfo info;
			info.tip = tip.c_str();
			registry->updateComponentInfo(path.c_str(), &info);
			break;
		}
		case 2:
			registry->unregisterComponent(nextPart(data, size).c_str());
			break;
		case 3:
			registry->invalidateComponent(nextPart(data, size).c_str());
			break;
		case 4:
		{
			// Gathered anew for this step, because earlier steps may have changed the model's
			// items.
			std::vector<CustomSettings::Item*> items;
			collectItems(model->getRootItem().get(), items);
			// Read even if there turn out to be no items, so the rest of the script doesn't shift
			// with the state of the model. With just the items a, b, b1, b2 and c, 7 picks b1.
			const int32 index = nextByte(data, size);
			if(!items.empty())
				controller->selectItemNow(items[size_t(index) % items.size()]);
			break;
		}
		case 5:
			controller->selectNext();
			break;
		case 6:
			controller->selectPrevious();
			break;
		case 7:
		{
			IPtr<FAttributes> attributes = owned(new FAttributes);
			// The text is stored under the same key that the restoring call is given. It may name
			// no tab at all.
			attributes->setString8("tab", nextPart(data, size).c_str());
			ZoneViews::restoreShownTab(window.get(), *attributes, "tab");
			break;
		}
		case 8:
		{
			// Twice a byte gives 0 to 510, so the zone can be empty or larger than its window of
			// 400 by 300.
			const int32 width = nextByte(data, size) * 2, height = nextByte(data, size) * 2;
			zone->setRect(Rect(0, 0, width, height), true);
			break;
		}
		default:
			// Installs before drawing, so the picture is made from the configuration as it stands
			// after the script's changes so far.
			configuration.installAll();
			window->redraw();
			break;
		}
		checkEntry(registry->getRoot(), 0);
		// Each row's items are tested against the current root: a row that still held an item
		// taken out of the model would fail here.
		CustomSettings::Item* root = model->getRootItem().get();
		for(const CustomSettings::ItemNodePtr& row : controller->getLevels().rows)
			for(const CustomSettings::ItemPtr& item : row->items)
				check(root->isDescendant(item.get()));
		// One content container and at most one view per row, wherever a strategy keeps them.
		if(UView* content = controller->getContentView())
			check(UView::isDescendant(content, zone.get()));
		check(zone->findViewsOfClass("RodaridContainerView", true).size() <= 1);
		check(zone->findViewsOfClass("TabContainerView", true).size() <= size_t(controller->countTabControllers()));
	}

	// Every entry goes again, deepest first: the registry is the process's.
	std::vector<std::string> paths;
	// The paths are copied out first because unregistering changes the tree that the walk goes
	// through.
	collectPaths(registry->getRoot(), "", paths);
	for(const std::string& path : paths)
		registry->unregisterComponent(path.c_str());
	// An entry left behind would still be there in the next run and make its result depend on
	// earlier inputs.
	check(registry->getRoot().childCount() == 0);
	// The extra release belongs to a successful removal only; the reference held by the zone
	// pointer itself is dropped by the assignment that follows.
	if(window->removeView(zone.get()))
		zone->release();
	zone = nullptr;
	// The view goes before the controller that created it, and both before the window is closed.
	controller = nullptr;
	// Requests parked for the window go with it.
	window->closeAndRelease();
	return 0;
}
