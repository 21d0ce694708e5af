/*
 * Registers bitmaps under numeric identifiers and draws a mask bitmap tinted in one colour.
 * GenericResourceFactory holds the entries, cuts a sub-bitmap from its parent when getBitmap first
 * wants it, and counts the uses of each tinted variant. On draw, a GenericBitmapMask reads the
 * device's scale and has prepareVariant find a shared variant or tint a new one. It notes each use
 * in taken, and giveBack returns them through removeBitmap when the mask or colour changes or the
 * object ends.
 */
#include "graphics/gtk/Renderer.h"

#include "graphics/gtk/HiDPIBitmapDrawing.h"
#include "graphics/gtk/PixelIterator.h"

#include <algorithm>

namespace Quillmark::GTK::Renderer {

// ---- resources ----

int64 GenericResourceFactory::addBitmap(const Bitmap* bitmap)
{
	if(!bitmap)
		return 0;
	int64 id = nextId++;
	entries[id].bitmap.reset(new Bitmap(*bitmap));
	return id;
}

// Refuses while sub-bitmaps still refer to the entry, since a later cut needs the parent's pixels.
// Remove the sub-bitmaps first.
bool GenericResourceFactory::removeBitmap(int64 id)
{
	auto entry = entries.find(id);
	if(entry == entries.end() || entry->second.subBitmaps != 0)
		return false;
	if(entry->second.named)
	{
		auto name = std::find_if(names.begin(), names.end(), [id](const auto& n) { return n.second.id == id; });
		if(name != names.end())
		{
			// A variant shared by two masks has count 2: the first removal only lowers it to 1 and
			// reports success, the second erases both the name and the entry.
			if(--name->second.count > 0)
				return true;
			names.erase(name);
		}
	}
	entries.erase(entry);
	return true;
}

int64 GenericResourceFactory::addSubBitmap(int64 parent, int32 x, int32 y, int32 width, int32 height)
{
	auto parentEntry = entries.find(parent);
	if(width <= 0 || height <= 0 || parentEntry == entries.end() || parentEntry->second.parent != 0)
		return 0;
	parentEntry->second.subBitmaps++;
	int64 id = nextId++;
	Entry& entry = entries[id];
	entry.parent = parent;
	entry.x = x;
	entry.y = y;
	entry.width = width;
	entry.height = height;
	return id;
}

bool GenericResourceFactory::removeSubBitmap(int64 id)
{
	auto entry = entries.find(id);
	if(entry == entries.end() || entry->second.parent == 0)
		return false;
	auto parent = entries.find(entry->second.parent);
	if(parent == entries.end())
		return false;
	parent->second.subBitmaps--;
	entries.erase(entry);
	return true;
}

bool GenericResourceFactory::getSize(int64 id, Geometry::IntSize& size)
{
	auto entry = entries.find(id);
	size = {0, 0};
	if(entry == entries.end())
		return false;
	if(entry->second.bitmap)
		size = {entry->second.bitmap->getWidth(), entry->second.bitmap->getHeight()};
	else
		size = {entry->second.width, entry->second.height};
	return true;
}

BitmapRepresentation GenericResourceFactory::cut(const Bitmap* parent, const Entry& piece, bool allowNearest, double scale)
{
	BitmapRepresentation source = parent->getRepresentationForScale(scale);
	if(!source && allowNearest)
		source = parent->getNearestRepresentation(scale);
	IPtr<Graphics::IBitmapCopier> copier = queryInterfaceOf<Graphics::IBitmapCopier>(queryHiDPIBitmapDrawing());
	if(!source || !copier)
		return {};
	// The representation found may have another scale than the one asked for, so the rectangle
	// follows source.scale: x 10 and width 16 at scale 2 copy from pixel 20, 32 wide.
	double s = source.scale;
	return {s, owned(copier->copyRect(source.bitmap, {piece.x * s, piece.y * s, piece.width * s, piece.height * s}))};
}

Bitmap* GenericResourceFactory::getBitmap(int64 id, double scale)
{
	auto found = entries.find(id);
	if(found == entries.end())
		return nullptr;
	Entry& entry = found->second;
	if(entry.parent == 0)
		return entry.bitmap.get();
	if(scale == -1)
		return nullptr;
	auto parent = entries.find(entry.parent);
	if(parent == entries.end() || !parent->second.bitmap)
		return nullptr;
	// The first cut may settle for the parent's nearest scale, so that there is something to draw;
	// once a bitmap exists, only an exact match for the new scale is added.
	if(entry.bitmap)
	{
		if(!entry.bitmap->getRepresentationForScale(scale))
			if(BitmapRepresentation piece = cut(parent->second.bitmap.get(), entry, false, scale))
				entry.bitmap->addRepresentation(piece.bitmap, piece.scale);
		return entry.bitmap.get();
	}
	BitmapRepresentation piece = cut(parent->second.bitmap.get(), entry, true, scale);
	if(!piece)
		return nullptr;
	entry.bitmap.reset(new Bitmap(piece.bitmap, piece.scale));
	return entry.bitmap.get();
}

int64 GenericResourceFactory::findNamed(const VariantKey& key)
{
	auto name = names.find(key);
	if(name == names.end())
		return 0;
	name->second.count++;
	return name->second.id;
}

int64 GenericResourceFactory::addNamed(const VariantKey& key, const Bitmap* bitmap)
{
	int64 id = addBitmap(bitmap);
	if(id == 0)
		return 0;
	entries[id].named = true;
	names[key] = {id, 1};
	return id;
}

Core::ReferencePtr<IBitmapMask> GenericFactory::createBitmapMask()
{
	return Core::ReferencePtr<IBitmapMask>::adopt(new GenericBitmapMask(resources));
}

// ---- masks ----

void GenericBitmapMask::giveBack()
{
	for(int64 id : taken)
		resources->removeBitmap(id);
	taken.clear();
	variant = 0;
}

void GenericBitmapMask::setMask(int64 id)
{
	if(id == mask)
		return;
	giveBack();
	mask = id;
}

void GenericBitmapMask::setColor(uint32 argb)
{
	// colorSet lets a first call with colour 0, the field's initial value, count as a change.
	if(colorSet && argb == color)
		return;
	giveBack();
	color = argb;
	colorSet = true;
}

void GenericBitmapMask::tint(Graphics::IPlatformBitmap* bitmap, uint32 argb)
{
	constexpr double kOne255th = 0.00392156862745098;
	double a = argb >> 24, r = (argb >> 16) & 0xFF, g = (argb >> 8) & 0xFF, b = argb & 0xFF;
	for(PixelIterator it(bitmap, Graphics::kLockWrite); it.isValid(); it.next())
	{
		// With pixel alpha 51 and colour 0x80FF0000, k is 0.2 * 0.502 = 0.1004, giving red 25 and
		// alpha 25 after truncation. The mask's own red, green and blue are not read.
		double k = (it.alpha() * kOne255th) * (a * kOne255th);
		it.red() = uint8(k * r);
		it.green() = uint8(k * g);
		it.blue() = uint8(k * b);
		it.alpha() = uint8(k * 255);
	}
}

void GenericBitmapMask::prepareVariant(double newScale)
{
	scale = newScale;
	GenericResourceFactory::VariantKey key{mask, color, newScale};
	int64 id = resources->findNamed(key);
	if(id == 0)
	{
		const Bitmap* source = resources->getBitmap(mask, newScale);
		if(!source)
			return;
		Bitmap copy(*source);
		if(BitmapRepresentation representation = copy.getNearestRepresentation(newScale))
			tint(representation.bitmap, color);
		id = resources->addNamed(key, &copy);
		if(id == 0)
			return;
	}
	variant = id;
	// Noted again at each scale change: scales 1, 2, 1 leave three entries, two of them the same
	// identifier, and giveBack must return all three to release this mask's uses.
	taken.push_back(id);
}

void GenericBitmapMask::draw(Graphics::IDrawDevice* device)
{
	if(!device || !colorSet || mask == 0)
		return;
	const Graphics::Transform& m = transform;
	bool transformed = !(m.a == 1 && m.b == 0 && m.c == 0 && m.d == 1 && m.tx == 0 && m.ty == 0);
	if(transformed)
	{
		device->saveState();
		device->concatTransform(m);
	}
	double deviceScale = scale;
	IPtr<Graphics::IDrawDeviceExt2> extension = queryInterfaceOf<Graphics::IDrawDeviceExt2>(device);
	Graphics::Transform current;
	// Only equal a and d with zero b and c give one scale; with other transforms the last scale
	// stays in use.
	if(extension && extension->getTransform(current) == ResultOk && current.a == current.d && current.b == 0 && current.c == 0)
		deviceScale = current.a;
	if(variant == 0 || deviceScale != scale)
		prepareVariant(deviceScale);
	// A variant is a registered bitmap without a parent, so getBitmap ignores the scale and -1
	// will do.
	if(Bitmap* bitmap = variant ? resources->getBitmap(variant, -1) : nullptr)
	{
		Rect whole(0, 0, bitmap->getWidth(), bitmap->getHeight());
		bitmap->draw(device, whole, whole, 1);
	}
	if(transformed)
		device->restoreState();
}

// ---- the environment ----

Core::ITProvider<IEnvironment>* getEnvironmentProvider()
{
	return Core::currentProvider<IEnvironment>;
}

void installDefaultEnvironment()
{
	Core::installDefaultProvider<IEnvironment, RendererDetail::GenericEnvironment>();
}

void clearEnvironment()
{
	Core::currentProvider<IEnvironment> = nullptr;
}

// Empty when no provider is installed, or when the provider has no environment to give.
Core::ReferencePtr<IContext> createRendererContext()
{
	Core::ITProvider<IEnvironment>* provider = getEnvironmentProvider();
	IEnvironment* environment = provider ? provider->get() : nullptr;
	return environment ? environment->createContext() : Core::ReferencePtr<IContext>();
}

} // namespace Quillmark::GTK::Renderer
