#include "gui/view/UScrollValue.h"

#include <cmath>
#include <limits>

namespace Quillmark {

void UScrollValue::setValue(int32 newValue)
{
	if(stepProvider && newValue != value)
		newValue = stepProvider->snap(newValue, IScrollStepProvider::kNearest);
	// Wrapping, a value past an end comes round by whole turns, as every wrapping value's does,
	// so that a single step from an end and a leap across it agree; else it is clamped to the
	// maximum, then raised to the minimum.
	if(isWrapping() && min < max)
		newValue = Binding::fitIntoRange(newValue, min, max, true);
	else
		newValue = std::max(std::min(newValue, max), min);
	position = newValue;
	Binding::IntValue::setValue(newValue);
}

void UScrollValue::setPosition(double newPosition)
{
	if(!std::isfinite(newPosition) || std::abs(newPosition - position) <= std::numeric_limits<double>::epsilon())
		return;
	position = newPosition;
	// Conversion of a position outside int32 would be undefined: it is clamped first.
	const double clamped = std::max(std::min(newPosition, double(std::numeric_limits<int32>::max())),
	                                double(std::numeric_limits<int32>::min()));
	const int32 whole = int32(clamped);
	if(whole == value)
		changed(kChanged);
	else
		Binding::IntValue::setValue(whole);
}

void UScrollValue::setPositionAndCommit(double newPosition)
{
	setPosition(newPosition);
	commit();
}

int32 UScrollValue::constrainPosition(double candidate) const
{
	if(candidate > double(max))
		candidate = max;
	if(candidate < double(min) || std::isnan(candidate))
		candidate = min;
	return int32(candidate);
}

int32 UScrollValue::getLineStep()
{
	if(stepProvider)
		return stepProvider->snap(value, IScrollStepProvider::kNext) - stepProvider->snap(value, IScrollStepProvider::kPrevious);
	return lineStep;
}

void UScrollValue::setPageSize(int32 size)
{
	if(size == pageSize)
		return;
	pageSize = size;
	changed(kChanged);
}

} // namespace Quillmark
