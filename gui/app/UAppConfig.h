#pragma once
// The application's configuration object: which description it belongs to, and the feature
// table that service installation hands to the feature registry. A description makes one on
// first use and keeps it; a later application with the same description takes it over.

#include "base/FObject.h"
#include "core/FeatureRegistry.h"

#include <memory>

namespace Quillmark {

struct ApplicationDescription;

class UAppConfig : public FObject
{
public:
	SW_OBJECT_CLASS(UAppConfig, FObject)

	explicit UAppConfig(ApplicationDescription* description = nullptr) : description(description) {}

	// The description's configuration, made on first use; its description becomes this one.
	// One reference for the caller.
	static IPtr<UAppConfig> getOrCreate(ApplicationDescription& description);

	ApplicationDescription* getDescription() const { return description; }
	void setDescription(ApplicationDescription* value) { description = value; }

	// Handed over at installation (null afterwards); an empty table is made when none was set.
	std::unique_ptr<Model::FeatureRegistry::Context> features;

private:
	ApplicationDescription* description = nullptr; // not owned
};

} // namespace Quillmark
