#pragma once
// The ring knob: its value shown as a coloured arc on a ring around a centre disc, rendered
// once into a bitmap of its own and kept until something it shows changes, with optional
// background, overlay, film strip and handle bitmaps. Its drag runs inside the press and, with
// Option held, edits an alternative value instead of the bound one.

#include "graphics/gtk/Color.h"
#include "gui/views/UBitmapKnob.h"

namespace Quillmark {

class UColorValue;
class UHoverPad;

class URingKnob : public UBitmapKnob
{
public:
	SW_OBJECT_CLASS(URingKnob, UBitmapKnob)

	enum RingStyle : int32
	{
		kBackgroundOnly = 0x400,
		kRollover = 0x800,
		kCentered = 0x1000,
		kScaleCenter = 0x4000
	};
	static constexpr int32 kDefaultInnerSizePercent = 75;
	// The gap the hover marker leaves on each side, and its wedge, in radians.
	static constexpr float kMarkerGap = 0.043633234f;
	static constexpr float kMarkerSweep = 0.08726647f;

	URingKnob(const Rect& rect, Binding::Value* value, Binding::Value* left, Binding::Value* right,
	          Binding::Value* alternative, int32 style, UBitmap* overlay, UBitmap* handle, UBitmap* background,
	          UBitmap* filmStrip);
	// The copy renders its own ring and makes its own hover value and pad: the original's
	// belong to the original, and its hover value reports to it.
	URingKnob(const URingKnob& other);
	~URingKnob() override;

	CmObject* clone() const override { return new URingKnob(*this); }

	using UBitmapKnob::update;
	void update(CmObject* changed, int32 message) override;
	bool onMouseDown(const Point& where) override;
	void updateClientRect() override;
	void drawBackground(GTK::IDevice& device, bool erasing) override;
	void drawHandle(GTK::IDevice& device, const Point& point) override;
	float getNormalizedValue(Binding::Value* value) override;
	void setBitmapSize(const Point& size) override;

	// The centre disc as a part of the width: 0 or less keeps the present part.
	void setInnerSize(int32 pixels);
	void setRingColorValue(UColorValue* value);
	void setBackColor(const GTK::Color& color) { backColor = color; dropRing(); }
	void setRingColor(const GTK::Color& color) { ringColor = color; dropRing(); }
	void setReverseColor(const GTK::Color& color) { reverseColor = color; dropRing(); }

	int32 getInnerRadius() const { return innerRadius; }
	int32 getInnerSizePercent() const { return innerSizePercent; }
	bool isSingle() const { return single; }
	bool hasRing() const { return ringBitmap != nullptr; }
	Binding::Value* getAlternativeValue() const { return alternativeValue.get(); }
	Binding::Value* getHoverValue() const { return hoverValue.get(); }
	UHoverPad* getHoverPad() const { return hoverPad; }
	const GTK::Color& getDisabledColor() const { return disabledColor; }

	// Renders the ring for the client bounds at the scale (one reference for the caller).
	UBitmap* renderRing(double scale);

private:
	IPtr<Binding::Value> leftValue;
	IPtr<Binding::Value> rightValue;
	IPtr<Binding::Value> alternativeValue;
	IPtr<UColorValue> ringColorValue;
	IPtr<UScaledBitmapPtr> overlay;
	IPtr<UScaledBitmapPtr> filmStrip;
	IPtr<UBitmap> ringBitmap;
	IPtr<Binding::Value> hoverValue;
	// A child, held by the child list.
	UHoverPad* hoverPad = nullptr;
	GTK::Color backColor{GTK::kBlackColor};
	GTK::Color disabledColor{GTK::kGray80Color};
	GTK::Color ringColor{GTK::kLightBlueColor};
	GTK::Color reverseColor{GTK::kLightRedColor};
	int32 innerRadius = 0;
	int32 innerSizePercent = kDefaultInnerSizePercent;
	bool single = true;

	void watch(Binding::Value* value);
	void unwatch(Binding::Value* value);
	bool watches(CmObject* changed) const;
	void makeHover();
	void dropRing();
	void runDrag();
	bool optionHeld() const;
};

} // namespace Quillmark
