#pragma once
// The description of a class that a plug-in module's factory offers, the wrappers through which
// the host adapts plug-in instances, and the observers of every class record set up.

#include "components/FComponentDescription.h"

#include <string>
#include <vector>

namespace Quillmark {

class FDefaults;
class FModule;

class FPluginComponent : public FComponentDescription
{
public:
	SW_OBJECT_CLASS(FPluginComponent, FComponentDescription)

	// Paths are native paths of the texts when given and not empty.
	FPluginComponent(FModule* module, const PClassInfoW& record, const char16* modulePath, uint32 architectures,
	                 const char16* snapshotPath, std::vector<FUID> compatibleClassIds = {});
	FPluginComponent(const FPluginComponent& other);
	~FPluginComponent() override;

	std::u16string_view getVendor() const override { return vendor; }
	std::u16string_view getUrl() const override { return url; }
	std::u16string_view getEmail() const override { return email; }
	std::u16string_view getModuleName() const override;
	FNPath* getModulePath() const override;
	FNPath* getSnapshotPath() const override;
	bool isNonDiscardable() const override;
	const std::vector<FUID>* getCompatibleClassIDs() const override { return &compatibleClassIds; }
	FUnknown* createInstance(FUnknown* context) override;
	FUnknown* createObject(bool wrap) override;
	CmObject* clone() const override { return new FPluginComponent(*this); }

	bool takeInstance(FUnknown* canonical) override;
	void releaseModuleUse() override;
	bool setModuleKeepLoaded(bool state) override;

	FModule* getModule() const { return module; }
	int32 countInstances() const { return int32(instances.size()); }

private:
	// The factory's instance with one module use taken; null (use given back) on failure.
	FUnknown* makeRawInstance();

	FModule* module;
	FNPath* ownModulePath = nullptr;
	FNPath* snapshotPath = nullptr;
	std::u16string vendor;
	std::u16string url;
	std::u16string email;
	std::vector<FUnknown*> instances;
	std::vector<FUID> compatibleClassIds;
	mutable std::u16string moduleName;
};

// Makes the host-side object for a plug-in instance; takes over the wrapper object's reference
// when it answers an object.
using PluginWrappingFunction = FUnknown* (*)(FUnknown* wrapperObject, FPluginComponent* component,
                                              FUnknown* context);

class FPluginWrapper : public CmObject
{
public:
	SW_OBJECT_CLASS(FPluginWrapper, CmObject)

	FPluginWrapper(const char8* category, const FUID& interfaceId, PluginWrappingFunction function)
	: category(category ? category : ""), interfaceId(interfaceId), function(function)
	{
	}
	CmObject* clone() const override { return new FPluginWrapper(*this); }

	std::string category;
	FUID interfaceId;
	PluginWrappingFunction function;
};

namespace PluginWrappers {
// Wrappers live until the process ends; none is ever removed.
void registerWrapper(const char8* category, PluginWrappingFunction function);
void registerWrapper(const FUID& interfaceId, PluginWrappingFunction function);
// The result of the first interface wrapper the object supports; null when none matches.
FUnknown* wrapObject(FUnknown* object);
const std::vector<FPluginWrapper*>& list();
} // namespace PluginWrappers

class IClassInfoObserver
{
public:
	virtual ~IClassInfoObserver() = default;
	virtual void onClassRestored(FModule* module, const PClassInfoW& record, FDefaults* cacheGroup) = 0;
	virtual void onClassScanned(FModule* module, const PClassInfoW& record, FDefaults* cacheGroup) = 0;
};

namespace ClassInfoObservers {
void addClassInfoObserver(IClassInfoObserver* observer);
void removeClassInfoObserver(IClassInfoObserver* observer);
const std::vector<IClassInfoObserver*>& list();
} // namespace ClassInfoObservers

} // namespace Quillmark
