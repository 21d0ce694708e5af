#pragma once
// The resource manager service and its null object.

#include "base/FUnknown.h"
#include "core/ComponentProvider.h"

namespace Quillmark::Resource {

struct OpenResult
{
	int32 value = 0;
	// Handed to the caller, who releases it.
	FUnknown* object = nullptr;
};

class IManager
{
public:
	static constexpr const char8* interfaceName = "Resource::IManager";
	virtual ~IManager() = default;
	virtual OpenResult open(const char16* name, int32 option) = 0;
};

IManager* getManager();

} // namespace Quillmark::Resource

namespace Quillmark::Model {

class NoResourceManager : public Resource::IManager
{
public:
	Resource::OpenResult open(const char16*, int32) override { return {}; }
};

} // namespace Quillmark::Model
