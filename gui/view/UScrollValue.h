#pragma once
// The integer value behind one scroll axis: besides the position it keeps the visible amount
// (page size), the line and page steps of keys and wheel, a precise fractional position, and an
// optional provider that snaps positions to steps of its own.

#include "base/values/IntValue.h"

namespace Quillmark {

class IScrollStepProvider
{
public:
	enum Direction : int32
	{
		kNearest = 0,
		kPrevious = 1,
		kNext = 2
	};
	virtual int32 snap(int32 position, int32 direction) = 0;

protected:
	~IScrollStepProvider() = default;
};

class UScrollValue : public Binding::IntValue
{
public:
	SW_OBJECT_CLASS(UScrollValue, Binding::IntValue)

	UScrollValue() : Binding::IntValue(0, 0) {}
	UScrollValue(const UScrollValue& other) = default;

	CmObject* clone() const override { return new UScrollValue(*this); }

	// Snapped (when a provider exists and the value changes), then clamped to the range or,
	// wrapping, brought round into it.
	void setValue(int32 newValue) override;

	double getPosition() const { return position; }
	// A fraction within the same integer value only announces a change.
	void setPosition(double newPosition);
	void setPositionAndCommit(double newPosition);
	// The position clamped to the range.
	int32 constrainPosition(double candidate) const;

	int32 getLineStep();
	void setLineStep(int32 step) { lineStep = std::max(step, 1); }
	int32 getPageStep() const { return pageStep; }
	void setPageStep(int32 step) { pageStep = std::max(step, 1); }
	int32 getPageSize() const { return pageSize; }
	void setPageSize(int32 size);

	// Not counted; the value's owner keeps it alive.
	void setStepProvider(IScrollStepProvider* provider) { stepProvider = provider; }
	IScrollStepProvider* getStepProvider() const { return stepProvider; }

private:
	int32 pageSize = -1;
	int32 lineStep = 0;
	int32 pageStep = 0;
	double position = 0.0;
	IScrollStepProvider* stepProvider = nullptr;
};

} // namespace Quillmark
