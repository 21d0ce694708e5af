#pragma once
// An on/off switch that blinks while its own value is on and its blink value is at its
// minimum: the pressed look in the second half of every interval, which a rate in beats per
// minute gives (a rate value can change it). It blinks on the controller's idle turns.

#include "gui/controls/USwitch.h"

namespace Quillmark {

class UBlinkSwitch : public USwitch
{
public:
	SW_OBJECT_CLASS(UBlinkSwitch, USwitch)

	// Rates outside this range have no usable interval: the switch does not blink.
	static constexpr int64 kMinimumRate = 1;
	static constexpr int64 kMaximumRate = 60000;
	// Beats per minute when the skin names no rate.
	static constexpr int32 kDefaultRate = 120;

	// Never blinks.
	UBlinkSwitch() = default;
	// The style is always "onoff" with "immediate". The blink and rate values may be null; the
	// switch holds and watches those given.
	UBlinkSwitch(const Rect& rect, UBitmap* stateBitmap, Binding::Value* value, Binding::Value* blinkValue,
	             Binding::Value* rateValue, uint32 rate);
	// Holds and watches the same blink and rate values, and starts not blinking.
	UBlinkSwitch(const UBlinkSwitch& other);
	~UBlinkSwitch() override;

	CmObject* clone() const override { return new UBlinkSwitch(*this); }

	using USwitch::update;
	void update(CmObject* changed, int32 message) override;
	// "Idle" turns the pressed look by the clock while blinking.
	int32 notify(FMessage* message) override;

	bool isBlinking() const { return blinking; }
	// Milliseconds; 0 when the rate gives none.
	int32 getInterval() const { return interval; }
	Binding::Value* getBlinkValue() const { return blinkValue.get(); }
	Binding::Value* getRateValue() const { return rateValue.get(); }

private:
	void setRate(int64 rate);
	void watch();
	void startBlinking();
	void stopBlinking();
	// Drops a watched value that announced its end; false when it is none of them.
	bool forgetDying(CmObject* changed);

	IPtr<Binding::Value> blinkValue;
	IPtr<Binding::Value> rateValue;
	int32 interval = 0;
	bool blinking = false;
};

} // namespace Quillmark
