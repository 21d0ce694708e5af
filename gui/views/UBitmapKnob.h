#pragma once
// The knob drawn from skin bitmaps: a background with a handle bitmap that travels along the
// knob's circle, or that turns in place with "rotate-handle". Geometry, drags, the wheel and
// the popup slider are those of the plain knob.

#include "graphics/UCachedBitmap.h"
#include "gui/views/UKnob.h"

#include <memory>

namespace Quillmark {

class UBitmap;

namespace GTK {
class Bitmap;
}

class UBitmapKnob : public UKnob
{
public:
	SW_OBJECT_CLASS(UBitmapKnob, UKnob)

	// Either bitmap may be missing; without a handle the plain knob's line is the handle.
	UBitmapKnob(const Rect& rect, int32 style, Binding::Value* value, UBitmap* handle, UBitmap* background,
	            const Point& offset);
	// The copy makes its own turned handle when it is drawn: the original's is the original's.
	UBitmapKnob(const UBitmapKnob& other);
	~UBitmapKnob() override;

	CmObject* clone() const override { return new UBitmapKnob(*this); }

	// A change of the bound value turns the handle again.
	void update(CmObject* changed, int32 message) override;
	bool onSized(const Rect& oldClient) override;
	void eraseHandle(GTK::IDevice& device, bool redraw) override;
	void drawBackground(GTK::IDevice& device, bool erasing) override;
	void drawHandle(GTK::IDevice& device, const Point& point) override;
	virtual void setBitmapSize(const Point& size);

	// The angle of the turned handle in degrees for a normalized position: 135 − 270·v, kept
	// within 0 to 360.
	static float rotationOf(float position);

	UScaledBitmapPtr* getHandleBitmap() const { return handle.get(); }
	UScaledBitmapPtr* getBackgroundBitmap() const { return background.get(); }
	const Point& getOffset() const { return offset; }
	int32 getHandleInset() const { return handleInset; }
	bool hasRotatedHandle() const { return rotatedHandle != nullptr; }

protected:
	// Drawn with the top-left at the point with an offset, else centred on the point pulled in
	// towards the centre so that the whole bitmap stays inside the circle.
	void placeHandle(GTK::IDevice& device, const GTK::Bitmap* bitmap, const Point& point);
	void dropRotatedHandle() { rotatedHandle.reset(); }
	void setHandleInset(int32 value) { handleInset = value; }
	bool hasOffset() const { return offset.x != 0 || offset.y != 0; }

private:
	struct BitmapRelease
	{
		void operator()(GTK::Bitmap* bitmap) const;
	};

	std::unique_ptr<GTK::Bitmap, BitmapRelease> rotatedHandle;
	IPtr<UScaledBitmapPtr> handle;
	IPtr<UScaledBitmapPtr> background;
	Point offset;
	int32 handleInset = 0;
	bool sameSize = false;

	void makeRotatedHandle(double scale);
	void drawValueText(GTK::IDevice& device);
};

} // namespace Quillmark
