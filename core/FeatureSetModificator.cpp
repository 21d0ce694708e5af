#include "core/FeatureSetModificator.h"

#include <algorithm>

namespace Quillmark::Model {

namespace FeatureSetModificator {

int32 Context::Decorated::state(Core::StringView name)
{
	if(const FeatureOverride* found = modificator->find(name))
		return found->state;
	return base ? base->state(name) : IFeatureSet::kUnknown;
}

int32 Context::Decorated::getInt(Core::StringView name, int32& value)
{
	if(const FeatureOverride* found = modificator->find(name))
	{
		if(found->state == 0)
			value = found->intValue;
		return found->state;
	}
	return base ? base->getInt(name, value) : IFeatureSet::kUnknown;
}

int32 Context::Decorated::getDouble(Core::StringView name, double& value)
{
	if(const FeatureOverride* found = modificator->find(name))
	{
		if(found->state == 0)
			value = found->doubleValue;
		return found->state;
	}
	return base ? base->getDouble(name, value) : IFeatureSet::kUnknown;
}

std::unique_ptr<IFeatureSet> Context::decorate(std::unique_ptr<IFeatureSet> base)
{
	return std::make_unique<Decorated>(this, std::move(base));
}

void Context::setState(Core::StringView name, int32 state)
{
	overrides[name].state = state;
}

void Context::setInt(Core::StringView name, int32 state, int32 value)
{
	FeatureOverride& entry = overrides[name];
	entry.state = state;
	entry.intValue = value;
}

void Context::setDouble(Core::StringView name, int32 state, double value)
{
	FeatureOverride& entry = overrides[name];
	entry.state = state;
	entry.doubleValue = value;
}

bool Context::removeOverride(Core::StringView name)
{
	return overrides.erase(name) != 0;
}

const FeatureOverride* Context::find(Core::StringView name) const
{
	auto it = overrides.find(name);
	return it == overrides.end() ? nullptr : &it->second;
}

void install(Core::IComponentRegistry& registry)
{
	if(!Detail::isPresent(registry, IFeatureSetModificator::interfaceName))
		registry.set(Core::makeOwningRecord<IFeatureSetModificator>(new Context));
}

void install(Core::IComponentRegistry& registry, std::unique_ptr<IFeatureSet> base)
{
	install(registry);
	Core::currentProvider<IFeatureSet> = nullptr;
	std::unique_ptr<IFeatureSet> decorated = getFeatureSetModificator(false)->decorate(std::move(base));
	registry.set(Core::makeOwningRecord<IFeatureSet>(decorated.release()));
}

} // namespace FeatureSetModificator

IFeatureSetModificator* getFeatureSetModificator(bool force)
{
	return Core::getComponent<IFeatureSetModificator, FeatureSetModificator::Context>(force);
}

IFeatureSetModificator* getFeatureSetModificator()
{
	return getFeatureSetModificator(false);
}

ScopedFeatureOverride::ScopedFeatureOverride(int32 state, const char8* const* names, size_t count)
{
	takeNames(names, count);
	for(const char8* name : this->names)
		getFeatureSetModificator(false)->setState(name, state);
}

ScopedFeatureOverride::ScopedFeatureOverride(int32 state, const char8* const* names, size_t count, int32 value)
{
	takeNames(names, count);
	for(const char8* name : this->names)
		getFeatureSetModificator(false)->setInt(name, state, value);
}

ScopedFeatureOverride::ScopedFeatureOverride(int32 state, const char8* const* names, size_t count, double value)
{
	takeNames(names, count);
	for(const char8* name : this->names)
		getFeatureSetModificator(false)->setDouble(name, state, value);
}

ScopedFeatureOverride::ScopedFeatureOverride(ScopedFeatureOverride&& other) noexcept : names(other.names)
{
	other.names.removeAll();
}

ScopedFeatureOverride& ScopedFeatureOverride::operator=(ScopedFeatureOverride&& other) noexcept
{
	if(this != &other)
	{
		undo();
		names = other.names;
		other.names.removeAll();
	}
	return *this;
}

ScopedFeatureOverride::~ScopedFeatureOverride()
{
	undo();
}

void ScopedFeatureOverride::undo()
{
	for(const char8* name : names)
		getFeatureSetModificator(false)->removeOverride(name);
}

void ScopedFeatureOverride::takeNames(const char8* const* list, size_t count)
{
	names.reserve(std::max<size_t>(4, count));
	for(size_t i = 0; i < count; i++)
		names.add(list[i]);
}

} // namespace Quillmark::Model
