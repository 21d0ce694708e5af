#pragma once
// The drawn scroll bar made entirely of the bitmaps of a skin collection: arrow buttons with a
// normal and a pressed look, a track repeated along the bar with optional end caps, and a
// thumb of two end pieces around a middle that is repeated or stretched. Geometry, input and
// binding are the drawn bar's; the bar is as thick as its track bitmap.

#include "graphics/UBitmapCollection.h"
#include "gui/views/UCustomScrollBar.h"

namespace Quillmark {

class UBitmapScrollBar : public UCustomScrollBar
{
public:
	SW_OBJECT_CLASS(UBitmapScrollBar, UCustomScrollBar)

	// The collection's indices.
	enum BitmapIndex : int32
	{
		kUpButton = 0,
		kDownButton = 1,
		kVerticalTrack = 2,
		kVerticalThumbMiddle = 3,
		kThumbTop = 4,
		kThumbBottom = 5,
		kLeftButton = 6,
		kRightButton = 7,
		kHorizontalTrack = 8,
		kHorizontalThumbMiddle = 9,
		kThumbLeft = 10,
		kThumbRight = 11,
		kTrackTopCap = 12,
		kTrackBottomCap = 13,
		kTrackLeftCap = 14,
		kTrackRightCap = 15
	};

	// The collection (may be null: a bar that draws nothing) is held.
	UBitmapScrollBar(const Rect& rect, Binding::Value* value, int32 style, UBitmapCollection* bitmaps);

	UBitmapCollection* getBitmaps() const { return bitmaps.get(); }

	void updateClientRect() override;
	void drawBarBackground(GTK::ViewDrawPort& port) override;
	void drawDecrementButton(GTK::ViewDrawPort& port, const Geometry::Rect& rect) override;
	void drawIncrementButton(GTK::ViewDrawPort& port, const Geometry::Rect& rect) override;
	void drawThumb(GTK::ViewDrawPort& port, const Geometry::Rect& rect) override;
	Geometry::Size getButtonSize() override;

private:
	IPtr<UBitmapCollection> bitmaps;

	IPtr<UBitmap> bitmapAt(int32 index) const;
	// Makes the index the collection's selection; null when the collection has no such bitmap.
	IPtr<UBitmap> selectBitmap(int32 index);
	void drawButton(GTK::ViewDrawPort& port, const Geometry::Rect& rect, int32 index, int32 part);
};

} // namespace Quillmark
