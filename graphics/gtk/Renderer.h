#pragma once
// Drawing registered bitmaps, and monochrome bitmaps tinted in a colour (bitmap masks), through
// resource identifiers. A window asks the process-wide renderer environment for one context and
// keeps it; the generic back end keeps copies of the registered bitmaps, cuts sub-bitmaps from
// their parents per scale on demand, and shares tinted variants between masks.

#include "core/ComponentProvider.h"
#include "core/Geometry.h"
#include "core/IReference.h"
#include "graphics/gtk/Bitmap.h"

#include <atomic>
#include <map>
#include <tuple>
#include <vector>

namespace Quillmark::GTK::Renderer {

class IContext;
class IBitmapMask;

class IFactory
{
public:
	virtual ~IFactory() = default;
	virtual Core::ReferencePtr<IBitmapMask> createBitmapMask() = 0;
};

// Identifiers count up from 1 per resource factory; 0 means none.
class IResourceFactory
{
public:
	virtual ~IResourceFactory() = default;
	virtual int64 addBitmap(const Bitmap* bitmap) = 0;
	virtual bool removeBitmap(int64 id) = 0;
	// 0 unless the size is positive and the parent is a bitmap (not itself a sub-bitmap).
	virtual int64 addSubBitmap(int64 parent, int32 x, int32 y, int32 width, int32 height) = 0;
	virtual bool removeSubBitmap(int64 id) = 0;
	virtual bool getSize(int64 id, Geometry::IntSize& size) = 0;
};

class IEnvironment
{
public:
	static constexpr const char8* interfaceName = "GTK::Renderer::IEnvironment";

	virtual IFactory* getFactory() = 0;
	virtual IResourceFactory* getResourceFactory() = 0;
	virtual Core::ReferencePtr<IContext> createContext() = 0;
	virtual ~IEnvironment() = default;
};

// An environment without a back end.
class NoEnvironment : public IEnvironment
{
public:
	IFactory* getFactory() override { return nullptr; }
	IResourceFactory* getResourceFactory() override { return nullptr; }
	Core::ReferencePtr<IContext> createContext() override { return {}; }
};

class IContext : public Core::IReference
{
public:
	virtual int64 addBitmap(const Bitmap* bitmap) = 0;
	virtual bool removeBitmap(int64 id) = 0;
	virtual int64 addSubBitmap(int64 parent, int32 x, int32 y, int32 width, int32 height) = 0;
	virtual bool removeSubBitmap(int64 id) = 0;
	virtual bool getSize(int64 id, Geometry::IntSize& size) = 0;
	virtual Core::ReferencePtr<IBitmapMask> createBitmapMask() = 0;
};

class IRenderer : public Core::IReference
{
public:
	virtual void setTransform(const Graphics::Transform& matrix) = 0;
	virtual void draw(Graphics::IDrawDevice* device) = 0;
};

// A monochrome bitmap (the mask) drawn in a colour.
class IBitmapMask : public IRenderer
{
public:
	virtual void setMask(int64 id) = 0;
	virtual void setColor(uint32 argb) = 0;
};

class GenericResourceFactory : public IResourceFactory
{
public:
	// A tinted variant is one mask in one colour at one scale.
	struct VariantKey
	{
		int64 mask;
		uint32 color;
		double scale;
		bool operator<(const VariantKey& other) const
		{
			return std::tie(mask, color, scale) < std::tie(other.mask, other.color, other.scale);
		}
	};

	int64 addBitmap(const Bitmap* bitmap) override;
	bool removeBitmap(int64 id) override;
	int64 addSubBitmap(int64 parent, int32 x, int32 y, int32 width, int32 height) override;
	bool removeSubBitmap(int64 id) override;
	bool getSize(int64 id, Geometry::IntSize& size) override;

