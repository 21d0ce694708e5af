#include "graphics/UCursor.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace Quillmark {

namespace CursorDetail {

struct NamedCursorEntry
{
	const char8* name;
	int32 number;
};

// Several names share a platform cursor: the splitters resize like the size cursors, and the
// pencil has no cursor of its own.
constexpr NamedCursorEntry kNamedCursors[] = {
    {"arrow", 0},      {"cross", 1},          {"no", 2},         {"help", 3},
    {"beam", 4},       {"size-horizontal", 5}, {"size-vertical", 6}, {"size-nw-se", 7},
    {"size-sw-ne", 8}, {"size-all", 9},       {"wait", 10},      {"copy", 11},
    {"pointhand", 12}, {"movehand", 13},      {"split-horizontal", 5}, {"split-vertical", 6},
    {"pencil", 12},
};
constexpr size_t kNamedCursorCount = sizeof(kNamedCursors) / sizeof(kNamedCursors[0]);

int32 findNamedCursor(const char8* name)
{
	if(!name)
		return -1;
	for(size_t i = 0; i < kNamedCursorCount; i++)
		if(std::strcmp(kNamedCursors[i].name, name) == 0)
			return int32(i);
	return -1;
}

} // namespace CursorDetail

// The shared cursors of the table, one slot per name, made on first use.
class UCursor::NamedCursors : public FObject
{
public:
	static NamedCursors* instance() { return Singleton::instance(pointer, true); }

	UCursor* get(int32 index)
	{
		IPtr<UCursor>& slot = cursors[size_t(index)];
		if(!slot)
			slot = owned(new UCursor(CursorDetail::kNamedCursors[index].name, CursorDetail::kNamedCursors[index].number));
		return slot;
	}

private:
	IPtr<UCursor> cursors[CursorDetail::kNamedCursorCount];

	static std::atomic<NamedCursors*> pointer;
};

std::atomic<UCursor::NamedCursors*> UCursor::NamedCursors::pointer{nullptr};

UCursor* UCursor::getNamedCursor(const char8* name)
{
	int32 index = CursorDetail::findNamedCursor(name);
	if(index < 0)
		return nullptr;
	NamedCursors* cursors = NamedCursors::instance();
	return cursors ? cursors->get(index) : nullptr;
}

UCursor* UCursor::getNamedCursorByNumber(int32 number)
{
	for(size_t i = 0; i < CursorDetail::kNamedCursorCount; i++)
		if(CursorDetail::kNamedCursors[i].number == number)
		{
			NamedCursors* cursors = NamedCursors::instance();
			return cursors ? cursors->get(int32(i)) : nullptr;
		}
	return nullptr;
}

int32 UCursor::getNamedCursorNumber(const char8* name)
{
	int32 index = CursorDetail::findNamedCursor(name);
	return index < 0 ? kCustom : CursorDetail::kNamedCursors[index].number;
}

UCursor* UCursor::createCustom(UBitmap* bitmap, const Point& hotSpot)
{
	if(!bitmap || !bitmap->isValid() || bitmap->getWidth() <= 0 || bitmap->getHeight() <= 0)
		return nullptr;
	// A hot spot outside the picture (from a skin) would point the cursor at nothing it shows.
	Point clipped(std::clamp(hotSpot.x, 0, bitmap->getWidth() - 1), std::clamp(hotSpot.y, 0, bitmap->getHeight() - 1));
	return new UCursor(bitmap, clipped);
}

} // namespace Quillmark
