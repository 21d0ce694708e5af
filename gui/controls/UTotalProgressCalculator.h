#pragma once
// One total progress value from a step counter and the progress within the current step: the
// total's position is (the step's position + the step index) / the step count.

#include "base/CmObject.h"

namespace Quillmark {

namespace Binding {
class Value;
}

class UTotalProgressCalculator : public CmObject
{
public:
	SW_OBJECT_CLASS(UTotalProgressCalculator, CmObject)

	// Each step is worth this much of the total's range.
	static constexpr int32 kUnitsPerStep = 10000;
	// The most steps whose units still fit the total's int32 range.
	static constexpr int32 kMaxStepCount = 214748;

	// Both retained; the progress value is watched.
	UTotalProgressCalculator(Binding::Value* progress, Binding::Value* total);
	~UTotalProgressCalculator() override;
	UTotalProgressCalculator(const UTotalProgressCalculator&) = delete;
	UTotalProgressCalculator& operator=(const UTotalProgressCalculator&) = delete;

	void setValues(Binding::Value* progress, Binding::Value* total);
	// Watched: its range is the step count, its position the step index.
	void setStepValue(Binding::Value* value);
	// 2 or more steps, else 1 (at most kMaxStepCount); the index goes back to 0.
	void setStepCount(int32 count);
	void reset() { stepIndex = 0; }
	int32 nextStep();
	void setStep(int32 index);
	void updateTotal();

	int32 getStepCount() const { return stepCount; }
	int32 getStepIndex() const { return stepIndex; }

	void update(CmObject* changed, int32 message) override;
	void update(FUnknown* changed, int32 message) override;

private:
	int32 stepCount = 1;
	int32 stepIndex = 0;
	Binding::Value* progressValue = nullptr;
	Binding::Value* totalValue = nullptr;
	Binding::Value* stepValue = nullptr;

	void stepValueChanged();
	static void hold(Binding::Value*& slot, Binding::Value* value, CmObject* watcher);
};

} // namespace Quillmark
