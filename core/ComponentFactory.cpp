#include "core/ComponentFactory.h"

namespace Quillmark::Core::Components {

namespace {

class FunctionFactory : public IComponentFactory
{
public:
	FunctionFactory(const char8* interfaceName, CreateFunction create, ObjectDeleter releaser)
	: interfaceName(interfaceName), createFunction(create), releaser(releaser)
	{
	}

	ProviderRecord create(const ComponentRequest& request) override
	{
		void* object = createFunction ? createFunction(request.data) : nullptr;
		if(!object)
			return {};
		return ProviderRecord(interfaceName, object, releaser);
	}

private:
	const char8* interfaceName;
	CreateFunction createFunction;
	ObjectDeleter releaser;
};

} // namespace

std::unique_ptr<IComponentFactory> makeFactory(const char8* interfaceName, CreateFunction create,
                                               ObjectDeleter releaser)
{
	return std::make_unique<FunctionFactory>(interfaceName, create, releaser);
}

} // namespace Quillmark::Core::Components
