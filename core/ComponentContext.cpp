#include "core/ComponentContext.h"

#include "core/ComponentProvider.h"

namespace Quillmark::Core {

AppContext::~AppContext()
{
	if(impl)
	{
		impl->terminate();
		impl.reset();
	}
}

IAppContext* getAppContext()
{
	return getDefaultProvided<IAppContext, AppContext>();
}

IAppContext* createAppContext()
{
	return installDefaultProvider<IAppContext, AppContext>().get();
}

} // namespace Quillmark::Core
