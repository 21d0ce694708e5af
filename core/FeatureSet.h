#pragma once
// Named features that switch optional behaviour: a feature is a number, off when it is zero.
// Code asks the feature-set service; unknown features are off.

#include "base/Types.h"
#include "core/ComponentProvider.h"

namespace Quillmark::Model {

class IFeatureSet
{
public:
	static constexpr const char8* interfaceName = "Model::IFeatureSet";

	enum State : int32
	{
		kOn = 0,
		kOff = 1,     // known but off
		kUnknown = 2, // other sets may answer any nonzero code: not on
	};

	virtual int32 state(Core::StringView name) = 0;
	// The value is written only when the answer is 0.
	virtual int32 getInt(Core::StringView name, int32& value) = 0;
	virtual int32 getDouble(Core::StringView name, double& value) = 0;
	virtual ~IFeatureSet() = default;
};

namespace FeatureSet {

// Answers one code to every query and writes nothing.
class Context : public IFeatureSet
{
public:
	explicit Context(int32 code = kOff) : code(code) {}
	int32 state(Core::StringView) override { return code; }
	int32 getInt(Core::StringView, int32&) override { return code; }
	int32 getDouble(Core::StringView, double&) override { return code; }

private:
	int32 code;
};

// Makes the next getFeatureSet look up again; registers a Context with the code when no
// feature set is registered.
void install(Core::IComponentRegistry& registry, int32 code);

} // namespace FeatureSet

IFeatureSet* getFeatureSet(bool force);
IFeatureSet* getFeatureSet();

bool isFeatureEnabled(Core::StringView name);
int32 getFeatureInt(Core::StringView name);
double getFeatureDouble(Core::StringView name);
// The value as unsigned 32-bit, capped at 2147483647 (negative values give the cap).
int32 getFeatureIntClamped(Core::StringView name);

namespace Detail {
// True when `find` of the interface name answers an object registered under exactly that name.
bool isPresent(Core::IComponentRegistry& registry, const char8* interfaceName);
} // namespace Detail

} // namespace Quillmark::Model
