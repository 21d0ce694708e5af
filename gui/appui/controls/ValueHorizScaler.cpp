/*
 * Implements the single-value sliders, horizontal and vertical, and the in-place text edit of a
 * value. In both sliders a press on the widget part opens DraggingState, which maps the pointer to
 * a position on the track. A press elsewhere opens TouchedState, and dragging on from there over
 * the gadget leads through WaitDragDirectionState to the stock relative drag. The sliders differ
 * on a plain click beside the widget: the horizontal one passes focusGained to its new neutral
 * state, which starts the text edit, while the vertical one calls clicked().
 */
#include "gui/appui/controls/ValueHorizScaler.h"

#include "gui/appui/controls/ControlMessages.h"
#include "gui/appui/controls/MouseValueDragStockStateBase.h"
#include "gui/appui/controls/MouseWheelEditCapture.h"
#include "gui/appui/controls/ValueBehaviorSupport.h"
#include "gui/appui/core/FontSizeCurve.h"
#include "gui/appui/renderers/IRenderer.h"
#include "gui/appui/renderers/ITextAccessor.h"
#include "gui/appui/textcapture/Agent.h"
#include "gui/appui/textcapture/ControlAdaptor.h"
#include "gui/view/UScheme.h"
#include "gui/view/UView.h"

