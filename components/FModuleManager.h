#pragma once
// Finds plug-in bundles below a folder, keeps one module object per bundle and a cache of what
// each offers, trusted while the bundle's modification time and version stay the same.

#include "base/CmObject.h"
#include "base/String.h"

#include <vector>

namespace Quillmark {

class FModuleBase;

class FModuleManager : public CmObject
{
public:
	SW_OBJECT_CLASS(FModuleManager, CmObject)

	explicit FModuleManager(const char8* folderName);
	FModuleManager(const FModuleManager& other);
	~FModuleManager() override;

	// Scans the root folder on the first call only; the number of modules added.
	int32 loadModules();
	int32 reloadModules();
	virtual void releaseModules();

	int32 countModules() const { return int32(modules.size()); }
	FModuleBase* getModule(int32 index) const;

protected:
	std::vector<FModuleBase*> modules;
	String folderName;
	bool loadedOnce = false;
};

} // namespace Quillmark
