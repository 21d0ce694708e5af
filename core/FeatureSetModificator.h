#pragma once
// Temporary overrides laid over a feature set.

#include "core/ArrayList.h"
#include "core/FeatureSet.h"

#include <map>
#include <memory>

namespace Quillmark::Model {

struct FeatureOverride
{
	int32 state = 0;
	int32 intValue = 0;
	double doubleValue = 0.0;
};

class IFeatureSetModificator
{
public:
	static constexpr const char8* interfaceName = "Model::IFeatureSetModificator";
	virtual std::unique_ptr<IFeatureSet> decorate(std::unique_ptr<IFeatureSet> base) = 0;
	virtual void setState(Core::StringView name, int32 state) = 0;
	virtual void setInt(Core::StringView name, int32 state, int32 value) = 0;
	virtual void setDouble(Core::StringView name, int32 state, double value) = 0;
	virtual bool removeOverride(Core::StringView name) = 0;
	virtual ~IFeatureSetModificator() = default;
};

namespace FeatureSetModificator {

class Context : public IFeatureSetModificator
{
public:
	// Answers from the overrides first, then from its base set.
	class Decorated : public IFeatureSet
	{
	public:
		Decorated(Context* modificator, std::unique_ptr<IFeatureSet> base)
		: modificator(modificator), base(std::move(base))
		{
		}
		int32 state(Core::StringView name) override;
		int32 getInt(Core::StringView name, int32& value) override;
		int32 getDouble(Core::StringView name, double& value) override;

	private:
		Context* modificator;
		std::unique_ptr<IFeatureSet> base;
	};

	std::unique_ptr<IFeatureSet> decorate(std::unique_ptr<IFeatureSet> base) override;
	void setState(Core::StringView name, int32 state) override;
	void setInt(Core::StringView name, int32 state, int32 value) override;
	void setDouble(Core::StringView name, int32 state, double value) override;
	bool removeOverride(Core::StringView name) override;

	const FeatureOverride* find(Core::StringView name) const;

private:
	std::map<Core::StringView, FeatureOverride> overrides;
};

// Registers an empty modificator when none is registered.
void install(Core::IComponentRegistry& registry);
// The same, then registers the base set decorated by the modificator as the feature set.
void install(Core::IComponentRegistry& registry, std::unique_ptr<IFeatureSet> base);

} // namespace FeatureSetModificator

IFeatureSetModificator* getFeatureSetModificator(bool force);
IFeatureSetModificator* getFeatureSetModificator();

// Overrides features for its lifetime (names are static texts).
class ScopedFeatureOverride
{
public:
	ScopedFeatureOverride(int32 state, const char8* const* names, size_t count);
	ScopedFeatureOverride(int32 state, const char8* const* names, size_t count, int32 value);
	ScopedFeatureOverride(int32 state, const char8* const* names, size_t count, double value);
	ScopedFeatureOverride(ScopedFeatureOverride&& other) noexcept;
	ScopedFeatureOverride& operator=(ScopedFeatureOverride&& other) noexcept;
	ScopedFeatureOverride(const ScopedFeatureOverride&) = delete;
	ScopedFeatureOverride& operator=(const ScopedFeatureOverride&) = delete;
	~ScopedFeatureOverride();

	// Removes the overrides; the names are kept.
	void undo();

private:
	void takeNames(const char8* const* names, size_t count);
	Structures::ArrayList<const char8*> names;
};

} // namespace Quillmark::Model
