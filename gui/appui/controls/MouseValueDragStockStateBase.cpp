/*
 * Edits a value from mouse movement. Opening records the value's normalized position and the start
 * point; each drag computes the movement since the start and since the last point, and apply uses
 * the first for continuous values and the second for stepped ones. The subclass's getDelta decides
 * which directions count.
 */
#include "gui/appui/controls/MouseValueDragStockStateBase.h"

#include "gui/appui/builder/CreatorParamParsing.h"
#include "gui/appui/controls/BehaviorCommon.h"
#include "gui/appui/core/IProduct.h"
#include "gui/values/FloatValue.h"
#include "ui/context/UIEvents.h"

#include <algorithm>
#include <cmath>

namespace Quillmark::AppUI::Controls::Behaviors {

namespace MouseValueDragDetail {

Point dragPointOf(const UI::MouseEvent& event)
{
	return {Binding::truncateToInt32(event.position.x), Binding::truncateToInt32(event.position.y)};
}

// Below this integer range a continuous drag takes the precise scale.
constexpr int64 kPreciseRangeBelow = 150;

bool hasPositiveStep(Binding::Value& value)
{
	void* face = nullptr;
	if(value.queryInterface(IFloatValue2::iid, &face) != ResultOk || !face)
		return false;
	auto* floatValue = static_cast<IFloatValue2*>(face);
	const bool positive = floatValue->getStep() > 0;
	floatValue->release();
	return positive;
}

bool usesPreciseScale(Binding::Value& value)
{
	if(value.getClientFlagB())
		return true;
	// The difference is taken in 64 bits because the full int32 range would overflow. A range of
	// 0..127 without a positive float step is precise, 0..150 is not.
	return !hasPositiveStep(value) && int64(value.getMax()) - int64(value.getMin()) < kPreciseRangeBelow;
}

} // namespace MouseValueDragDetail

using namespace MouseValueDragDetail;

void MouseValueDragStockStateBase::stateOpened(Behavior& behavior, Event& event)
{
	// A separate flag, so that a missing value is also remembered and not looked up again at the
	// next opening.
	if(!valueTaken)
	{
		valueTaken = true;
		if(IProduct* product = behavior.getConnect())
			value = product->getValue();
	}
	if(value)
	{
		inverted = value->getType() == 4;
		startNormalized = value->getNormalized();
	}
	startPoint = lastPoint = dragPointOf(event);
}

void MouseValueDragStockStateBase::mouseDragged(Behavior&, Event& event)
{
	const Point point = dragPointOf(event);
	if(point == lastPoint)
		return;
	// The start moves to the current point and position, so the new scale applies only to later
	// movement of a continuous value. Without this, the whole distance so far would be rescaled at
	// once.
	if(isShiftKeyOnly() != fine)
	{
		fine = !fine;
		if(value)
			startNormalized = value->getNormalized();
		startPoint = point;
	}
	const int32 total = getDelta(startPoint, point);
	const int32 step = getDelta(lastPoint, point);
	if(total != 0 || step != 0)
		apply(total, step);
	lastPoint = point;
}

void MouseValueDragStockStateBase::mouseUp(Behavior& behavior, Event&)
{
	behavior.removeValueToasts();
	behavior.resetState();
}

void MouseValueDragStockStateBase::apply(int32 total, int32 step)
{
	if(!value)
		return;
	if(inverted)
	{
		total = -total;
		step = -step;
	}
	if(value->getClientFlagA())
	{
		if(step == 0)
			return;
		// Five units give 4 steps, or 1 with the fine factor. A single unit gives 0.8, which still
		// counts as one step, so slow drags are not lost.
		const double scaled = double(step) * (fine ? 0.2 : 0.8);
		const double magnitude = std::abs(scaled);
		const int64 steps = magnitude < 1 ? 1 : int64(magnitude);
		// A value at its end stops moving: a huge jump must not step on for nothing.
		for(int64 i = 0; i < steps; ++i)
		{
			const int32 before = value->getValue();
			const float beforeNormalized = value->getNormalized();
			step > 0 ? value->increment() : value->decrement();
			if(value->getValue() == before && value->getNormalized() == beforeNormalized)
				break;
		}
		return;
	}
	const float scale = usesPreciseScale(*value) ? (fine ? 0.001f : 0.002f) : (fine ? 0.002f : 0.01f);
	// From 0.5 at scale 0.01, 30 units give 0.8. 80 units are held at 1, and the pointer must come
	// back more than 30 of them before the value falls.
	const float normalized = std::clamp(startNormalized + float(total) * scale, 0.0f, 1.0f);
	value->setNormalized(normalized);
	value->commit();
}

int32 MouseValueDragBidirectionalStockState::getDelta(const Point& from, const Point& to)
{
	// Screen y grows downwards, hence the swapped operands: 3 right and 2 up give 5, while 3 right
	// and 3 down cancel to 0.
	const int64 delta = (int64(to.x) - from.x) + (int64(from.y) - to.y);
	return int32(std::clamp<int64>(delta, INT32_MIN, INT32_MAX));
}

} // namespace Quillmark::AppUI::Controls::Behaviors
