#pragma once
// Mouse cursors: the shared cursors of the standard names, each standing for a numbered cursor
// of the platform's cursor factory, and custom cursors drawn from a bitmap (with a
// representation for every scale it has) with a hot spot.

#include "base/FObject.h"
#include "base/Point.h"
#include "graphics/UBitmap.h"

#include <string>

namespace Quillmark {

class UCursor : public FObject
{
public:
	SW_OBJECT_CLASS(UCursor, FObject)

	// The number custom cursors answer.
	static constexpr int32 kCustom = -1;

	// The process's cursor of a name of the table ("arrow", "wait", "split-horizontal", ...),
	// made on first use and shared (no reference for the caller); null for an unknown name.
	static UCursor* getNamedCursor(const char8* name);
	// The platform number of a name of the table; kCustom for an unknown name.
	static int32 getNamedCursorNumber(const char8* name);
	// The first cursor of the table with that platform number (shared, no reference for the
	// caller); null for a number no name has.
	static UCursor* getNamedCursorByNumber(int32 number);
	// A cursor of the bitmap's pixels, with one reference for the caller. The hot spot (points)
	// is clipped to the bitmap; null without a valid, non-empty bitmap.
	static UCursor* createCustom(UBitmap* bitmap, const Point& hotSpot);

	const std::string& getName() const { return name; }
	// The platform's cursor number; kCustom for a cursor of a bitmap.
	int32 getNumber() const { return number; }
	bool isCustom() const { return number == kCustom; }
	// Null for a named cursor.
	UBitmap* getBitmap() const { return bitmap; }
	// Points from the bitmap's top left corner; (0, 0) for a named cursor.
	const Point& getHotSpot() const { return hotSpot; }

private:
	UCursor(std::string name, int32 number) : name(std::move(name)), number(number) {}
	UCursor(UBitmap* bitmap, const Point& hotSpot) : number(kCustom), bitmap(bitmap), hotSpot(hotSpot) {}

	class NamedCursors;

	std::string name;
	int32 number;
	IPtr<UBitmap> bitmap;
	Point hotSpot;
};

} // namespace Quillmark
