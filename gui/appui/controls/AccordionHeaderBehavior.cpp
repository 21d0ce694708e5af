/*
 * Turns mouse, wheel and focus input on section headers into changes of the bound value, an edit
 * of the title or a custom action. The editable header works through a NeutralState that calls
 * back into the behaviour, and initState replaces that state each time it runs. The drag-aware
 * header only picks its release action and keeps a share in a single resetter. After a drag that
 * resetter finds the source view's behaviour and calls initState on it, so initState must be
 * callable in the middle of a gesture.
 */
#include "gui/appui/controls/AccordionHeaderBehavior.h"

#include "gui/appui/builder/CreatorParamParsing.h"
#include "gui/appui/controls/ControlMessages.h"
#include "gui/appui/controls/MouseWheelEditCapture.h"
#include "gui/appui/controls/TextCaptureNeutralStateBase.h"
#include "gui/appui/controls/TextEntry.h"
#include "gui/appui/core/IProduct.h"
#include "gui/appui/renderers/IRenderer.h"
#include "gui/appui/values/AuxValueProxy.h"
#include "gui/view/UView.h"

namespace Quillmark::AppUI::Controls::Behaviors {

namespace AccordionHeaderDetail {

DragCompletionResetter* gResetter = nullptr; // the observer list's
int32 gShares = 0;

void toggle(BehaviorCommon& behavior)
{
	if(IProduct* product = behavior.getConnect())
	{
		// Holds the product across the change, whose listeners may tear the control down.
		IPtr<IProduct> keep(product);
		toggleValue(*product);
	}
}

} // namespace AccordionHeaderDetail

using namespace AccordionHeaderDetail;

// ---- AccordionHeaderBehavior ----

class AccordionHeaderBehavior::NeutralState : public TextCaptureNeutralStateBase<StateBase>
{
public:
	void mouseClicked(Behavior& behavior, Event& event) override
	{
		// The widget is left to mouseUp; handling it here too would toggle the section twice for
		// one click.
		if(behavior.hitRect(Renderers::kWidgetPart, event))
			return;
		if(event.clickCount == 1)
			toggle(behavior);
		else if(event.clickCount == 2 && !(behavior.getTextOptions()->options & kNoTitleEdit))
			startTextCapture(*textCapture, behavior);
	}
	void mouseUp(Behavior& behavior, Event& event) override
	{
		if(!behavior.hitRect(Renderers::kWidgetPart, event))
			return;
		event.consumed = 1;
		toggle(behavior);
	}
	void mouseWheel(Behavior& behavior, Event& event) override { behavior.handleMouseWheel(event); }
	void focusGained(Behavior& behavior, int32 reason) override
	{
		if(reason == 2)
			startTextCapture(*textCapture, behavior);
	}
	void focusLost(Behavior&, int32) override { textCapture->finished(TextCapture::kOk, TextCapture::kOtherMethod); }
};

void AccordionHeaderBehavior::initState()
{
	// Done before the product is looked at, so a behaviour without product or value still gets a
	// fresh neutral state.
	setInitialState(Core::ReferencePtr<NeutralState>::adopt(new NeutralState));
	Binding::Value* value = product_ ? product_->getValue() : nullptr;
	if(!value)
		return;
	if(Values::getAuxValueProxyAccessor(value))
	{
		IPtr<Binding::Value> title = Values::findAuxValue(value, "title-value");
		// A proxy without a title value clears the companion, so an earlier value is not edited by
		// mistake.
		textOptions.companion = title ? IPtr<FUnknown>(Values::unknownOf(title.get())) : IPtr<FUnknown>();
	}
	textOptions.fontStyle = 1;
}

void AccordionHeaderBehavior::resetState()
{
	changeToSynthetic<NeutralState>(*this);
}

bool AccordionHeaderBehavior::handleClick(UI::MouseEvent& event)
{
	if(!product_ || !isOptionKeyOnly())
		return false;
	IPtr<IProduct> keep(product_);
	// A refusal leaves the event unconsumed, and the Option-click then goes on to the current
	// state like a plain click.
	if(!sendControlCustomActionDEPRECATED(*product_))
		return false;
	event.consumed = 1;
	return true;
}

void AccordionHeaderBehavior::handleMouseWheel(UI::MouseEvent& event)
{
	if(!product_ || !isOptionKeyOnly())
		return;
	Binding::Value* value = product_->getValue();
	if(!value)
		return;
	IPtr<Binding::Value> edited(value);
	if(Values::getAuxValueProxyAccessor(value))
		// A missing colour index leaves the wheel to the control's own value.
		edited = Values::findAuxValue(value, "color-index");
	editValueByWheelInverted(*product_, event, edited);
}

// ---- AccordionHeaderWithResetOnDragBehavior ----

AccordionHeaderWithResetOnDragBehavior::AccordionHeaderWithResetOnDragBehavior()
{
	DragCompletionResetter::addShare();
}

AccordionHeaderWithResetOnDragBehavior::~AccordionHeaderWithResetOnDragBehavior()
{
	DragCompletionResetter::removeShare();
}

void AccordionHeaderWithResetOnDragBehavior::handleMouseRelease(UI::MouseEvent& event)
{
	event.consumed = 1;
	Binding::Value* value = product_ ? product_->getValue() : nullptr;
	if(!value)
		return;
	// The choice is made now, from the value at release, but carried out by the after-release
	// action. With a maximum of 1, a value of 1 switches off, while 0 and 0.5 both switch on.
	setAfterReleaseAction(value->getValue() == value->getMax() ? ControlAction(switchValueOff) : ControlAction(switchValueOn));
}

// ---- DragCompletionResetter ----

DragCompletionResetter* DragCompletionResetter::instance()
{
	return gResetter;
}

int32 DragCompletionResetter::countShares()
{
	return gShares;
}

void DragCompletionResetter::addShare()
{
	if(!gResetter)
	{
		// The local reference ends with this block, which leaves the observer list as the holder;
		// gResetter is a plain pointer and keeps nothing alive.
		IPtr<DragCompletionResetter> made = owned(new DragCompletionResetter);
		UDragPack::addGlobalDragObserver(made->asObserver());
		gResetter = made.get();
	}
	++gShares;
}

void DragCompletionResetter::removeShare()
{
	// The decrement happens inside the test: going from 2 to 1 returns here, going from 1 to 0
	// continues and retires the resetter. A surplus call finds no resetter and changes nothing.
	if(!gResetter || gShares <= 0 || --gShares > 0)
		return;
	// The shares are counted apart from the list's reference, which is the one that frees it.
	DragCompletionResetter* last = gResetter;
	// Cleared before the removal, which may delete the object, so nobody can reach it through
	// instance() meanwhile.
	gResetter = nullptr;
	UDragPack::removeGlobalDragObserver(last->asObserver());
}

DragCompletionResetter::~DragCompletionResetter()
{
	if(gResetter == this)
		gResetter = nullptr;
	UDragPack::removeGlobalDragObserver(asObserver());
}

tresult DragCompletionResetter::queryInterface(const FUID& iid, void** obj)
{
	if(iid == IGlobalDragObserver::iid)
	{
		// The caller receives a counted pointer to the observer base and must release it.
		addRef();
		*obj = asObserver();
		return ResultOk;
	}
	return CmObject::queryInterface(iid, obj);
}

void DragCompletionResetter::dragFinished(UDragPack* pack)
{
	UView* source = pack ? pack->getSourceView() : nullptr;
	void* face = nullptr;
	if(!source || source->queryInterface(IProduct::iid, &face) != ResultOk || !face)
		return;
	// queryInterface already added a reference; owned takes it over, so the product is released on
	// return.
	IPtr<IProduct> product = owned(static_cast<IProduct*>(face));
	IBehavior* behavior = product->getBehavior();
	if(!behavior)
		return;
	Core::ReferencePtr<IBehavior> keep(behavior);
	// The gesture's state is replaced first, and only then are the hover and pressed bits cleared.
	behavior->initState();
	behavior->setProductState(kStateMouseInside | kStatePressed, false);
}

} // namespace Quillmark::AppUI::Controls::Behaviors
