/*
 * Serves images from a painter's own cache and falls back on render, which the derived class
 * supplies. getImage and preRender take one path: look up the size, render on a miss, insert the
 * result. Two process-wide pointers connect painters to the layers above. They are atomic, may be
 * null and own nothing, so an installed object must stay alive until it is replaced.
 */
#include "graphics/painters/Painter.h"

#include "graphics/gtk/Rounding.h"

namespace Quillmark::Painters {

namespace PainterDetail {

std::atomic<IPreRenderRequests*> preRenderRequests{nullptr};
std::atomic<IPainterSkinLink*> skinLink{nullptr};

} // namespace PainterDetail

void setPreRenderRequests(IPreRenderRequests* requests)
{
	PainterDetail::preRenderRequests = requests;
}

IPreRenderRequests* getPreRenderRequests()
{
	return PainterDetail::preRenderRequests;
}

void setPainterSkinLink(IPainterSkinLink* link)
{
	PainterDetail::skinLink = link;
}

Graphics::IPlatformBitmap* PainterImageCache::find(const Geometry::IntSize& size)
{
	Base::Thread::FGuard guard(lock);
	for(Entry& entry : entries)
		if(entry.size == size)
		{
			// Taken under the lock, since another thread could otherwise evict the entry and
			// release the bitmap before the caller holds it.
			entry.bitmap->addRef();
			return entry.bitmap;
		}
	return nullptr;
}

void PainterImageCache::insert(Graphics::IPlatformBitmap* bitmap)
{
	if(!bitmap)
		return;
	double width = 0, height = 0;
	bitmap->getPixelSize(width, height);
	Entry entry{{GTK::saturatingInt32(width), GTK::saturatingInt32(height)}, IPtr<Graphics::IPlatformBitmap>(bitmap)};
	// Declared before the guard and so destroyed after it: the evicted bitmap is released once the
	// lock is free.
	IPtr<Graphics::IPlatformBitmap> dropped;
	Base::Thread::FGuard guard(lock);
	if(entries.size() >= kMaximumEntries)
	{
		dropped = std::move(entries.front().bitmap);
		entries.pop_front();
	}
	// A second bitmap of one size is appended too; find scans from the front and returns the
	// older.
	entries.push_back(std::move(entry));
}

void PainterImageCache::clear()
{
	std::deque<Entry> old;
	{
		Base::Thread::FGuard guard(lock);
		old.swap(entries);
	}
}

size_t PainterImageCache::count()
{
	Base::Thread::FGuard guard(lock);
	return entries.size();
}

// attach runs before the derived class is constructed, so the link must not call render from it.
Painter::Painter(const Geometry::IntSize& defaultSize) : defaultSize(defaultSize)
{
	if(IPainterSkinLink* link = PainterDetail::skinLink)
		link->attach(this);
}

Painter::~Painter()
{
	cache.clear();
	if(IPainterSkinLink* link = PainterDetail::skinLink)
		link->detach(this);
	// No request of the pre-renderer may outlive its painter.
	if(IPreRenderRequests* requests = PainterDetail::preRenderRequests)
		requests->removePreRenderer(this);
}

void Painter::preRender(const Geometry::IntSize& size)
{
	// Drops the caller's reference at once; the cache keeps its own.
	IPtr<Graphics::IPlatformBitmap> image = owned(getImage(size));
}

void Painter::detachFromWizard()
{
	cache.clear();
}

void Painter::skinChanged()
{
	cache.clear();
}

void Painter::setParameters(const ParameterMap& map)
{
	for(const auto& [name, value] : map)
		setParameter(name, value);
}

Graphics::IPlatformBitmap* Painter::findCachedImage(const Geometry::IntSize& size)
{
	return cache.find(size);
}

Graphics::IPlatformBitmap* Painter::getImage(const Geometry::IntSize& size)
{
	if(Graphics::IPlatformBitmap* cached = cache.find(size))
		return cached;
	// Rendered outside the cache's lock: two threads may render one size, and both enter it.
	Graphics::IPlatformBitmap* image = render(size);
	// A failed rendering is not cached, so the next call tries again.
	cache.insert(image);
	return image;
}

void Painter::requestPreRender(const Geometry::IntSize& size, UWindow* window)
{
	if(IPtr<Graphics::IPlatformBitmap> cached = owned(cache.find(size)))
		return;
	if(IPreRenderRequests* requests = PainterDetail::preRenderRequests)
		requests->addRequest(this, size, window);
}

} // namespace Quillmark::Painters
