/*
 * Draws tool icons on demand and hands them out by name from a map that holds one reference on
 * each. getIcon looks in the map first and calls render on a miss; render turns a skin cursor into
 * a bitmap with two scales. The constructor registers an object with the singleton list that
 * empties the map at the end. The map has no lock of its own; only the creation of the store is
 * guarded.
 */
#include "gui/edit/GToolBitmapStore.h"

#include "core/SingletonList.h"
#include "graphics/UBitmap.h"
#include "graphics/UCursor.h"
#include "graphics/gtk/Offscreen.h"
#include "graphics/gtk/Renderer.h"
#include "gui/skin/UIDescription.h"
#include "gui/skin/UIWizard.h"

#include <memory>
#include <mutex>

namespace Quillmark {

namespace GToolBitmapStoreDetail {

// Empties the store when the singleton list ends; the store itself lives to program exit.
class StoreEnd : public Core::ISingleton
{
public:
	// Both this and the destructor may run; the second call finds an empty map and does nothing.
	bool terminate() override
	{
		GToolBitmapStore::instance().clear();
		return true;
	}
	~StoreEnd() override { GToolBitmapStore::instance().clear(); }
};

bool draw(GTK::Renderer::IBitmapMask& mask, UBitmap& target)
{
	// The drawing goes through a temporary offscreen onto the target, which is released on return.
	// False means that no device was available and the target was not drawn on.
	auto offscreen = Core::ReferencePtr<GTK::Offscreen>::adopt(new GTK::Offscreen(&target));
	Graphics::IDrawDevice* device = offscreen->DEPRECATED_toDrawDevice(GTK::IDevice::kFrame);
	if(!device)
		return false;
	mask.draw(device);
	return true;
}

} // namespace GToolBitmapStoreDetail

GToolBitmapStore::GToolBitmapStore()
{
	icons.max_load_factor(1.0f);
	Core::registerSingleton(std::make_unique<GToolBitmapStoreDetail::StoreEnd>());
}

GToolBitmapStore& GToolBitmapStore::instance()
{
	static std::once_flag once;
	static GToolBitmapStore* store = nullptr;
	// Never deleted, so no static destructor ends it before StoreEnd makes its last call to clear.
	std::call_once(once, [] { store = new GToolBitmapStore; });
	return *store;
}

UBitmap* GToolBitmapStore::getIcon(const char8* name)
{
	// A null name counts as the empty one, for which render finds no cursor and returns null.
	const std::string key = name ? name : "";
	if(auto found = icons.find(key); found != icons.end())
		return found->second;
	UBitmap* icon = render(key.c_str());
	if(icon)
		icons.emplace(key, icon);
	return icon;
}

bool GToolBitmapStore::contains(const char8* name) const
{
	return icons.count(name ? name : "") != 0;
}

void GToolBitmapStore::clear()
{
	// The map is emptied before the first release, so a lookup made during a release cannot meet
	// an icon that is going away.
	auto held = std::move(icons);
	icons.clear();
	for(auto& entry : held)
		entry.second->release();
}

// Returns a new bitmap whose reference passes to the caller, or null. All the failures after the
// source was added run on to the end, where the source is removed again.
UBitmap* GToolBitmapStore::render(const char8* name)
{
	using namespace GTK::Renderer;
	Core::ITProvider<IEnvironment>* provider = getEnvironmentProvider();
	IEnvironment* environment = provider ? provider->get() : nullptr;
	IFactory* factory = environment ? environment->getFactory() : nullptr;
	IResourceFactory* resources = environment ? environment->getResourceFactory() : nullptr;
	Core::ReferencePtr<IBitmapMask> mask = factory ? factory->createBitmapMask() : Core::ReferencePtr<IBitmapMask>();
	if(!mask || !resources)
		return nullptr;

	UIWizard* wizard = UIWizard::getCurrentWizard();
	UIDescription* description = wizard ? wizard->getDescription() : nullptr;
	UCursor* cursor = description && name && *name ? description->getCursor(name) : nullptr;
	UBitmap* source = cursor ? cursor->getBitmap() : nullptr;
	// The mask reads its pixels from the resource factory for as long as it draws.
	const int64 id = source ? resources->addBitmap(source) : 0;
	Geometry::IntSize size;
	// Both sides must lie between 1 and 1024: 1024 by 1024 is drawn, 1025 by 16 or 0 by 16 is not.
	const bool sized = id != 0 && resources->getSize(id, size) && size.width > 0 && size.height > 0 &&
	                   size.width <= kMaxIconSide && size.height <= kMaxIconSide;
	UBitmap* icon = nullptr;
	if(sized)
	{
		mask->setMask(id);
		mask->setColor(0xff000000);
		// Both bitmaps get the same width and height and differ in scale. The second one's
		// representation is then added to the first, which alone is returned.
		IPtr<UBitmap> single = owned(UBitmap::create(size.width, size.height, 1.0));
		IPtr<UBitmap> twice = owned(UBitmap::create(size.width, size.height, 2.0));
		// Both drawings must succeed; an icon with just one scale is thrown away.
		if(single && twice && GToolBitmapStoreDetail::draw(*mask, *single) && GToolBitmapStoreDetail::draw(*mask, *twice))
		{
			single->addRepresentation(twice->getRepresentation(0).bitmap, twice->getRepresentation(0).scale);
			single->setFlag(0, true);
			// Detached so that leaving the block does not release what the caller is to hold.
			icon = single.detach();
		}
	}
	// The mask gives back what it made before its source goes.
	mask = Core::ReferencePtr<IBitmapMask>();
	// Reached with or without an icon, so that a source never stays behind in the factory.
	if(id != 0)
		resources->removeBitmap(id);
	return icon;
}

} // namespace Quillmark
