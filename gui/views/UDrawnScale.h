#pragma once
// Level meters: a bar filled up to the value with an optional peak marker from a second value,
// editable with the mouse when asked; the drawn scale fills plain colours, the bitmap scale
// shows a level and a rest bitmap.

#include "graphics/UBitmap.h"
#include "graphics/UCachedBitmap.h"
#include "gui/controls/UControl.h"

namespace Quillmark {

class UDrawnScale : public UControl
{
public:
	SW_OBJECT_CLASS(UDrawnScale, UControl)

	enum Style : int32
	{
		kScaleVertical = 0x1,
		kScaleEditable = 0x2,
		kScaleFitBitmaps = 0x4
	};

	// The peak value (may be null) is watched and held: a watched value that died unseen would
	// leave the scale a dangling pointer.
	UDrawnScale(const Rect& rect, Binding::Value* value, Binding::Value* peakValue, int32 style);
	UDrawnScale(const Rect& rect, Binding::Value* value, int32 style) : UDrawnScale(rect, value, nullptr, style) {}
	UDrawnScale(const UDrawnScale& other);
	~UDrawnScale() override;

	void setPeakValue(Binding::Value* value);
	Binding::Value* getPeakValue() const { return peakValue.get(); }
	// Steps below 1 count as 1.
	void setPixelStep(int32 step) { pixelStep = step; }
	int32 getPixelStep() const { return pixelStep < 1 ? 1 : pixelStep; }

	virtual float getNormalizedValue();
	virtual float getNormalizedPeak();
	// Where the level ends: horizontal from the left, vertical from the top.
	virtual int32 getValuePosition();

	int32 draw(const Rect& updateRect) override;
	bool onMouseDown(const Point& where) override;
	void update(CmObject* changed, int32 message) override;
	using UControl::update;
	// The wheel is ignored (and not passed on).
	int32 notify(FMessage* message) override;
	bool isPluggable() const override { return (getStyle() & kScaleEditable) != 0; }
	CmObject* clone() const override { return new UDrawnScale(*this); }

protected:
	int32 extent() const;
	// The product of a normalised value and the extent, clamped to 0..extent and stepped.
	int32 steppedPosition(float normalized) const;
	void forgetPeakValue();

private:
	int32 pixelStep = 1;
	IPtr<Binding::Value> peakValue;
};

class UBitmapScale : public UDrawnScale
{
public:
	SW_OBJECT_CLASS(UBitmapScale, UDrawnScale)

	// The bitmaps are held through cached handles.
	UBitmapScale(const Rect& rect, Binding::Value* value, Binding::Value* peakValue, int32 style, UBitmap* levelBitmap,
	             UBitmap* restBitmap, const Point& restOffset);
	UBitmapScale(const Rect& rect, Binding::Value* value, int32 style, UBitmap* levelBitmap, UBitmap* restBitmap,
	             const Point& restOffset)
	: UBitmapScale(rect, value, nullptr, style, levelBitmap, restBitmap, restOffset)
	{
	}
	UBitmapScale(const UBitmapScale& other);
	~UBitmapScale() override;

	int32 getValuePosition() override;
	int32 getDrawnLevel() const { return drawnLevel; }
	int32 getDrawnPeak() const { return drawnPeak; }

	int32 draw(const Rect& updateRect) override;
	void update(CmObject* changed, int32 message) override;
	using UDrawnScale::update;
	bool onSized(const Rect& oldClient) override;
	CmObject* clone() const override { return new UBitmapScale(*this); }

private:
	IPtr<UScaledBitmapPtr> levelBitmap;
	IPtr<UScaledBitmapPtr> restBitmap;
	float peakNorm = -1;
	float valueNorm = -1;
	int32 drawnLevel = -1;
	int32 drawnPeak = -1;
	Point restOffset;

	void refreshNorms();
	Point levelHandleSize() const;
	int32 levelOf(float normalized) const;
	int32 peakOf(float normalized, const Point& bitmapSize) const;
	void invalidatePeakSlice(int32 position);
};

} // namespace Quillmark
