/*
 * Keeps derived bitmaps in two separate stores. Keyed variants stay referenced in one map, while a
 * second map lists the keys by source serial so that a source's end can drop them. The pool lends
 * out scaled bitmaps: takeFromPool marks one as in use, and releaseProcessedBitmap marks it free
 * again or lets it go.
 */
#include "graphics/UBitmapCache.h"

#include "graphics/UCachedBitmap.h"

#include <cmath>

namespace Quillmark {

std::atomic<UBitmapCache*> UBitmapCache::pointer{nullptr};

UBitmapCache* UBitmapCache::instance(bool create)
{
	return Singleton::instance(pointer, create);
}

UBitmap* UBitmapCache::find(const std::string& key)
{
	auto found = byKey.find(key);
	if(found == byKey.end())
		return nullptr;
	found->second->addRef();
	return found->second;
}

void UBitmapCache::store(const std::string& key, UBitmap* source, UBitmap* bitmap)
{
	if(!source || !bitmap)
		return;
	byKey[key] = bitmap;
	// Storing a key twice lists it twice, which does no harm: forgetSource finds nothing on the
	// second lookup.
	keysBySource.emplace(source->getSerial(), key);
	source->hasDerived = true;
}

void UBitmapCache::forgetSource(uint64 serial)
{
	auto range = keysBySource.equal_range(serial);
	// The derived bitmaps may end here and forget their own derived ones in turn: collect first.
	std::vector<IPtr<UBitmap>> ending;
	for(auto it = range.first; it != range.second; ++it)
		if(auto found = byKey.find(it->second); found != byKey.end())
		{
			ending.push_back(found->second);
			byKey.erase(found);
		}
	// Both maps are finished before `ending` is destroyed, so nested calls from ending bitmaps
	// meet no half-removed entries.
	keysBySource.erase(range.first, range.second);
}

IPtr<UBitmap> UBitmapCache::takeFromPool(int32 pixelWidth, int32 pixelHeight, double scale)
{
	for(PoolEntry& entry : pool)
	{
		if(!entry.free)
			continue;
		GTK::BitmapRepresentation representation = entry.bitmap->getRepresentationForScale(scale);
		if(!representation)
			continue;
		double width = 0, height = 0;
		representation.bitmap->getPixelSize(width, height);
		if(int32(width) == pixelWidth && int32(height) == pixelHeight)
		{
			entry.free = false;
			return entry.bitmap;
		}
	}
	return {};
}

void UBitmapCache::addToPool(UBitmap* bitmap)
{
	if(bitmap)
		pool.push_back({bitmap, false});
}

void UBitmapCache::releaseProcessedBitmap(UCachedBitmapPtr& holder)
{
	// Moved, not copied: an extra reference in the handle would break the count of 2 tested below.
	IPtr<UBitmap> bitmap = std::move(holder.derived);
	holder.derivedScale = 0;
	if(!bitmap)
		return;
	for(size_t i = 0; i < pool.size(); i++)
	{
		if(pool[i].bitmap != bitmap)
			continue;
		// Held by the pool and by `bitmap` here: nobody else draws with it any more.
		if(bitmap->getRefCount() == 2)
			pool[i].free = true;
		else
			pool.erase(pool.begin() + ptrdiff_t(i));
		break;
	}
	// Given up before the trimming, so that the pool holds the last counted reference to a bitmap
	// just marked free.
	bitmap = nullptr;
	size_t freeCount = 0;
	for(const PoolEntry& entry : pool)
		freeCount += entry.free;
	// The oldest free bitmaps go first.
	for(auto it = pool.begin(); freeCount > kMaxFreeBitmaps && it != pool.end();)
		if(it->free)
		{
			it = pool.erase(it);
			freeCount--;
		}
		else
			++it;
}

int32 UBitmapCache::countPooled(bool free) const
{
	int32 count = 0;
	for(const PoolEntry& entry : pool)
		count += entry.free == free;
	return count;
}

void UBitmapCache::clear()
{
	// Bitmaps that end here may call forgetSource, which then finds both maps already empty.
	std::map<std::string, IPtr<UBitmap>> ending;
	ending.swap(byKey);
	keysBySource.clear();
	pool.clear();
}

} // namespace Quillmark
