/*
 * Turns mouse input on a two-value slider into edits of the main value and aux value 0, as a small
 * state machine. A press inside the widget part goes from NeutralState straight to
 * DraggingWidgetState. A press elsewhere goes to TouchedState and, once dragged, through
 * WaitDragDirectionState to either DraggingGadgetState for sideways movement or the relative
 * ValueDragState. The two horizontal drags share DraggingState, where choose() must fix the value,
 * the mode and the grab offset before the first movement is applied. Releases lead back to
 * NeutralState, while the wheel and the reset click edit the values without a change of state.
 */
#include "gui/appui/controls/ValueDuoHorizScaler.h"

#include "gui/appui/builder/CreatorParamParsing.h"
#include "gui/appui/controls/ControlMessages.h"
#include "gui/appui/controls/MouseWheelEditCapture.h"
#include "gui/appui/controls/TextCaptureNeutralStateBase.h"
#include "gui/appui/controls/ValueBehaviorSupport.h"
#include "gui/appui/renderers/IRenderer.h"
#include "gui/appui/values/AuxValueProxy.h"
#include "gui/values/FloatValue.h"

namespace Quillmark::AppUI::Controls::Behaviors {

namespace Support = ValueBehaviorSupport;

namespace DuoScalerDetail {

constexpr uint8 kWidgetPart = 6;
constexpr uint8 kTrackPart = 11;
constexpr uint8 kHandlePart = 12;
constexpr uint8 kPairPart = 13;

// Chosen once per gesture and kept until the release. The numbers equal the part that was pressed,
// and both single-value modes are dragged alike.
enum Mode : uint8
{
	kNoMode = 0,
	kMoveOne = 6,
	kMoveOneByHandle = 12,
	kMoveBoth = 13
};

IPtr<Binding::Value> auxOf(BehaviorCommon& behavior, int32 index)
{
	return Values::getAuxValue(Support::valueOf(behavior), index);
}

// Subtracts in 64 bits and clamps, because the difference of two int32 coordinates can overflow.
Point minus(const Point& point, int32 x, int32 y)
{
	return Point(int32(std::clamp<int64>(int64(point.x) - x, INT32_MIN, INT32_MAX)),
	             int32(std::clamp<int64>(int64(point.y) - y, INT32_MIN, INT32_MAX)));
}

} // namespace DuoScalerDetail

// Offset 100 gives 1 + 0.5 + 1.5 = 3, and offset -20 gives 1 - 0.5 - 0.02 = 0.48. The factor
// passes zero between 37 and 38 pixels above the row and is negative beyond that, which puts the
// two values in the opposite order.
double duoSpreadFactor(int32 offset)
{
	// Past 200 pixels the factor stays at its end value, 8 below the row and -6 above it.
	const double dc = std::clamp(offset, -200, 200);
	if(offset > 0)
		return 1 + 0.005 * dc + 0.00015 * dc * dc;
	if(offset < 0)
		return 1 + 0.025 * dc - 0.00005 * dc * dc;
	return 1;
}

// ---- states ----

class ValueDuoHorizScalerBase::NeutralState : public TextCaptureNeutralStateBase<CaptureStateBase>
{
public:
	void mouseDown(Behavior& behavior, Event& event) override;
	void mouseWheel(Behavior& behavior, Event& event) override { behavior.handleMouseWheel(event); }
};

class ValueDuoHorizScalerBase::TouchedState : public StateBase
{
public:
	void mouseDragged(Behavior& behavior, Event& event) override;
	void mouseUp(Behavior& behavior, Event& event) override { Support::changeTo<NeutralState>(behavior, event); }
	void mouseHeld(Behavior& behavior) override;
};

// The stock relative drag on one of the two values, chosen by the side of the slider.
class ValueDuoHorizScalerBase::ValueDragState : public StateBase
{
public:
	explicit ValueDragState(Binding::Value* value) : value(value) {}
	void stateOpened(Behavior&, Event& event) override
	{
		last = Support::pointOf(event);
		start = last;
		if(value)
			startNormalized = value->getNormalized();
	}
	void mouseDragged(Behavior&, Event& event) override
	{
		const Point point = Support::pointOf(event);
		if(point == last || !value)
			return;
		// Pressing or releasing Shift changes the scale, so the drag is anchored again at the
		// current value and point. Otherwise the whole distance so far would be rescaled and the
		// value would jump.
		if(isShiftKeyOnly() != fine)
		{
			fine = !fine;
			startNormalized = value->getNormalized();
			start = point;
		}
		// Right and up both count as positive; y grows downwards, hence the swapped operands. The
		// total since the anchor drives the continuous drag, the step since the last event drives
		// the stepping one.
		int64 total = (int64(point.x) - start.x) + (int64(start.y) - point.y);
		int64 step = (int64(point.x) - last.x) + (int64(last.y) - point.y);
		last = point;
		if(value->getType() == 4)
		{
			total = -total;
			step = -step;
		}
		// Stepped values move by increments for each event: 10 pixels make 8 steps, or 2 with
		// Shift. Any net movement makes at least one step.
		if(value->getClientFlagA())
		{
			if(step == 0)
				return;
			const double magnitude = std::abs(double(step) * (fine ? 0.2 : 0.8));
			const int64 steps = magnitude < 1 ? 1 : int64(std::min(magnitude, 1e9));
			for(int64 i = 0; i < steps; ++i)
			{
				const int32 before = value->getValue();
				step > 0 ? value->increment() : value->decrement();
				// A value that no longer changes has reached its end, so the remaining steps,
				// possibly very many, are skipped.
				if(value->getValue() == before)
					break;
			}
			return;
		}
		bool precise = value->getClientFlagB();
		if(!precise)
		{
			auto* floatValue = castTo<Binding::FloatValue>(value.get());
			// Values without a positive float step and with a range below 150 take the slower
			// scale.
			precise = !(floatValue && floatValue->getStep() > 0) && int64(value->getMax()) - int64(value->getMin()) < 150;
		}
		// The scale is the share of the range per pixel: 50 pixels move the value by 0.5 at 0.01,
		// but by 0.1 at 0.002.
		const float scale = precise ? (fine ? 0.001f : 0.002f) : (fine ? 0.002f : 0.01f);
		Support::setNormalizedCommitted(*value, startNormalized + float(total) * scale);
	}
	void mouseUp(Behavior& behavior, Event&) override
	{
		behavior.removeValueToasts();
		behavior.resetState();
	}

private:
	// May be null when the slider has no aux value; the drag then edits nothing, but the release
	// still resets the behaviour.
	IPtr<Binding::Value> value;
	Point start;
	Point last;
	float startNormalized = 0;
	bool fine = false;
};

class ValueDuoHorizScalerBase::WaitDragDirectionState : public StateBase
{
public:
	void stateOpened(Behavior&, Event& event) override { start = Support::pointOf(event); }
	void mouseDragged(Behavior& behavior, Event& event) override;
	void mouseUp(Behavior& behavior, Event& event) override { Support::changeTo<NeutralState>(behavior, event); }

private:
	Point start;
};

// Common part of the horizontal drags. Subclasses say which part's width stands for the range 0 to
// 1 and what a press takes hold of.
class ValueDuoHorizScalerBase::DraggingState : public StateBase
{
public:
	void stateOpened(Behavior& behavior, Event& event) override
	{
		main = Support::valueOf(behavior);
		aux = DuoScalerDetail::auxOf(behavior, 0);
		mode = DuoScalerDetail::kNoMode;
		if(!main || !aux)
			return;
		// Order and signed distance are taken once at the start, so the roles of the two values
		// stay fixed even if the drag makes them cross. Equal values count the main value as the
		// lower one.
		mainAbove = main->getNormalized() > aux->getNormalized();
		spread = aux->getNormalized() - main->getNormalized();
		choose(behavior, Support::pointOf(event));
		// Applies the press itself, so a click on the widget can move a value without any drag.
		mouseDragged(behavior, event);
	}
	void mouseDragged(Behavior& behavior, Event& event) override
	{
		using namespace DuoScalerDetail;
		const Rect range = Support::partOf(behavior, measuredPart());
		const double width = double(range.right) - range.left;
		// Nothing was taken hold of, or the range has no width to divide by.
		if(!dragged || width <= 0)
			return;
		// With a range from 100 to 300, a grab offset of 5 and the pointer at 155, the value
		// becomes (155 - 5 - 100) / 200 = 0.25.
		if(mode == kMoveOne || mode == kMoveOneByHandle)
			Support::setNormalizedCommitted(*dragged, float((event.position.x - grab.x - range.left) / width));
		else if(mode == kMoveBoth && main && aux)
		{
			const int32 offset = Binding::truncateToInt32(event.position.y - grab.y - range.top);
			const float factor = float(duoSpreadFactor(offset));
			// The grab offset is stretched by the same factor as the distance, so the pointer
			// keeps its relative place between the two values.
			const float v = float((event.position.x - grab.x * double(factor) - range.left) / width);
			// The distance is aux minus main, hence the opposite signs. With main 0.2, aux 0.5 and
			// factor 2, a main value held at 0.2 sends aux to 0.2 + 2 * 0.3 = 0.8.
			if(dragged == aux)
			{
				Support::setNormalizedCommitted(*aux, v);
				Support::setNormalizedCommitted(*main, v - factor * spread);
			}
			else
			{
				Support::setNormalizedCommitted(*main, v);
				Support::setNormalizedCommitted(*aux, v + factor * spread);
			}
		}
	}
	void mouseUp(Behavior& behavior, Event& event) override { Support::changeTo<NeutralState>(behavior, event); }

protected:
	IPtr<Binding::Value> main;
	IPtr<Binding::Value> aux;
	IPtr<Binding::Value> dragged;
	Point grab;
	float spread = 0;
	bool mainAbove = false;
	uint8 mode = DuoScalerDetail::kNoMode;

