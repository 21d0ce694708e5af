#pragma once
// The bitmap switch: shows one frame of a vertical strip (a group of frames per value state:
// normal, pressed, optionally mouse over and disabled), hit-tests the frame's pixels when
// shaped, stretches the strip to its size with three-part tiling, and cross-fades between the
// old and the new frame when "blend" is set.

#include "gui/IValueAnimationTarget.h"
#include "gui/controls/USwitchBase.h"

namespace Quillmark {

namespace GTK {
class IDevice;
}

namespace ControlAnimation {

// A switch's cross-fade, kept in its view attribute "BlendData" (the attribute holds the only
// reference).
class BlendData : public FObject
{
public:
	using FObject::update;
	// The step of a fade at x (0..255): at 255 the fade is over and every bitmap goes.
	void update(double x);
	void drawComposite(GTK::IDevice& device);

	int32 currentAlpha = 0;
	int32 lastDrawnAlpha = -1;
	IPtr<UBitmap> oldFrame;
	IPtr<UBitmap> composite;
	IPtr<UBitmap> newFrame;
	int32 lastFrameIndex = -1;
};

} // namespace ControlAnimation

class USwitch : public USwitchBase, public IValueAnimationTarget
{
public:
	SW_OBJECT_CLASS(USwitch, USwitchBase)

	// The identifier the fades of a switch run under.
	static constexpr int32 kBlendAnimation = 1234;
	static constexpr int32 kFadeInMilliseconds = 200;
	static constexpr int32 kFadeOutMilliseconds = 400;

	USwitch() = default;
	USwitch(const Rect& rect, UBitmap* bitmap, int32 style);
	// A null value binds an on/off value of the switch's own.
	USwitch(const Rect& rect, Binding::Value* value, UBitmap* bitmap, int32 style);
	// Starts without the original's fade and unstretched strip: they belong to the original.
	USwitch(const USwitch& other);

	CmObject* clone() const override { return new USwitch(*this); }

	tresult queryInterface(const FUID& iid, void** obj) override;
	uint32 addRef() override { return USwitchBase::addRef(); }
	uint32 release() override { return USwitchBase::release(); }

	using USwitchBase::update;
	void update(CmObject* changed, int32 message) override;
	// "Wheel" is not taken; "GetOpticalClientRect" narrows the client rect to the opaque pixels.
	int32 notify(FMessage* message) override;
	int32 draw(const Rect& updateRect) override;
	bool onMouseDown(const Point& where) override;
	bool onMouseMoved(const Point& where) override;
	bool onMouseEnter(const Point& where) override;
	bool onMouseExit(const Point& where) override;
	using UControl::getTooltip;
	bool getTooltip(String& text) const override;
	bool onSized(const Rect& oldClient) override;
	bool removed(UView* parent) override;

	// Flags 5 (disabled) show the desaturated bitmap unless the strip has a disabled frame.
	virtual bool drawBitmap(GTK::IDevice& device, int32 drawFlags);
	// True without a bitmap or outside its pixels; false on a fully transparent pixel.
	virtual bool hitTestBitmap(const Point& where) const;
	void setAnimatedValue(int32 index, double value) override;

	// ---- the strip ----
	int32 getStateCount() const;
	int32 getFramesPerState() const;
	int32 getStateIndex() const;
	int32 getFrameIndex() const;
	// The frame height; the rows left over by the division in remainder.
	int32 getFrameSize(int32* remainder = nullptr) const;
	// The frame rect takes the bitmap's width and the frame height; without a bitmap an empty
	// rect takes the scheme's button size.
	void sizeToBitmap();
	void stretchBitmap();
	// A new bitmap of the client size holding frame i; i = -1 gives a transparent one. Null
	// without a bitmap.
	UBitmap* frameBitmap(int32 index) const;

	ControlAnimation::BlendData* getBlendData() const;

private:
	class BlendScope;

	ControlAnimation::BlendData* makeBlendData();
	// The unstretched strip kept in the attribute "Bitmap", stored there on first use.
	UBitmap* stretchSource();
};

} // namespace Quillmark
