#pragma once
// Painters: named, counted objects that render one picture into bitmaps of any pixel size and
// keep what they rendered in a small cache of their own. Effects are named image operations.

#include "base/FLock.h"
#include "core/Geometry.h"
#include "core/IReference.h"
#include "platform/flatcanvas/IPlatformBitmap.h"

#include <atomic>
#include <deque>
#include <map>
#include <string>

namespace Quillmark {
class UWindow;
}

namespace Quillmark::Painters {

using ParameterMap = std::map<std::string, std::string>;

class IPreRenderer
{
public:
	virtual ~IPreRenderer() = default;
	virtual void preRender(const Geometry::IntSize& size) = 0;
};

// First in, first out: a hit moves nothing. Every operation holds the cache's lock, so workers
// that pre-render may insert while the GUI thread looks up.
class PainterImageCache
{
public:
	static constexpr size_t kMaximumEntries = 1001;

	PainterImageCache() : lock("PainterImageCache") {}
	~PainterImageCache() { clear(); }

	// With a reference for the caller, or null.
	Graphics::IPlatformBitmap* find(const Geometry::IntSize& size);
	// Keyed by the size the bitmap reports; the oldest entry goes when the cache is full.
	void insert(Graphics::IPlatformBitmap* bitmap);
	void clear();
	size_t count();

private:
	struct Entry
	{
		Geometry::IntSize size;
		IPtr<Graphics::IPlatformBitmap> bitmap;
	};
	Base::Thread::FLock lock;
	std::deque<Entry> entries;
};

class Painter : public Core::ReferenceImpl<Core::IReference, std::atomic<int>>, public IPreRenderer
{
public:
	explicit Painter(const Geometry::IntSize& defaultSize);
	~Painter() override;
	Painter(const Painter&) = delete;
	Painter& operator=(const Painter&) = delete;

	// A new bitmap with one reference for the caller, or null.
	virtual Graphics::IPlatformBitmap* render(const Geometry::IntSize& size) = 0;
	// Renders into the cache only.
	void preRender(const Geometry::IntSize& size) override;
	// The skin side calls these: the painter leaves the skin, or the skin was reloaded.
	virtual void detachFromWizard();
	virtual void skinChanged();

	const Geometry::IntSize& getDefaultSize() const { return defaultSize; }
	const ParameterMap& getParameters() const { return parameters; }
	void setParameter(const std::string& name, const std::string& value) { parameters[name] = value; }
	void setParameters(const ParameterMap& map);

	// With a reference for the caller, or null.
	Graphics::IPlatformBitmap* findCachedImage(const Geometry::IntSize& size);
	// The cached image of the size, else a new rendering that joins the cache; one reference
	// for the caller, null when rendering failed.
	Graphics::IPlatformBitmap* getImage(const Geometry::IntSize& size);
	// Asks the window's pre-render pass for the size unless the cache holds it already.
	void requestPreRender(const Geometry::IntSize& size, UWindow* window);

	PainterImageCache& getImageCache() { return cache; }

private:
	Geometry::IntSize defaultSize;
	ParameterMap parameters;
	PainterImageCache cache;
};

// The layers above take part through these: the pre-renderer keeps the requests of windows,
// the skin side tells painters of reloads. Both are installed by the GUI layer.
class IPreRenderRequests
{
public:
	virtual ~IPreRenderRequests() = default;
	virtual void addRequest(IPreRenderer* preRenderer, const Geometry::IntSize& size, UWindow* window) = 0;
	virtual void removePreRenderer(IPreRenderer* preRenderer) = 0;
};
void setPreRenderRequests(IPreRenderRequests* requests);
IPreRenderRequests* getPreRenderRequests();

class IPainterSkinLink
{
public:
	virtual ~IPainterSkinLink() = default;
	virtual void attach(Painter* painter) = 0;
	virtual void detach(Painter* painter) = 0;
};
void setPainterSkinLink(IPainterSkinLink* link);

class Effect : public Core::ReferenceImpl<Core::IReference, std::atomic<int>>
{
public:
	// Changes the bitmap in place.
	virtual void apply(Graphics::IPlatformBitmap* representation) = 0;
};

} // namespace Quillmark::Painters
