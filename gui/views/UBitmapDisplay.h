#pragma once
// A value display that shows one frame of a multi-frame bitmap chosen by its value, optionally
// blinking against frame 0 while the value is not 0, with an overlay bitmap centred on it.

#include "graphics/UBitmap.h"
#include "gui/controls/UControl.h"

namespace Quillmark {

class UTimer;

class UBitmapDisplay : public UControl
{
public:
	SW_OBJECT_CLASS(UBitmapDisplay, UControl)

	enum Style : int32
	{
		kBitmapDisplayDimmed = 0x1,
		kBitmapDisplayHideDisabled = 0x2,
		kBitmapDisplayFramesSideBySide = 0x4,
		kBitmapDisplayBlink = 0x8
	};
	static constexpr int32 kBlinkInterval = 350;

	// The bitmaps are held (each may be null).
	UBitmapDisplay(const Rect& rect, Binding::Value* value, UBitmap* bitmap, int32 style, UBitmap* overlay,
	               UBitmap* overlayOn);
	// Shares the bitmaps; starts without a blink timer.
	UBitmapDisplay(const UBitmapDisplay& other);
	~UBitmapDisplay() override;

	void setOverlay(UBitmap* bitmap);
	void setOverlayOn(UBitmap* bitmap);
	void setOverlayOffset(const Point& offset) { overlayOffset = offset; }
	const Point& getOverlayOffset() const { return overlayOffset; }
	bool isBlinkPhase() const { return blinkPhase; }
	UTimer* getBlinkTimer() const { return blinkTimer; }

	int32 draw(const Rect& updateRect) override;
	void update(CmObject* changed, int32 message) override;
	using UControl::update;
	// "Timer" flips the blink; the wheel is ignored (and taken).
	int32 notify(FMessage* message) override;
	bool isPluggable() const override { return false; }
	CmObject* clone() const override { return new UBitmapDisplay(*this); }

private:
	Point overlayOffset;
	IPtr<UBitmap> bitmap;
	IPtr<UBitmap> overlay;
	IPtr<UBitmap> overlayOn;
	bool blinkPhase = false;
	UTimer* blinkTimer = nullptr;

	void replace(IPtr<UBitmap>& slot, UBitmap* bitmap);
	void stopBlinking();
};

} // namespace Quillmark
