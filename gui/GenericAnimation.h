#pragma once
// The description of an animation that calls a function with each step's value (a bar sliding
// in, a frame growing): how long it runs, the range it runs over, and the step function.

#include "base/Types.h"

#include <functional>

namespace Quillmark {

class GenericAnimation
{
public:
	// Value, from, to.
	using StepFunction = std::function<void(double value, double from, double to)>;

	// The duration of an animation set to 0 ms.
	static constexpr int32 kDefaultDuration = 400;

	// Milliseconds; 0 (or less) gives kDefaultDuration.
	void setDuration(int32 milliseconds) { duration = milliseconds > 0 ? milliseconds : kDefaultDuration; }
	int32 getDuration() const { return duration; }
	void setRange(double start, double end)
	{
		from = start;
		to = end;
	}
	double getFrom() const { return from; }
	double getTo() const { return to; }
	void setStepFunction(StepFunction function) { step = std::move(function); }
	const StepFunction& getStepFunction() const { return step; }

private:
	int32 duration = kDefaultDuration;
	double from = 0;
	double to = 1;
	StepFunction step;
};

} // namespace Quillmark
