#pragma once
// The process-wide cache of custom-settings models, by name in byte-wise order: the skin's
// models are put here when a description is completed, and controllers, accordions and zone
// views find them again by name or by focus path. Models stay while the program runs.

#include "gui/customsettings/CustomSettingsModel.h"

#include <map>
#include <string>
#include <vector>

namespace Quillmark::CustomSettings {

class ModelCache
{
public:
	static ModelCache& instance();

	// The first model of a name stays; a later one of the same name is not taken.
	void add(Model* model);
	ModelPtr find(const std::string& name) const;
	// The first in name order whose focus path equals the parts.
	ModelPtr findByFocusPath(const IdPath& parts) const;
	// The most positions in common with the parts; the first in name order wins a tie; null
	// when no model has any.
	ModelPtr findBestMatch(const IdPath& parts) const;
	// Appends, in name order, the models whose focus path starts with all the parts (every
	// model for no parts); true when the list is not empty afterwards.
	bool collectMatching(const IdPath& parts, std::vector<ModelPtr>& out) const;
	bool collectWithFocusPath(std::vector<ModelPtr>& out) const;
	void clear() { models.clear(); }

private:
	ModelCache() = default;

	std::map<std::string, ModelPtr> models;
};

} // namespace Quillmark::CustomSettings
