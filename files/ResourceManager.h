#pragma once
// Named resources of application bundles: the resource manager the application registers under
// "Resource::IManager", and the counted interface through which components reach the same
// service.

#include "core/IResourceManager.h"

#include <atomic>
#include <string>

namespace Quillmark {

class IBStream;

namespace Host {
class Bundle;
}

class IBundledResourceManager : public FUnknown
{
public:
	SW_INTERFACE_IID(0xF859DF97, 0x5A02440D, 0x99D74EEC, 0xD79049D2)

	// ResultInvalidArgument for a missing bundle or name (the outputs stay untouched);
	// ResultFalse when the resource is not found or empty.
	virtual tresult getResource(Host::Bundle* bundle, const char16* name, int32 length, IBStream** stream,
	                            int32* size) = 0;

protected:
	~IBundledResourceManager() = default;
};

// Opens resources by name; the result's value is the size (0: not found) and its object a read
// stream with a reference for the caller.
class ResourceManager : public Resource::IManager
{
public:
	ResourceManager();

	// The main bundle's resource.
	Resource::OpenResult open(const char16* name, int32 option) override;
	// A bundle's resource; null means the main bundle.
	Resource::OpenResult open(const std::string& name, Host::Bundle* bundle);
};

class BundledResourceManager : public IBundledResourceManager
{
public:
	BundledResourceManager() = default;

	tresult queryInterface(const FUID& iid, void** obj) override;
	uint32 addRef() override;
	uint32 release() override;
	tresult getResource(Host::Bundle* bundle, const char16* name, int32 length, IBStream** stream,
	                    int32* size) override;

private:
	virtual ~BundledResourceManager() = default;

	std::atomic<int32> refCount{1};
};

// Looks the name up among the bundle's resources (its Rodarids/Resources folder); true when it
// is there. The size and a read stream (null when it cannot be opened) go into the result.
bool openBundleResource(Resource::OpenResult& result, const std::string& name, Host::Bundle* bundle);

} // namespace Quillmark