	Binding::Value* lower() const { return mainAbove ? aux.get() : main.get(); }
	Binding::Value* higher() const { return mainAbove ? main.get() : aux.get(); }
	virtual void choose(Behavior& behavior, const Point& press) = 0;
	virtual uint8 measuredPart() const = 0;
};

// A horizontal drag that began outside the widget, measured against the gadget.
class ValueDuoHorizScalerBase::DraggingGadgetState : public DraggingState
{
protected:
	uint8 measuredPart() const override { return Renderers::kGadgetPart; }
	void choose(Behavior& behavior, const Point& press) override
	{
		using namespace DuoScalerDetail;
		const Rect gadget = Support::partOf(behavior, Renderers::kGadgetPart);
		Rect band = Support::partOf(behavior, kWidgetPart);
		const Rect pair = Support::partOf(behavior, kPairPart);
		// The band is the strip from the gadget's top down to the widget's top. The bottom must be
		// set first, since it takes the old top.
		band.bottom = band.top;
		band.top = gadget.top;
		const Rect pairBand(pair.left, band.top, pair.right, band.bottom);
		// The pair's columns are tested before the whole strip, which covers them too. A point
		// below the strip chooses nothing, and the drag then has no effect.
		if(Support::contains(pairBand, press))
		{
			dragged = lower();
			mode = kMoveBoth;
			grab = minus(press, pair.left, gadget.top);
		}
		else if(Support::contains(band, press))
		{
			mode = kMoveOne;
			// Exactly on the pair's right edge no value is chosen.
			if(press.x < pair.right)
			{
				dragged = lower();
				grab = minus(press, pair.left, gadget.top);
			}
			else if(press.x > pair.right)
			{
				dragged = higher();
				grab = minus(press, pair.right, gadget.top);
			}
		}
	}
};

// A press on the widget, measured against the track.
class ValueDuoHorizScalerBase::DraggingWidgetState : public DraggingState
{
protected:
	uint8 measuredPart() const override { return DuoScalerDetail::kTrackPart; }
	void choose(Behavior& behavior, const Point& press) override
	{
		using namespace DuoScalerDetail;
		const Rect handle = Support::partOf(behavior, kHandlePart);
		Rect pair = Support::partOf(behavior, kPairPart);
		// Doubles the pair's height downwards, so 10 to 20 becomes 10 to 30, which leaves more
		// room to take hold of both values. It is tested first and so wins over the handle where
		// they overlap.
		pair.bottom = int32(std::clamp<int64>(2 * int64(pair.bottom) - pair.top, INT32_MIN, INT32_MAX));
		const Rect widget = Support::partOf(behavior, kWidgetPart);
		if(Support::contains(pair, press))
		{
			dragged = lower();
			mode = kMoveBoth;
			grab = minus(press, pair.left, pair.top);
		}
		else if(Support::contains(handle, press))
		{
			mode = kMoveOneByHandle;
			dragged = press.x < pair.right ? lower() : higher();
			grab = minus(press, press.x < pair.right ? pair.left : pair.right, pair.top);
		}
		else if(Support::contains(widget, press))
		{
			mode = kMoveOne;
			const bool left = press.x < pair.right;
			dragged = left ? lower() : higher();
			// Half of the handle's overhang beside the pair, so that this overhang is centred on
			// the pointer. With the handle's left at 90 and the pair's left at 100, the offset is
			// -5 and the pair's edge lands 5 pixels right of the pointer.
			grab.x = left ? int32((int64(handle.left) - pair.left) / 2) : int32((int64(handle.right) - pair.right) / 2);
			grab.y = minus(press, 0, pair.top).y;
		}
	}
};

void ValueDuoHorizScalerBase::NeutralState::mouseDown(Behavior& behavior, Event& event)
{
	// The receiver is asked first; a press it handles is consumed and starts no gesture here.
	if(IProduct* product = behavior.getConnect(); product && pressHandledByReceiver(*product, true))
	{
		event.consumed = 1;
		return;
	}
	if(!Support::valueOf(behavior))
		return;
	if(behavior.hitRect(DuoScalerDetail::kWidgetPart, event))
		Support::changeTo<DraggingWidgetState>(behavior, event);
	else
		Support::changeTo<TouchedState>(behavior, event);
}

void ValueDuoHorizScalerBase::TouchedState::mouseDragged(Behavior& behavior, Event& event)
{
	if(Support::valueOf(behavior) && behavior.hitRect(Renderers::kGadgetPart, event))
		Support::changeTo<WaitDragDirectionState>(behavior, event);
}

void ValueDuoHorizScalerBase::TouchedState::mouseHeld(Behavior& behavior)
{
	// Steps (or pulses) the control's second aux value after the release.
	behavior.setAfterReleaseAction([](const IConnect& given) {
		// The action captures nothing and works only on the control it is given, so it does not
		// depend on this state, which is replaced below.
		auto& connect = const_cast<IConnect&>(given);
		IPtr<Binding::Value> pulsed = Values::getAuxValue(connect.getValue(), 1);
		if(!pulsed || pressHandledByReceiver(connect, false))
			return;
		beginValueEdit(pulsed);
		if(pulsed->isTypeOf("Binding::IntValue"))
		{
			// An integer value wraps from its maximum to its minimum. Other values go to the
			// maximum and straight back to the minimum, within the same edit.
			if(pulsed->getValue() >= pulsed->getMax())
				pulsed->performEdit(pulsed->getMin());
			else
				pulsed->increment();
		}
		else
		{
			pulsed->performEdit(pulsed->getMax());
			pulsed->setValue(pulsed->getMin());
		}
		endValueEdit(pulsed);
	});
	Support::resetTo<NeutralState>(behavior);
}

void ValueDuoHorizScalerBase::WaitDragDirectionState::mouseDragged(Behavior& behavior, Event& event)
{
	if(Support::distance(event, start) <= 3)
		return;
	const double dx = event.position.x - start.x;
	const double dy = event.position.y - start.y;
	// Sideways movement must be strictly larger; a tie counts as vertical.
	if(std::abs(dx) > std::abs(dy))
	{
		Support::changeTo<DraggingGadgetState>(behavior, event);
		return;
	}
	const Rect gadget = Support::partOf(behavior, Renderers::kGadgetPart);
	const int64 cx = gadget.left + (int64(gadget.right) - gadget.left) / 2;
	const int64 hh = (int64(gadget.bottom) - gadget.top) / 2;
	const int64 x = Binding::truncateToInt32(event.position.x);
	// A zone as wide as the gadget is high lies undecided around the centre. For a gadget 200 wide
	// and 20 high, x above 110 drags aux, x below 90 drags main, and anything between waits for a
	// later event to decide.
	if(cx + hh < x)
		Support::changeTo<ValueDragState>(behavior, event, DuoScalerDetail::auxOf(behavior, 0).get());
	else if(x < cx - hh)
		Support::changeTo<ValueDragState>(behavior, event, Support::valueOf(behavior));
}

// ---- the behaviour ----

void ValueDuoHorizScalerBase::initState()
{
	setInitialState(Core::ReferencePtr<NeutralState>::adopt(new NeutralState));
}

void ValueDuoHorizScalerBase::resetState()
{
	Support::resetTo<NeutralState>(*this);
}

bool ValueDuoHorizScalerBase::resetValueOnClick(UI::MouseEvent& event)
{
	if(!product_ || !isCommandKeyOnly())
		return false;
	IPtr<Binding::Value> main(product_->getValue());
	IPtr<Binding::Value> aux = Values::getAuxValue(main.get(), 0);
	if(!main || !aux)
		return false;
	{
		// The inner block ends the main value's edit before the aux value's edit begins.
		ValueEditScope scope(main);
		if(!main->resetToDefaultValue())
			return false;
	}
	ValueEditScope scope(aux);
	if(!aux->resetToDefaultValue())
		return false;
	event.consumed = 1;
	return true;
}

void ValueDuoHorizScalerBase::handleMouseWheel(UI::MouseEvent& event)
{
	if(!product_)
		return;
	const Point point = Support::pointOf(event);
	const Rect gadget = Support::partOf(*this, Renderers::kGadgetPart);
	if(!Support::contains(gadget, point))
		return;
	IPtr<Binding::Value> aux = DuoScalerDetail::auxOf(*this, 0);
	if(hitRect(DuoScalerDetail::kWidgetPart, point))
	{
		// Without an aux value both calls move the main value.
		editValueByWheel(*product_, event, aux, false);
		editValueByWheel(*product_, event, nullptr, false);
		return;
	}
	// The same split as for vertical drags: right of the middle zone is aux, left of it is main,
	// and inside it the wheel does nothing.
	const int64 cx = gadget.left + (int64(gadget.right) - gadget.left) / 2;
	const int64 hh = (int64(gadget.bottom) - gadget.top) / 2;
	if(cx + hh < point.x)
	{
		// The check is needed because a null aux would make the call move the main value.
		if(aux)
			editValueByWheel(*product_, event, aux, false);
	}
	else if(point.x < cx - hh)
		editValueByWheel(*product_, event, nullptr, false);
}

} // namespace Quillmark::AppUI::Controls::Behaviors