	// The entry's bitmap; for a sub-bitmap the cut-out at the scale (null for scale -1).
	Bitmap* getBitmap(int64 id, double scale);
	// The variant's identifier with one more use counted, 0 when there is none.
	int64 findNamed(const VariantKey& key);
	// Adds the bitmap as the variant, used once.
	int64 addNamed(const VariantKey& key, const Bitmap* bitmap);
	size_t countEntries() const { return entries.size(); }

private:
	struct Entry
	{
		OwnedBitmap bitmap;
		int64 parent = 0;
		int32 subBitmaps = 0;
		// A sub-bitmap's rectangle in the parent's points.
		int32 x = 0, y = 0, width = 0, height = 0;
		bool named = false;
	};
	struct Use
	{
		int64 id;
		int32 count;
	};

	BitmapRepresentation cut(const Bitmap* parent, const Entry& piece, bool allowNearest, double scale);

	std::map<int64, Entry> entries;
	std::map<VariantKey, Use> names;
	int64 nextId = 1;
};

class GenericFactory : public IFactory
{
public:
	explicit GenericFactory(GenericResourceFactory* resources) : resources(resources) {}
	Core::ReferencePtr<IBitmapMask> createBitmapMask() override;

private:
	GenericResourceFactory* resources;
};

class GenericContext : public Core::ReferenceImpl<IContext, std::atomic<int32>>
{
public:
	GenericContext(IResourceFactory* resources, IFactory* factory) : resources(resources), factory(factory) {}

	int64 addBitmap(const Bitmap* bitmap) override { return resources->addBitmap(bitmap); }
	bool removeBitmap(int64 id) override { return resources->removeBitmap(id); }
	int64 addSubBitmap(int64 parent, int32 x, int32 y, int32 width, int32 height) override
	{
		return resources->addSubBitmap(parent, x, y, width, height);
	}
	bool removeSubBitmap(int64 id) override { return resources->removeSubBitmap(id); }
	bool getSize(int64 id, Geometry::IntSize& size) override { return resources->getSize(id, size); }
	Core::ReferencePtr<IBitmapMask> createBitmapMask() override { return factory->createBitmapMask(); }

private:
	IResourceFactory* resources;
	IFactory* factory;
};

class GenericBitmapMask : public Core::ReferenceImpl<IBitmapMask, int32>
{
public:
	explicit GenericBitmapMask(GenericResourceFactory* resources) : resources(resources) {}
	~GenericBitmapMask() override { giveBack(); }

	void setTransform(const Graphics::Transform& matrix) override { transform = matrix; }
	void draw(Graphics::IDrawDevice* device) override;
	void setMask(int64 id) override;
	void setColor(uint32 argb) override;

	int64 getCurrentVariant() const { return variant; }

	// Tints pixels: the colour premultiplied by the pixel's alpha and the colour's alpha.
	static void tint(Graphics::IPlatformBitmap* bitmap, uint32 argb);

private:
	void giveBack();
	void prepareVariant(double scale);

	GenericResourceFactory* resources;
	Graphics::Transform transform;
	int64 mask = 0;
	int64 variant = 0;
	std::vector<int64> taken;
	uint32 color = 0;
	bool colorSet = false;
	double scale = 1.0;
};

namespace RendererDetail {

class GenericEnvironment : public IEnvironment
{
public:
	GenericEnvironment() : factory(&resources) {}
	IFactory* getFactory() override { return &factory; }
	IResourceFactory* getResourceFactory() override { return &resources; }
	Core::ReferencePtr<IContext> createContext() override
	{
		return Core::ReferencePtr<IContext>::adopt(new GenericContext(&resources, &factory));
	}

private:
	GenericResourceFactory resources;
	GenericFactory factory;
};

} // namespace RendererDetail

using DefaultEnvironmentProvider = Core::DefaultProvider<IEnvironment, RendererDetail::GenericEnvironment>;

// The process-wide provider of the environment; null until installed.
Core::ITProvider<IEnvironment>* getEnvironmentProvider();
// Points the process-wide provider at the default provider, emptied first (its environment is
// made again on the next request).
void installDefaultEnvironment();
void clearEnvironment();
// A new context of the installed environment; a provider must be installed.
Core::ReferencePtr<IContext> createRendererContext();

} // namespace Quillmark::GTK::Renderer
