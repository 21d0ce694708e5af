#include "gui/skin/SkinMask.h"

#include "graphics/UBitmap.h"
#include "graphics/gtk/Renderer.h"

namespace Quillmark {

namespace {

GTK::Renderer::IResourceFactory* resourceFactory()
{
	Core::ITProvider<GTK::Renderer::IEnvironment>* provider = GTK::Renderer::getEnvironmentProvider();
	GTK::Renderer::IEnvironment* environment = provider ? provider->get() : nullptr;
	return environment ? environment->getResourceFactory() : nullptr;
}

} // namespace

SkinMask* SkinMask::create(const UBitmap& bitmap)
{
	GTK::Renderer::IResourceFactory* resources = resourceFactory();
	const int64 id = resources ? resources->addBitmap(&bitmap) : 0;
	return id != 0 ? new SkinMask(id) : nullptr;
}

SkinMask::~SkinMask()
{
	if(GTK::Renderer::IResourceFactory* resources = resourceFactory())
		resources->removeBitmap(id);
}

} // namespace Quillmark
