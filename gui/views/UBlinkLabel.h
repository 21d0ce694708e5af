#pragma once
// A label that blinks: while blinking it hides itself in the first half of every period of the
// process clock and shows itself in the second, driven by the application controller's idle
// pulse.

#include "gui/views/ULabel.h"

namespace Quillmark {

class UBlinkLabel : public ULabel
{
public:
	SW_OBJECT_CLASS(UBlinkLabel, ULabel)

	static constexpr int32 kDefaultPeriod = 500;

	using ULabel::ULabel;
	// A copy does not blink until it is told to.
	UBlinkLabel(const UBlinkLabel& other) : ULabel(other), period(other.period) {}
	~UBlinkLabel() override;

	CmObject* clone() const override { return new UBlinkLabel(*this); }

	// Switching off shows the label again.
	void setBlinking(bool on);
	bool isBlinking() const { return blinking; }
	int32 getPeriod() const { return period; }

	// "Idle" opens or closes the label by the phase of the process clock; other messages are
	// not handled.
	int32 notify(FMessage* message) override;

private:
	bool blinking = false;
	int32 period = kDefaultPeriod;
};

} // namespace Quillmark
