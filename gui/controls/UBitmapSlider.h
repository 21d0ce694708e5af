#pragma once
// The slider a skin normally shows: its track drawn from a background bitmap (plain, scaled,
// tiled, split into lit and unlit halves, or in segments), its handle from a handle bitmap,
// optionally with the value's text and a light strip; dimmed while the value is disabled.

#include "graphics/UBitmap.h"
#include "gui/controls/USlider.h"

namespace Quillmark {

class UBitmapSlider : public USlider
{
public:
	SW_OBJECT_CLASS(UBitmapSlider, USlider)

	static constexpr int32 kScale = 0x800000;
	static constexpr int32 kStretchSplitTop = 0x200000;
	static constexpr int32 kTiled = 0x1000000;
	static constexpr int32 kSegments = 0x2000000;
	static constexpr int32 kShowValue = 0x4000000;
	static constexpr int32 kSplit = 0x8000000;
	static constexpr int32 kSplitCentered = 0x10000000;
	static constexpr int32 kSplitReversed = 0x20000000;
	// Standard colour 0 at 40 % over a disabled value's track.
	static constexpr uint16 kDimAlpha = 0x6666;

	UBitmapSlider(const Rect& rect, int32 style, Binding::Value* value, UBitmap* handle, UBitmap* background,
	              const Point& offset);
	UBitmapSlider(const UBitmapSlider& other);
	~UBitmapSlider() override;

	CmObject* clone() const override { return new UBitmapSlider(*this); }
	bool onSized(const Rect& oldClient) override;
	void drawTrack(GTK::IDevice& device, const Rect& updateRect) override;
	void drawHandle(GTK::IDevice& device, const Rect& handleRect) override;
	bool getLightStripRect(const Rect& handleRect, Rect& lit) override;

	void setStripColor(const GTK::Color& color) { stripColor = color; }
	const GTK::Color& getStripColor() const { return stripColor; }
	UBitmap* getHandleBitmap() const { return handle.get(); }
	UBitmap* getBackground() const { return background.get(); }

protected:
	void setHandleBitmap(UBitmap* bitmap);
	bool isVerticalSlider() const { return (getStyle() & kVertical) != 0; }
	// The value's position 0..1 as the logic sees it.
	double position();

private:
	void drawTiled(GTK::IDevice& device);
	void drawSplit(GTK::IDevice& device);

	IPtr<UBitmap> background;
	Point offset;
	Point naturalHandleSize;
	IPtr<UBitmap> handle;
	GTK::Color stripColor;
	bool scaled = false;
};

} // namespace Quillmark
