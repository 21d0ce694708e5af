#pragma once
// Turns the registered zone components into items of the custom-settings models that the
// zones show: it listens to the registry, puts a component's item into the model whose ID path
// covers the component's path (where its strategist says) and takes it out again when the
// component is unregistered. At start-up it fills every model from the registry.

#include "gui/customsettings/CustomSettingsModel.h"
#include "gui/zones/IZoneComponentsProviderRegistry.h"

#include <functional>
#include <vector>

namespace Quillmark::ZoneComponents {
class PathEntry;
class ProviderRegistry;
} // namespace Quillmark::ZoneComponents

namespace Quillmark::ZoneViews {

class ZoneViewsDynamicConfiguration : public ZoneComponents::ProviderRegistryListener
{
public:
	// The models to fill, in ascending order of their names.
	using ModelSource = std::function<std::vector<CustomSettings::ModelImplPtr>()>;

	// The process's configuration over the process's registry and the cache of models: made on
	// first use, ended at exit.
	static ZoneViewsDynamicConfiguration& instance();
	// The start-up step "InstallCustomItemsForZoneComponents".
	static bool installAllCached();
	// The cached models of the process, by name.
	static std::vector<CustomSettings::ModelImplPtr> cachedModels();

	// Listens to the registry from construction to destruction.
	ZoneViewsDynamicConfiguration(ZoneComponents::ProviderRegistry* registry, ModelSource models);
	ZoneViewsDynamicConfiguration(const ZoneViewsDynamicConfiguration&) = delete;
	ZoneViewsDynamicConfiguration& operator=(const ZoneViewsDynamicConfiguration&) = delete;
	~ZoneViewsDynamicConfiguration();

	// Every model with an ID path, from the registry.
	void installAll();
	void configureModel(CustomSettings::ModelImpl* model);

	void providerAdded(const ZoneComponents::IdPath& idPath) override;
	void providerRemoved(const ZoneComponents::IdPath& idPath) override;

	// Among models in name order, the first that shares the most leading parts with the path;
	// null when none shares a part.
	static CustomSettings::ModelImplPtr bestCovering(const std::vector<CustomSettings::ModelImplPtr>& models,
	                                                 const ZoneComponents::IdPath& idPath);
	static void addEntries(CustomSettings::Item* item, const ZoneComponents::PathEntry* entry);
	static void addEntry(CustomSettings::Item* parent, CustomSettings::Item* existing, const ZoneComponents::PathEntry* entry);
	// After the child at the index; -1 first; any other index without a child at the end.
	static void insertAfter(CustomSettings::Item* parent, CustomSettings::Item* item, int32 index);
	// The item description that a registry entry stands for.
	static CustomSettings::ItemDesc describe(const ZoneComponents::PathEntry& entry);

	// The type flags of a component's item: "template" and the provided mark.
	static constexpr int32 kComponentItemType = CustomSettings::kItemTemplate | CustomSettings::kItemProvided;

private:
	CustomSettings::ModelImplPtr modelFor(const ZoneComponents::IdPath& idPath) const;

	ZoneComponents::ProviderRegistry* registry; // counted
	ModelSource models;
};

} // namespace Quillmark::ZoneViews
