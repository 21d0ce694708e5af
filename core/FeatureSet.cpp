#include "core/FeatureSet.h"

#include <cstring>

namespace Quillmark::Model {

namespace {
using DefaultFeatureSet = FeatureSet::Context;
}

bool Detail::isPresent(Core::IComponentRegistry& registry, const char8* interfaceName)
{
	Core::FoundComponent found = registry.find(interfaceName);
	return found.object && found.name && std::strcmp(found.name, interfaceName) == 0;
}

void FeatureSet::install(Core::IComponentRegistry& registry, int32 code)
{
	Core::currentProvider<IFeatureSet> = nullptr;
	if(!Detail::isPresent(registry, IFeatureSet::interfaceName))
		registry.set(Core::makeOwningRecord<IFeatureSet>(new Context(code)));
}

IFeatureSet* getFeatureSet(bool force)
{
	return Core::getComponent<IFeatureSet, DefaultFeatureSet>(force);
}

IFeatureSet* getFeatureSet()
{
	return getFeatureSet(false);
}

bool isFeatureEnabled(Core::StringView name)
{
	return getFeatureSet(false)->state(name) == 0;
}

int32 getFeatureInt(Core::StringView name)
{
	int32 value = 0;
	if(getFeatureSet(false)->getInt(name, value) != 0)
		return 0;
	return value;
}

double getFeatureDouble(Core::StringView name)
{
	double value = 0.0;
	if(getFeatureSet(false)->getDouble(name, value) != 0)
		return 0.0;
	return value;
}

int32 getFeatureIntClamped(Core::StringView name)
{
	uint32 value = static_cast<uint32>(getFeatureInt(name));
	return value > 2147483647u ? 2147483647 : static_cast<int32>(value);
}

} // namespace Quillmark::Model
