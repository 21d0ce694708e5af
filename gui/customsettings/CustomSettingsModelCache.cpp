/*
 * Keeps models in a name-ordered map and answers every search with a counted reference. A search
 * by name uses the map's own lookup, while the searches by focus path walk the models in name
 * order, which makes their results repeatable. A model handed out stays alive for its holder even
 * after clear().
 */
#include "gui/customsettings/CustomSettingsModelCache.h"

namespace Quillmark::CustomSettings {

ModelCache& ModelCache::instance()
{
	// A function-local static: its first creation is guarded, and it goes at exit.
	static ModelCache cache;
	return cache;
}

void ModelCache::add(Model* model)
{
	if(model)
		models.emplace(model->getName(), ModelPtr(model));
}

ModelPtr ModelCache::find(const std::string& name) const
{
	auto found = models.find(name);
	return found == models.end() ? ModelPtr() : found->second;
}

ModelPtr ModelCache::findByFocusPath(const IdPath& parts) const
{
	for(const auto& [name, model] : models)
		if(equalIdPaths(model->getFocusPath(), parts))
			return model;
	return {};
}

ModelPtr ModelCache::findBestMatch(const IdPath& parts) const
{
	ModelPtr best;
	int32 bestCount = 0;
	for(const auto& [name, model] : models)
	{
		const int32 count = countCommonIdPathParts(model->getFocusPath(), parts);
		// Strictly greater, so the earlier model keeps a tie: counts of 2, 3 and 3 return the
		// second model. Starting from 0 rules out models with nothing in common.
		if(count > bestCount)
		{
			best = model;
			bestCount = count;
		}
	}
	return best;
}

bool ModelCache::collectMatching(const IdPath& parts, std::vector<ModelPtr>& out) const
{
	for(const auto& [name, model] : models)
		if(countCommonIdPathParts(model->getFocusPath(), parts) >= static_cast<int32>(parts.size()))
			out.push_back(model);
	return !out.empty();
}

bool ModelCache::collectWithFocusPath(std::vector<ModelPtr>& out) const
{
	for(const auto& [name, model] : models)
		if(model->hasFocusPath())
			out.push_back(model);
	return !out.empty();
}

} // namespace Quillmark::CustomSettings
