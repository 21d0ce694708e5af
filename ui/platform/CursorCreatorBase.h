#pragma once
// What every platform's cursor creator shares: the bitmaps of one custom cursor, one per
// scale, each exactly the cursor's size times its scale; and the standard cursor numbers of the
// toolkit's cursor names.

#include "ui/platform/IWindowPeer.h"
#include "ui/platform/PlatformServices.h"

#include <vector>

namespace Quillmark::UI::Platform {

// The standard cursor number of a toolkit cursor name ("arrow" 0, "cross" 1, "no" 2, "help" 3,
// "beam" 4, "size-horizontal" and "split-horizontal" 5, "size-vertical" and "split-vertical" 6,
// "size-nw-se" 7, "size-sw-ne" 8, "size-all" 9, "wait" 10, "copy" 11, "pointhand" and "pencil"
// 12, "movehand" 13); 0 (the arrow) for other names and null.
int32 standardCursorNumber(const char8* name);

class CursorCreatorBase : public CountedPlatformObject<IMouseCursorCreator>
{
public:
	struct Entry
	{
		IPtr<FUnknown> bitmap;
		double scale = 1.0;
	};

	CursorCreatorBase(Geometry::IntSize size, Geometry::IntPoint hotSpot) : size(size), hotSpot(hotSpot) {}

	tresult queryInterface(const FUID& iid, void** object) override;
	tresult addBitmap(FUnknown* bitmap, double scale) override;

	Geometry::IntSize getSize() const { return size; }
	Geometry::IntPoint getHotSpot() const { return hotSpot; }
	const std::vector<Entry>& getEntries() const { return entries; }

protected:
	Geometry::IntSize size;
	Geometry::IntPoint hotSpot;
	std::vector<Entry> entries;
};

} // namespace Quillmark::UI::Platform
