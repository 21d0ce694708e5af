#pragma once
// The self-drawn progress bar: its value's position as a filled bar with a percentage, or a
// bouncing block while the work has no known end.

#include "gui/UAnimation.h"
#include "gui/controls/UControl.h"

namespace Quillmark {

class UCustomProgressBar;

// The block of an animated bar, moving from one end to the other and back.
class UProgressAnimation : public UAnimation
{
public:
	SW_OBJECT_CLASS(UProgressAnimation, UAnimation)

	static constexpr int32 kInterval = 40;
	static constexpr float kStep = 0.03f;

	explicit UProgressAnimation(UCustomProgressBar* bar);

	void step() override;
	bool draw(GTK::IDevice& device, const Rect& rect) override;
	float getPosition() const { return position; }
	bool isRising() const { return rising; }

private:
	float position = 0.f;
	float stepSize = kStep;
	bool rising = true;
};

class UCustomProgressBar : public UControl
{
public:
	SW_OBJECT_CLASS(UCustomProgressBar, UControl)

	enum Style : int32
	{
		kFramed = 0x1,
		kNoText = 0x2,
		kAnimated = 0x4
	};
	static constexpr int32 kFrameInset = 2;

	UCustomProgressBar(const Rect& rect, Binding::Value* value, int32 style);
	// Bound to a progress value of its own.
	UCustomProgressBar(const Rect& rect, int32 style);
	UCustomProgressBar(const UCustomProgressBar& other);
	~UCustomProgressBar() override;

	CmObject* clone() const override { return new UCustomProgressBar(*this); }
	int32 draw(const Rect& updateRect) override;
	void drawBackground(const Rect& updateRect) override;
	void updateClientRect() override;
	// Starts or stops the animation as the style asks, and redraws.
	void setStyle(int32 newStyle) override;
	bool isPluggable() const override { return false; }

	UProgressAnimation* getAnimation() const { return animation; }
	// What the bar shows now: the fraction (-1 for none) and the text.
	void describe(float& fraction, String& text);

private:
	UProgressAnimation* animation = nullptr;

	void updateAnimation();
};

} // namespace Quillmark
