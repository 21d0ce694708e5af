#pragma once
// The tool icons of the process, one per icon name: drawn once from the skin's cursor resource of
// that name through a bitmap mask in opaque black, at scales 1 and 2, and kept until the
// singleton list ends. A failed drawing is not kept, so that a later request tries again.

#include "base/Types.h"

#include <string>
#include <unordered_map>

namespace Quillmark {

class UBitmap;

class GToolBitmapStore
{
public:
	// A cursor resource wider or taller than this gives no icon: the size comes from the skin,
	// which users may bring themselves.
	static constexpr int32 kMaxIconSide = 1024;

	// Made on first use.
	static GToolBitmapStore& instance();

	// The icon of the name, drawn on first request; borrowed (the store holds it). Null when there
	// is no renderer, no skin cursor of that name or its size is out of bounds.
	UBitmap* getIcon(const char8* name);
	// Whether an icon of the name is held.
	bool contains(const char8* name) const;
	// Releases every icon.
	void clear();

private:
	GToolBitmapStore();
	static UBitmap* render(const char8* name);

	std::unordered_map<std::string, UBitmap*> icons; // each held once
};

} // namespace Quillmark
