/*
 * Fills custom-settings models with items made from registry entries. installAll walks the models
 * that have a focus path, while providerAdded and providerRemoved pick the one model that best
 * matches the changed path. Configuring looks up the model's entry in the registry, and addEntries
 * and addEntry turn it into items, placed by the entry's strategist if it has one. After such a
 * pass the model is told that it changed.
 */
#include "gui/zones/ZoneViewsDynamicConfiguration.h"

#include "base/OneTimeProcedure.h"
#include "gui/customsettings/CustomSettingsItemFilter.h"
#include "gui/customsettings/CustomSettingsModelCache.h"
#include "gui/zones/IStrategist.h"
#include "gui/zones/ProviderRegistry.h"

namespace Quillmark::ZoneViews {

using CustomSettings::Item;
using CustomSettings::ItemDesc;
using CustomSettings::ItemImpl;
using CustomSettings::ItemPtr;
using CustomSettings::ModelImpl;
using CustomSettings::ModelImplPtr;
namespace Filters = CustomSettings::Filters;
using ZoneComponents::IdPath;
using ZoneComponents::PathEntry;

namespace {

const OneTimeProcedure installCustomItems(&ZoneViewsDynamicConfiguration::installAllCached,
                                          "InstallCustomItemsForZoneComponents", 100);

} // namespace

ZoneViewsDynamicConfiguration& ZoneViewsDynamicConfiguration::instance()
{
	// Passing the function rather than its result means that the cache is read anew for each
	// request.
	static ZoneViewsDynamicConfiguration configuration(ZoneComponents::ProviderRegistry::instance(true), &cachedModels);
	return configuration;
}

bool ZoneViewsDynamicConfiguration::installAllCached()
{
	instance().installAll();
	return true;
}

std::vector<ModelImplPtr> ZoneViewsDynamicConfiguration::cachedModels()
{
	std::vector<CustomSettings::ModelPtr> cached;
	CustomSettings::ModelCache::instance().collectWithFocusPath(cached);
	std::vector<ModelImplPtr> models;
	for(const CustomSettings::ModelPtr& model : cached)
		if(auto* impl = dynamic_cast<ModelImpl*>(model.get()))
			models.emplace_back(impl);
	return models;
}

ZoneViewsDynamicConfiguration::ZoneViewsDynamicConfiguration(ZoneComponents::ProviderRegistry* registry, ModelSource models)
    : registry(registry), models(std::move(models))
{
	if(registry)
	{
		// The count keeps the registry in existence until the destructor has taken the listener
		// out, which it does before giving the count back.
		registry->addRef();
		registry->addListener(this);
	}
}

ZoneViewsDynamicConfiguration::~ZoneViewsDynamicConfiguration()
{
	if(registry)
	{
		registry->removeListener(this);
		registry->release();
	}
}

void ZoneViewsDynamicConfiguration::installAll()
{
	if(!models)
		return;
	for(const ModelImplPtr& model : models())
		if(model && model->hasFocusPath())
			configureModel(model.get());
}

void ZoneViewsDynamicConfiguration::configureModel(ModelImpl* model)
{
	if(!model || !registry)
		return;
	addEntries(model->getRootItem().get(), registry->findEntry(model->getFocusPath()));
	model->modelHasChanged(true);
}

void ZoneViewsDynamicConfiguration::providerAdded(const IdPath& idPath)
{
	if(ModelImplPtr model = modelFor(idPath))
		configureModel(model.get());
}

void ZoneViewsDynamicConfiguration::providerRemoved(const IdPath& idPath)
{
	ModelImplPtr model = modelFor(idPath);
	ItemPtr root = model ? model->getRootItem() : nullptr;
	if(!root)
		return;
	std::string text;
	CustomSettings::joinIdPath(idPath, text);
	if(Item* child = root->findChild(Filters::IDPathFilter(text)))
		root->removeChild(child);
	model->modelHasChanged(true);
}

ModelImplPtr ZoneViewsDynamicConfiguration::modelFor(const IdPath& idPath) const
{
	return models ? bestCovering(models(), idPath) : nullptr;
}

ModelImplPtr ZoneViewsDynamicConfiguration::bestCovering(const std::vector<ModelImplPtr>& list, const IdPath& idPath)
{
	ModelImplPtr best;
	int32 bestCount = 0;
	for(const ModelImplPtr& model : list)
	{
		if(!model)
			continue;
		// Leading parts only: the count stops at the first difference.
		const IdPath& path = model->getFocusPath();
		int32 shared = 0;
		while(size_t(shared) < path.size() && size_t(shared) < idPath.size() && path[shared] == idPath[shared])
			shared++;
		// The strict comparison keeps the earliest model on a tie and rejects a count of 0. For
		// the path a, b, x, a model at a, b counts 2 and beats one at a, c, which counts 1.
		if(shared > bestCount)
		{
			best = model;
			bestCount = shared;
		}
	}
	return best;
}

void ZoneViewsDynamicConfiguration::addEntries(Item* item, const PathEntry* entry)
{
	if(!item || !entry)
		return;
	// An entry without children is itself the item to add; otherwise its children are added and
	// the entry gets no item of its own here.
	if(entry->children.empty())
	{
		addEntry(item, item->findChild(Filters::ItemFocusIDFilter(entry->name)), entry);
		return;
	}
	for(const auto& child : entry->children)
	{
		// Held: addEntry may replace the item that was found.
		ItemPtr found(item->findChild(Filters::ItemFocusIDFilter(child->name)));
		addEntry(item, found.get(), child.get());
		addEntries(found.get(), child.get());
	}
}

void ZoneViewsDynamicConfiguration::addEntry(Item* parent, Item* existing, const PathEntry* entry)
{
	if(!parent || !entry)
		return;
	// A leaf with a creator replaces the item that was found; anything else leaves an existing
	// item as it is. The old item goes before computeIndex runs, so the strategist sees only the
	// children that stay.
	if(entry->children.empty() && entry->creator)
	{
		if(existing)
			parent->removeChild(existing);
	}
	else if(existing)
		return;

	ItemPtr item = ItemImpl::make(describe(*entry));
	int32 index = 0;
	void* face = nullptr;
	if(entry->strategist && entry->strategist->queryInterface(IStrategist::iid, &face) == ResultOk && face)
	{
		IPtr<IStrategist> strategist = owned(static_cast<IStrategist*>(face));
		index = strategist->computeIndex(parent);
	}
	insertAfter(parent, item.get(), index);
}

void ZoneViewsDynamicConfiguration::insertAfter(Item* parent, Item* item, int32 index)
{
	// With children A, B, C, index 0, which addEntry uses when there is no strategist, gives A, X,
	// B, C. Index -1 puts X first, and 3 or -2 puts it at the end.
	if(index == -1)
		parent->insertChild(item, 0);
	else if(index < 0 || index >= parent->countChildren())
		parent->addChild(item);
	else
		parent->insertChild(item, index + 1);
}

ItemDesc ZoneViewsDynamicConfiguration::describe(const PathEntry& entry)
{
	ItemDesc desc;
	desc.title = entry.title;
	desc.tooltip = entry.tip;
	desc.symbol = entry.symbol;
	desc.priority = entry.priority;
	desc.number = entry.itemNumber;
	desc.focusID = entry.name;
	// The focus ID carries the entry's name, which addEntries searches by; the plain ID falls back
	// to that name only when the entry has none of its own.
	desc.id = entry.id.empty() ? entry.name : entry.id;
	entry.pathOf(desc.idPath);
	desc.type = kComponentItemType;
	return desc;
}

} // namespace Quillmark::ZoneViews
