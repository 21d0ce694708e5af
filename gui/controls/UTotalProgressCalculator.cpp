/*
 * Folds a step index and the progress inside that step into one total position. A progress change
 * arrives in update() and leads to updateTotal(); a step value change leads to stepValueChanged(),
 * which refreshes count and index but leaves the total's position alone. The three slots go
 * through hold(), which keeps references and watching paired.
 */
#include "gui/controls/UTotalProgressCalculator.h"

#include "base/Saturate.h"
#include "base/values/Value.h"

#include <algorithm>

namespace Quillmark {

UTotalProgressCalculator::UTotalProgressCalculator(Binding::Value* progress, Binding::Value* total)
{
	hold(progressValue, progress, this);
	hold(totalValue, total, nullptr);
}

UTotalProgressCalculator::~UTotalProgressCalculator()
{
	hold(progressValue, nullptr, this);
	hold(stepValue, nullptr, this);
	hold(totalValue, nullptr, nullptr);
}

// The slot reads null while the old value is detached, so code reached from removeDependent() or
// release() cannot use it through the slot. A slot needs the same watcher on each call, or adding
// and removing would not pair up.
void UTotalProgressCalculator::hold(Binding::Value*& slot, Binding::Value* value, CmObject* watcher)
{
	if(slot == value)
		return;
	if(value)
	{
		value->addRef();
		if(watcher)
			value->addDependent(watcher);
	}
	if(Binding::Value* old = slot)
	{
		slot = nullptr;
		if(watcher)
			old->removeDependent(watcher);
		old->release();
	}
	slot = value;
}

void UTotalProgressCalculator::setValues(Binding::Value* progress, Binding::Value* total)
{
	hold(progressValue, progress, this);
	hold(totalValue, total, nullptr);
}

void UTotalProgressCalculator::setStepValue(Binding::Value* value)
{
	hold(stepValue, value, this);
	stepValueChanged();
}

void UTotalProgressCalculator::setStepCount(int32 count)
{
	// At least 1, because updateTotal() divides by it; the largest count gives 2147480000 units.
	stepCount = std::clamp(count, 1, kMaxStepCount);
	if(totalValue)
		totalValue->setMax(stepCount * kUnitsPerStep);
	stepIndex = 0;
}

int32 UTotalProgressCalculator::nextStep()
{
	stepIndex = std::min(stepIndex + 1, stepCount - 1);
	return stepIndex;
}

void UTotalProgressCalculator::setStep(int32 index)
{
	stepIndex = index < stepCount ? std::max(index, 0) : stepCount - 1;
}

void UTotalProgressCalculator::updateTotal()
{
	if(!progressValue || !totalValue)
		return;
	// Index 1 of 4 steps with progress 0.5 gives (0.5 + 1) / 4 = 0.375.
	const double position = (double(progressValue->getNormalized()) + stepIndex) / stepCount;
	totalValue->setNormalized(float(position));
}

void UTotalProgressCalculator::stepValueChanged()
{
	if(!stepValue)
		return;
	// A range or position of any two int32s fits in 64 bits.
	const int64 count = int64(stepValue->getMax()) - stepValue->getMin();
	// Count before index, since setStep() limits the index by the count. A range 0..4 makes 4
	// steps, and position 4 ends at index 3.
	if(count != stepCount)
		setStepCount(saturateInt32(count));
	const int64 index = int64(stepValue->getValue()) - stepValue->getMin();
	if(index != stepIndex)
		setStep(saturateInt32(index));
}

void UTotalProgressCalculator::update(CmObject* changed, int32 message)
{
	if(message != kChanged || !changed)
		return;
	if(changed == progressValue)
	{
		if(totalValue)
			updateTotal();
	}
	else if(changed == stepValue)
		stepValueChanged();
}

void UTotalProgressCalculator::update(FUnknown* changed, int32 message)
{
	// The update handler hands over a value's own key object.
	if(progressValue && changed == progressValue->asUnknown())
		update(static_cast<CmObject*>(progressValue), message);
	else if(stepValue && changed == stepValue->asUnknown())
		update(static_cast<CmObject*>(stepValue), message);
	else
		CmObject::update(changed, message);
}

} // namespace Quillmark