namespace Quillmark::AppUI::Controls::Behaviors {

namespace Support = ValueBehaviorSupport;

namespace ValueScalerDetail {

constexpr uint8 kWidgetPart = 6;
constexpr uint8 kValueEditCutPart = 8;
constexpr uint8 kTextEntryPart = 10;
constexpr uint8 kTrackPart = 11;
constexpr uint8 kHandlePart = 12;

// The handle's position along the free part of the track; nothing without room to move.
void dragAlong(BehaviorCommon& behavior, double position, int32 grab, bool vertical)
{
	Binding::Value* value = Support::valueOf(behavior);
	if(!value)
		return;
	const Rect track = Support::partOf(behavior, kTrackPart);
	const Rect handle = Support::partOf(behavior, kHandlePart);
	// The handle's own length is taken off the track, so the value reaches 0 and 1 when the handle
	// touches the ends.
	const int64 span = vertical ? (int64(track.bottom) - track.top) - (int64(handle.bottom) - handle.top)
	                            : (int64(track.right) - track.left) - (int64(handle.right) - handle.left);
	if(span <= 0)
		return;
	const int64 start = vertical ? track.top : track.left;
	// On a track from 0 to 110 with a handle of 10, the span is 100. Position 35 with a grab of 5
	// gives 30 / 100 = 0.3.
	const int64 along = int64(Binding::truncateToInt32(position)) - grab - start;
	const float v = float(double(along) / double(span));
	// Vertical tracks have 1 at the top while y grows downwards, so the same 0.3 becomes 0.7.
	Support::setNormalizedCommitted(*value, vertical ? 1 - v : v);
}

// More than 3 pixels from the first drag point start the relative drag.
template <class Neutral>
class WaitDragDirection : public StateBase
{
public:
	void stateOpened(Behavior&, Event& event) override { start = Support::pointOf(event); }
	void mouseDragged(Behavior& behavior, Event& event) override
	{
		if(Support::distance(event, start) > 3)
			Support::changeTo<MouseValueDragBidirectionalStockState>(behavior, event);
	}
	void mouseUp(Behavior& behavior, Event& event) override { Support::changeTo<Neutral>(behavior, event); }

private:
	Point start;
};

} // namespace ValueScalerDetail

// ---- the in-place value edit ----

Rect valueTextEditRect(IProduct& connect, double scale, int32& inset)
{
	// Set before the early return, so the caller gets a defined inset on every path.
	inset = 0;
	Rect entry;
	connect.getPartRect(ValueScalerDetail::kTextEntryPart, entry);
	if(!entry.isEmpty())
		return entry;
	Rect gadget;
	connect.getPartRect(Renderers::kGadgetPart, gadget);
	Rect cut;
	connect.getPartRect(ValueScalerDetail::kValueEditCutPart, cut);
	Rect rect = gadget;
	rect.subtract(cut);
	// If the cut left the gadget's left edge in place, the text is inset by a quarter of the
	// scaled height: a height of 20 at scale 0.8 gives 4. A cut on the left leaves no inset.
	if(rect.left == gadget.left)
		inset = Binding::truncateToInt32(rect.getHeight() * scale * 0.25);
	return rect;
}

bool startValueTextEdit(TextCapture::Agent& agent, BehaviorCommon& behavior)
{
	IProduct* connect = behavior.getConnect();
	UView* view = connect ? connect->getView() : nullptr;
	// A control without a view or a scheme still gets its edit, with a default font as the base.
	UScheme* scheme = view ? view->getScheme() : nullptr;
	return startTextEdit(agent, behavior, scheme ? scheme->getFont(0) : GTK::Font());
}

bool startTextEdit(TextCapture::Agent& agent, BehaviorCommon& behavior, const GTK::Font& baseFont)
{
	IProduct* connect = behavior.getConnect();
	if(!connect)
		return false;
	// Works on a copy, so the rectangle, font and adaptor of this edit do not end up in the
	// behaviour's own options. The behaviour must return options here, as ValueScalerBase does,
	// because the pointer is dereferenced unchecked.
	TextCapture::Params params = *behavior.getTextOptions();
	UView* view = connect->getView();
	Binding::Value* value = connect->getValue();
	// A companion object that is itself a value replaces the control's value as the target of the
	// edit.
	if(CmObject* companion = params.companion ? CmObject::fromUnknown(params.companion) : nullptr)
		if(auto* own = castTo<Binding::Value>(companion))
			value = own;
	ITextAccessor* valueText = connect->getValueAccessor();
	const uint32 alignment = valueText ? valueText->getAlignment() : 1;
	// The percentage is limited to 0 to 255, so the scale lies between 0 and 2.55. It affects both
	// the inset and the font size, but not the rectangle.
	const double scale = std::clamp(params.sizePercent, 0, 255) / 100.0;
	int32 inset = 0;
	const Rect rect = valueTextEditRect(*connect, scale, inset);
	GTK::Font font = baseFont;
	font.setStyle(params.fontStyle);
	font.setSize(float(fontSizeForHeight(rect.getHeight() * scale)));
	font.setColor(GTK::Color(TextCapture::Agent::fieldTextColor()));
	params.adaptor = Core::ReferencePtr<TextCapture::Adaptor>::adopt(new TextCapture::ControlAdaptor(view, value));
	params.rect = rect;
	params.font = font;
	params.alignment = alignment;
	params.offset = inset;
	return agent.start(params);
}

// ---- ValueHorizScaler ----

class ValueHorizScaler::NeutralState : public TextCaptureNeutralStateBase<CaptureStateBase>
{
public:
	void mouseDown(Behavior& behavior, Event& event) override;
	void mouseWheel(Behavior& behavior, Event& event) override { behavior.handleMouseWheel(event); }
	void focusGained(Behavior& behavior, int32 reason) override
	{
		// Only these two reasons open the edit. TouchedState relies on 0 when it passes on a
		// click.
		if(reason == 0 || reason == 2)
			startValueTextEdit(*textCapture, behavior);
	}
	// Leaving the control ends the edit with the result kOk.
	void focusLost(Behavior&, int32) override { textCapture->finished(TextCapture::kOk, TextCapture::kOtherMethod); }
};

class ValueHorizScaler::TouchedState : public StateBase
{
public:
	void mouseDragged(Behavior& behavior, Event& event) override;
	void mouseUp(Behavior& behavior, Event& event) override
	{
		// The behaviour is kept alive through the state change and the edit that may follow. After
		// the change this state may be gone, so only the arguments and locals are used from here
		// on.
		Core::ReferencePtr<BehaviorCommon> keep(&behavior);
		Support::changeTo<NeutralState>(behavior, event);
		// The release must be on the gadget but outside the widget; letting go anywhere else opens
		// no edit.
		if(behavior.hitRect(Renderers::kGadgetPart, event) && !behavior.hitRect(ValueScalerDetail::kWidgetPart, event))
		{
			// Fetched after the change, so this is the new neutral state. The reference holds it
			// while the call runs.
			Core::ReferencePtr<StateBase> now(&behavior.getState());
			now->focusGained(behavior, 0);
		}
	}
};

class ValueHorizScaler::WaitDragDirectionState : public ValueScalerDetail::WaitDragDirection<ValueHorizScaler::NeutralState>
{
};

class ValueHorizScaler::DraggingState : public StateBase
{
public:
	void stateOpened(Behavior& behavior, Event& event) override
	{
		const Rect handle = Support::partOf(behavior, ValueScalerDetail::kHandlePart);
		const Point press = Support::pointOf(event);
		// On the handle, the distance from its left edge is kept, so it does not jump under the
		// pointer. Beside it, half the width is used: a handle of 16 gets a grab of 8 and is
		// centred on the pointer.
		grab = Support::contains(handle, press) ? int32(std::clamp<int64>(int64(press.x) - handle.left, INT32_MIN, INT32_MAX))
		                                        : handle.getWidth() / 2;
		// Moves the handle on the press already, without waiting for a drag.
		mouseDragged(behavior, event);
	}
	void mouseDragged(Behavior& behavior, Event& event) override
	{
		ValueScalerDetail::dragAlong(behavior, event.position.x, grab, false);
	}
	void mouseUp(Behavior& behavior, Event& event) override { Support::changeTo<NeutralState>(behavior, event); }

private:
	int32 grab = 0;
};

void ValueHorizScaler::NeutralState::mouseDown(Behavior& behavior, Event& event)
{
	// The receiver may take the press before any gesture starts; the vertical slider has no such
	// step.
	if(IProduct* product = behavior.getConnect(); product && pressHandledByReceiver(*product, true))
	{
		event.consumed = 1;
		return;
	}
	if(!Support::valueOf(behavior))
		return;
	if(behavior.hitRect(ValueScalerDetail::kWidgetPart, event))
		Support::changeTo<DraggingState>(behavior, event);
	else
		Support::changeTo<TouchedState>(behavior, event);
}

void ValueHorizScaler::TouchedState::mouseDragged(Behavior& behavior, Event& event)
{
	// Movement outside the gadget leaves the press as it is, and each later drag event is tested
	// again.
	if(Support::valueOf(behavior) && behavior.hitRect(Renderers::kGadgetPart, event))
		Support::changeTo<WaitDragDirectionState>(behavior, event);
}

void ValueHorizScaler::initState()
{
	setInitialState(Core::ReferencePtr<NeutralState>::adopt(new NeutralState));
}

void ValueHorizScaler::resetState()
{
	Support::resetTo<NeutralState>(*this);
}

void ValueHorizScaler::handleMouseWheel(UI::MouseEvent& event)
{
	// The null aux value makes the wheel act on the control's main value.
	if(product_)
		editValueByWheel(*product_, event, nullptr, true);
}

// ---- ValueVertiScaler ----

class ValueVertiScaler::NeutralState : public TextCaptureNeutralStateBase<CaptureStateBase>
{
public:
	void mouseDown(Behavior& behavior, Event& event) override;
	void mouseWheel(Behavior& behavior, Event& event) override { behavior.handleMouseWheel(event); }
};

class ValueVertiScaler::TouchedState : public StateBase
{
public:
	void mouseDragged(Behavior& behavior, Event& event) override;
	void mouseUp(Behavior& behavior, Event& event) override
	{
		// Holds the behaviour across the state change and clicked(), which a subclass may
		// override.
		Core::ReferencePtr<BehaviorCommon> keep(&behavior);
		Support::changeTo<NeutralState>(behavior, event);
		// Bit 0 of the text options turns the click off. The cast relies on this state being
		// installed only by ValueVertiScaler and classes derived from it.
		if(Support::valueOf(behavior) && !(behavior.getTextOptions()->options & 1) &&
		   behavior.hitRect(Renderers::kGadgetPart, event))
			static_cast<ValueVertiScaler&>(behavior).clicked();
	}
};

class ValueVertiScaler::WaitDragDirectionState : public ValueScalerDetail::WaitDragDirection<ValueVertiScaler::NeutralState>
{
};

class ValueVertiScaler::DraggingState : public StateBase
{
public:
	void stateOpened(Behavior& behavior, Event& event) override
	{
		const Rect handle = Support::partOf(behavior, ValueScalerDetail::kHandlePart);
		const Point press = Support::pointOf(event);
		// The vertical counterpart of the horizontal grab: the distance from the handle's top, or
		// half its height for a press beside it.
		grab = Support::contains(handle, press) ? int32(std::clamp<int64>(int64(press.y) - handle.top, INT32_MIN, INT32_MAX))
		                                        : handle.getHeight() / 2;
		mouseDragged(behavior, event);
	}
	void mouseDragged(Behavior& behavior, Event& event) override
	{
		ValueScalerDetail::dragAlong(behavior, event.position.y, grab, true);
	}
	void mouseUp(Behavior& behavior, Event& event) override { Support::changeTo<NeutralState>(behavior, event); }

private:
	int32 grab = 0;
};

void ValueVertiScaler::NeutralState::mouseDown(Behavior& behavior, Event& event)
{
	if(!Support::valueOf(behavior))
		return;
	// Only the widget part starts a direct drag; a press elsewhere may still become a click or a
	// relative drag.
	if(behavior.hitRect(ValueScalerDetail::kWidgetPart, event))
		Support::changeTo<DraggingState>(behavior, event);
	else
		Support::changeTo<TouchedState>(behavior, event);
}

void ValueVertiScaler::TouchedState::mouseDragged(Behavior& behavior, Event& event)
{
	if(Support::valueOf(behavior) && behavior.hitRect(Renderers::kGadgetPart, event))
		Support::changeTo<WaitDragDirectionState>(behavior, event);
}

void ValueVertiScaler::initState()
{
	setInitialState(Core::ReferencePtr<NeutralState>::adopt(new NeutralState));
}

void ValueVertiScaler::resetState()
{
	Support::resetTo<NeutralState>(*this);
}

void ValueVertiScaler::handleMouseWheel(UI::MouseEvent& event)
{
	if(product_)
		editValueByWheel(*product_, event, nullptr, false);
}

} // namespace Quillmark::AppUI::Controls::Behaviors
