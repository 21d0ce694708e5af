#include "core/FeatureRegistry.h"

#include <cfloat>
#include <cmath>

namespace Quillmark::Model::FeatureRegistry {

namespace {

bool isZero(float value)
{
	return std::fabs(value) <= FLT_EPSILON;
}

} // namespace

size_t Context::Data::NameHash::operator()(Core::StringView name) const
{
	uint64 hash = 14695981039346656037ull;
	for(char8 c : name)
	{
		hash ^= static_cast<uint8>(c);
		hash *= 1099511628211ull;
	}
	return static_cast<size_t>(hash);
}

Context::View::View(Data* data) : data(data)
{
	data->retain();
}

Context::View::~View()
{
	data->release();
}

const FeatureDefinition* Context::View::findOn(Core::StringView name, int32& code) const
{
	auto it = data->features.find(name);
	if(it == data->features.end())
	{
		code = kUnknown;
		return nullptr;
	}
	const FeatureDefinition* definition = it->second.get();
	if(!definition || isZero(definition->value))
	{
		code = kOff;
		return nullptr;
	}
	code = kOn;
	return definition;
}

int32 Context::View::state(Core::StringView name)
{
	int32 code = kUnknown;
	findOn(name, code);
	return code;
}

int32 Context::View::getInt(Core::StringView name, int32& value)
{
	int32 code = kUnknown;
	if(const FeatureDefinition* definition = findOn(name, code))
		value = static_cast<int32>(definition->value);
	return code;
}

int32 Context::View::getDouble(Core::StringView name, double& value)
{
	int32 code = kUnknown;
	if(const FeatureDefinition* definition = findOn(name, code))
		value = static_cast<double>(definition->value);
	return code;
}

Context::Context() : data(new Data) {}

Context::~Context()
{
	data->release();
}

std::unique_ptr<IFeatureSet> Context::createView()
{
	return std::make_unique<View>(data);
}

bool Context::registerFeature(const FeatureDefinition& definition)
{
	std::unique_ptr<FeatureDefinition>& slot = data->features[Core::StringView(definition.name)];
	if(slot)
		return false;
	slot = std::make_unique<FeatureDefinition>(definition);
	return true;
}

bool Context::unregisterFeature(Core::StringView name)
{
	auto it = data->features.find(name);
	if(it == data->features.end() || !it->second || isZero(it->second->value))
		return false;
	it->second.reset();
	return true;
}

void install(Core::IComponentRegistry& registry, std::unique_ptr<Context> context)
{
	if(!context)
		context = std::make_unique<Context>();
	registry.set(Core::makeOwningRecord<IFeatureSet>(context->createView().release()));
	registry.set(Core::makeOwningRecord<IFeatureRegistry>(context.release()));
}

} // namespace Quillmark::Model::FeatureRegistry

namespace Quillmark::Model {

IFeatureRegistry* getFeatureRegistry()
{
	return Core::getComponent<IFeatureRegistry, FeatureRegistry::Context>(false);
}

} // namespace Quillmark::Model
