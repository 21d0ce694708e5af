#include "components/FModuleManager.h"

#include "components/FModule.h"

namespace Quillmark {

FModuleManager::FModuleManager(const char8* folderName) : folderName(folderName ? folderName : "")
{
}

FModuleManager::FModuleManager(const FModuleManager& other)
: CmObject(other), modules(other.modules), folderName(other.folderName), loadedOnce(other.loadedOnce)
{
	for(FModuleBase* module : modules)
		module->addRef();
}

FModuleManager::~FModuleManager()
{
	releaseModules();
}

int32 FModuleManager::loadModules()
{
	if(loadedOnce)
		return 0;
	loadedOnce = true;
	return 0;
}

int32 FModuleManager::reloadModules()
{
	loadedOnce = false;
	return loadModules();
}

void FModuleManager::releaseModules()
{
	while(!modules.empty())
	{
		FModuleBase* module = modules.back();
		modules.pop_back();
		module->release();
	}
}

FModuleBase* FModuleManager::getModule(int32 index) const
{
	if(index < 0 || size_t(index) >= modules.size())
		return nullptr;
	return modules[size_t(index)];
}

} // namespace Quillmark
