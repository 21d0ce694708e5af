#pragma once
// A range given by two values, edited with two handles on one track: the low and the high
// handle are bitmap sliders (which take only presses on their handles), an overlay on top turns
// the wheel into moves of the handle nearer to the pointer, and the view itself draws the track
// from a five-band bitmap and moves the whole range, or makes the nearer handle jump, on presses
// beside the handles.

#include "base/values/Value.h"
#include "graphics/UBitmap.h"
#include "gui/view/UView.h"

namespace Quillmark {

class UBitmapSlider;
class URangeSliderView;

class RangeSliderMouseWheelOverlay : public UView
{
public:
	SW_OBJECT_CLASS(RangeSliderMouseWheelOverlay, UView)

	RangeSliderMouseWheelOverlay(const Rect& rect, URangeSliderView* rangeView) : UView(rect, nullptr), rangeView(rangeView) {}
	RangeSliderMouseWheelOverlay(const RangeSliderMouseWheelOverlay& other) = default;
	CmObject* clone() const override { return new RangeSliderMouseWheelOverlay(*this); }

	// "Wheel" moves the nearer handle; other messages go to the view.
	int32 notify(FMessage* message) override;

	URangeSliderView* getRangeView() const { return rangeView; }
	void setRangeView(URangeSliderView* view) { rangeView = view; }

private:
	URangeSliderView* rangeView;
};

class URangeSliderView : public UView
{
public:
	SW_OBJECT_CLASS(URangeSliderView, UView)

	enum Style : int32
	{
		kVertical = 0x1,
		kHorizontal = 0x2,
		kNoReverse = 0x4,
		kJump = 0x8,
		kRelative = 0x10,
		kRespectHeight = 0x20,
		kRespectWidth = 0x40
	};
	enum Flags : int32
	{
		kPressing = 0x1,
		kNoCrossing = 0x2
	};
	// The track dims by standard colour 0 at this alpha while both values are disabled.
	static constexpr uint16 kDimAlpha = 0x6666;
	static constexpr const char8* kBitmapAttribute = "Bitmap";

	// Null values are replaced by the handle sliders' own; null bitmaps are generated. The
	// handle bitmaps are borrowed.
	URangeSliderView(const Rect& rect, int32 style, Binding::Value* lowValue, UBitmap* lowHandle, UBitmap* background,
	                 Binding::Value* highValue, UBitmap* highHandle, const Point& offset);
	// Builds handles and overlay of its own.
	URangeSliderView(const URangeSliderView& other);
	~URangeSliderView() override;

	CmObject* clone() const override { return new URangeSliderView(*this); }

	// Only when both values are there now and both new ones are given.
	bool setValues(Binding::Value* newLow, Binding::Value* newHigh);

	using UView::update;
	void update(CmObject* changed, int32 message) override;
	int32 draw(const Rect& updateRect) override;
	bool onMouseDown(const Point& where) override;

	// The wheel step of the overlay.
	void handleWheel(float distance, bool inverted);

	Binding::Value* getLowValue() const { return lowValue; }
	Binding::Value* getHighValue() const { return highValue; }
	UBitmapSlider* getLowSlider() const { return lowSlider; }
	UBitmapSlider* getHighSlider() const { return highSlider; }
	RangeSliderMouseWheelOverlay* getOverlay() const { return overlay; }
	UBitmap* getBackground() const { return background; }
	int32 getStyle() const { return style; }
	int32 getFlags() const { return flags; }

	// The handle sliders' style for a range-slider style.
	static int32 handleStyle(int32 rangeStyle);

private:
	bool isVertical() const { return (style & kVertical) != 0; }
	void build();
	void makeBackground();
	void adaptBackground();
	// The pointer's position along the track in pixels (from the bottom when vertical).
	double along(const Point& where) const;
	double trackLength() const;
	// Both values' positions along the track, each 0..1.
	double lowPosition() const;
	double highPosition() const;
	bool pressed(const Point& where);
	void rangeDrag(double startAlong, double startAcross, double low, double high, double halfHandle, double travel);

	int32 style;
	int32 flags = 0;
	IPtr<Binding::Value> lowValue;
	IPtr<Binding::Value> highValue;
	UBitmap* lowHandle;
	UBitmap* highHandle;
	UBitmapSlider* lowSlider = nullptr;
	UBitmapSlider* highSlider = nullptr;
	RangeSliderMouseWheelOverlay* overlay = nullptr;
	IPtr<UBitmap> background;
	Point offset;
};

} // namespace Quillmark
