#include "core/IResourceManager.h"

namespace Quillmark::Resource {

IManager* getManager()
{
	return Core::getComponent<IManager, Model::NoResourceManager>(false);
}

} // namespace Quillmark::Resource
