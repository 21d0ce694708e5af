#pragma once
// The application's feature definitions, and views that answer queries from them.

#include "core/FeatureSet.h"
#include "core/IReference.h"

#include <memory>
#include <unordered_map>

namespace Quillmark::Model {

// A value whose magnitude is at most the float epsilon counts as zero, that is off.
struct FeatureDefinition
{
	const char8* name = nullptr;
	float value = 0.0f;
};

class IFeatureRegistry
{
public:
	static constexpr const char8* interfaceName = "Model::IFeatureRegistry";
	virtual std::unique_ptr<IFeatureSet> createView() = 0;
	// False when the name already carries a definition (the first one is kept).
	virtual bool registerFeature(const FeatureDefinition& definition) = 0;
	// True only for a definition whose value is not zero; the name stays known, switched off.
	virtual bool unregisterFeature(Core::StringView name) = 0;
	virtual ~IFeatureRegistry() = default;
};

namespace FeatureRegistry {

class Context : public IFeatureRegistry
{
public:
	// The table shared by the registry and its views.
	class Data : public Core::SimpleReference<int>
	{
	public:
		struct NameHash
		{
			size_t operator()(Core::StringView name) const;
		};
		Data() { features.max_load_factor(1.0f); }
		// A null definition: unregistered, name still known.
		std::unordered_map<Core::StringView, std::unique_ptr<FeatureDefinition>, NameHash> features;
	};

	class View : public IFeatureSet
	{
	public:
		explicit View(Data* data);
		~View() override;
		int32 state(Core::StringView name) override;
		int32 getInt(Core::StringView name, int32& value) override;
		int32 getDouble(Core::StringView name, double& value) override;

	private:
		const FeatureDefinition* findOn(Core::StringView name, int32& code) const;
		Data* data;
	};

	Context();
	~Context() override;
	Context(const Context&) = delete;
	Context& operator=(const Context&) = delete;

	std::unique_ptr<IFeatureSet> createView() override;
	bool registerFeature(const FeatureDefinition& definition) override;
	bool unregisterFeature(Core::StringView name) override;

private:
	Data* data;
};

// Registers the context's view as the feature set and the context as the feature registry
// (a null context gets an empty one). The registry owns both afterwards.
void install(Core::IComponentRegistry& registry, std::unique_ptr<Context> context);

} // namespace FeatureRegistry

IFeatureRegistry* getFeatureRegistry();

} // namespace Quillmark::Model
