#pragma once
// The process's cache of derived bitmaps (on the main thread): coloured and desaturated variants
// by key, dropped when their source ends, and a pool of scaled bitmaps that handles give back
// and later handles take again instead of allocating.

#include "base/FObject.h"
#include "graphics/UBitmap.h"

#include <atomic>
#include <map>
#include <string>
#include <vector>

namespace Quillmark {

class UCachedBitmapPtr;

class UBitmapCache : public FObject
{
public:
	// How many free bitmaps the pool keeps.
	static constexpr size_t kMaxFreeBitmaps = 16;

	// Null after the process's end (or before, when not asked to create it).
	static UBitmapCache* instance(bool create = true);

	// The bitmap stored under the key (with one reference for the caller), or null.
	UBitmap* find(const std::string& key);
	// Keeps the bitmap under the key until the source ends or the cache is cleared.
	void store(const std::string& key, UBitmap* source, UBitmap* bitmap);
	// Forgets what was derived from the bitmap of that serial.
	void forgetSource(uint64 serial);

	// A free pooled bitmap of that pixel size and scale, now in use; null when there is none.
	IPtr<UBitmap> takeFromPool(int32 pixelWidth, int32 pixelHeight, double scale);
	// Puts a derived bitmap in the pool as in use.
	void addToPool(UBitmap* bitmap);
	// Releases the handle's derived bitmap and clears the handle; the bitmap becomes free in the
	// pool when only the pool holds it, else the pool lets it go.
	void releaseProcessedBitmap(UCachedBitmapPtr& holder);

	int32 countCached() const { return int32(byKey.size()); }
	int32 countPooled(bool free) const;
	void clear();

private:
	struct PoolEntry
	{
		IPtr<UBitmap> bitmap;
		bool free = false;
	};

	std::map<std::string, IPtr<UBitmap>> byKey;
	std::multimap<uint64, std::string> keysBySource;
	std::vector<PoolEntry> pool;

	static std::atomic<UBitmapCache*> pointer;
};

} // namespace Quillmark
