/*
 * Turns a mouse drag on a control into a platform drag and brings the control back to rest
 * afterwards. A state calls startDrag when the pointer leaves or avoids a certain part; startDrag
 * gets the data, registers a resetter and runs the drag loop, and the end of the drag comes back
 * through the resetter to dragFinished. User code can run inside value edits and the drag loop, so
 * methods hold local references to whatever they still use afterwards.
 */
#include "gui/appui/controls/DragBehaviourBase.h"

#include "components/TranslatedString.h"
#include "graphics/UBitmap.h"
#include "gui/app/IDataPackage.h"
#include "gui/appui/builder/CreatorParamParsing.h"
#include "gui/appui/controls/CaptureStateBase.h"
#include "gui/appui/controls/TextCaptureNeutralStateBase.h"
#include "gui/appui/controls/TextEntry.h"
#include "gui/appui/controls/ValueBehaviorSupport.h"
#include "gui/appui/core/IProduct.h"
#include "gui/appui/renderers/IRenderer.h"
#include "gui/appui/values/AuxValueProxy.h"
#include "gui/view/UView.h"

namespace Quillmark::AppUI::Controls::Behaviors {

namespace Support = ValueBehaviorSupport;

namespace DragBehaviourDetail {

constexpr const char8* kDragCursor = "movehand";

// The reference that queryInterface hands out passes to the result through owned(). The result is
// empty for a null value, for one without a listener and for a listener that is no drag source.
IPtr<IDragSource> dragSourceOf(Binding::Value* value)
{
	FUnknown* listener = value ? value->getListener() : nullptr;
	void* face = nullptr;
	if(!listener || listener->queryInterface(IDragSource::iid, &face) != ResultOk || !face)
		return {};
	return owned(static_cast<IDragSource*>(face));
}

// An edit of the value the connect has when it runs, in a bracket of its own.
void editToLimit(const IConnect& connect, bool maximum)
{
	Binding::Value* value = const_cast<IConnect&>(connect).getValue();
	if(!value)
		return;
	// Code that hears the edit may let go of the value, and the bracket must still be closed on
	// it.
	IPtr<Binding::Value> keep(value);
	beginValueEdit(value);
	value->performEdit(maximum ? value->getMax() : value->getMin());
	endValueEdit(value);
}

void toMaximum(const IConnect& connect)
{
	editToLimit(connect, true);
}

void toMinimum(const IConnect& connect)
{
	editToLimit(connect, false);
}

void setCursor(BehaviorCommon& behavior, bool dragCursor)
{
	IProduct* product = behavior.getConnect();
	UView* view = product ? product->getView() : nullptr;
	if(!view)
		return;
	if(dragCursor)
		view->setCursor(kDragCursor);
	else
		view->resetCursor();
}

} // namespace DragBehaviourDetail

using namespace DragBehaviourDetail;

// ---- ResetterImpl ----

ResetterImpl::~ResetterImpl()
{
	UDragPack::removeGlobalDragObserver(asObserver());
}

void ResetterImpl::registerObserver()
{
	UDragPack::addGlobalDragObserver(asObserver());
}

void ResetterImpl::drop()
{
	// The action goes first, so a drag end told from here on finds nothing to run.
	action = nullptr;
	// Leaving the list gives up its reference, which may be the last one but for this.
	IPtr<ResetterImpl> keep(this);
	UDragPack::removeGlobalDragObserver(asObserver());
}

tresult ResetterImpl::queryInterface(const FUID& iid, void** obj)
{
	if(iid == IGlobalDragObserver::iid)
	{
		// The caller owns the pointer it gets, so the reference is added by hand.
		addRef();
		*obj = asObserver();
		return ResultOk;
	}
	return CmObject::queryInterface(iid, obj);
}

void ResetterImpl::dragFinished(UDragPack*)
{
	IPtr<ResetterImpl> keep(this);
	// The action runs from a local: it may itself call drop(), which clears the member, and the
	// running function must outlive that. Emptying the member also makes a second call run
	// nothing.
	if(std::function<void()> run = std::move(action))
	{
		action = nullptr;
		run();
	}
	UDragPack::removeGlobalDragObserver(asObserver());
}

// ---- DragBehaviourBase ----

DragBehaviourBase::~DragBehaviourBase()
{
	// The observer list holds the resetter too: it must not outlive this behaviour with an
	// action that calls it.
	dropResetter();
}

void DragBehaviourBase::dropResetter()
{
	if(IPtr<ResetterImpl> gone = std::move(resetter))
		gone->drop();
}

void DragBehaviourBase::connect(IProduct* product)
{
	BehaviorCommon::connect(product);
	Binding::Value* value = product ? product->getValue() : nullptr;
	// startDrag checks for the source again, so enabling the value later does not make a control
	// without one draggable.
	if(value && !dragSourceOf(value))
		value->setEnabled(false);
}

// Returns with the event untouched when the value is missing, disabled or without a source;
// callers read event.consumed to tell this from a drag that was dealt with.
void DragBehaviourBase::startDrag(UI::MouseEvent& event)
{
	Binding::Value* value = product_ ? product_->getValue() : nullptr;
	if(!value || !value->isEnabled())
		return;
	IPtr<IDragSource> source = dragSourceOf(value);
	if(!source)
		return;
	// The platform's drag loop runs inside this motion event: the control's window may close and
	// the drag's end reset this behaviour before the loop returns.
	Core::ReferencePtr<BehaviorCommon> self(this);
	IPtr<IProduct> control(product_);
	IPtr<Binding::Value> held(value);
	IPtr<UView> view(control->getView());

	DragSourceRequest request;
	if(view)
	{
		Point origin(0, 0);
		view->localToScreen(origin);
		const Point size = view->getClientSize();
		request.left = origin.x;
		request.top = origin.y;
		// The rectangle is in screen coordinates: a view at 100, 40 with a client size of 80 by 20
		// gives right 180 and bottom 60.
		request.right = origin.x + size.x;
		request.bottom = origin.y + size.y;
	}
	request.viewKey = control->getViewCore();
	request.tag = value->getTag();
	IPtr<IDataPackage> package = source->createDragData(request);
	// Without a view, or with an empty package, no drag starts, yet the event still ends consumed
	// below.
	if(view && package && (package->hasObjects() || package->hasFiles()))
	{
		// A resetter still held from a drag whose end was never told stays the one.
		if(!resetter)
		{
			resetter = owned(new ResetterImpl([this] {
				Core::ReferencePtr<BehaviorCommon> keep(this);
				dragFinished();
			}));
			// Registered before the pack starts, because the drag's end can be told while
			// startDrag is still running.
			resetter->registerObserver();
		}
		view->resetCursor();
		IPtr<UBitmap> image = wantsDragImage() ? owned(view->renderToBitmap(false)) : IPtr<UBitmap>();
		IPtr<UDragPack> pack = owned(new UDragPack(package, view, 0));
		pack->startDrag(image.get(), nullptr);
		pack.reset();
	}
	event.consumed = 1;
}

// ---- DragStarter ----

class DragStarter::NeutralState : public CaptureStateBase
{
public:
	void hoverPartChanged(Behavior& behavior, Event&) override
	{
		setCursor(behavior, behavior.getHoverPart() == Renderers::kGadgetPart);
	}
	void mouseDown(Behavior& behavior, Event& event) override { Support::changeTo<TouchedState>(behavior, event); }
};

// The value follows the life of this state: opening it queues the edit to the maximum through
// handleMousePress, closing it queues the edit to the minimum through handleMouseRelease. Any
// ordinary change of state therefore ends the press in full.
class DragStarter::TouchedState : public StateBase
{
public:
	void stateOpened(Behavior& behavior, Event& event) override
	{
		setProductState(behavior, kStatePressed, true);
		behavior.handleMousePress(event);
	}
	void stateClosed(Behavior& behavior, Event& event) override
	{
		setProductState(behavior, kStatePressed, false);
		behavior.handleMouseRelease(event);
	}
	void mouseUp(Behavior& behavior, Event& event) override { Support::changeTo<NeutralState>(behavior, event); }
	void mouseDragged(Behavior& behavior, Event& event) override
	{
		// Inside the part the press just goes on; the first motion outside it tries the drag.
		const bool inside = behavior.hitRect(Renderers::kLayoutChosenPart, event);
		if(!inside)
		{
			behavior.startDrag(event);
			// After a drag, dragFinished may have put a neutral state in place of this one, and
			// setting the pressed look again would undo its reset. An unconsumed event means no
			// drag was possible, and the look then follows the pointer out of the part and back.
			if(event.consumed)
				return;
		}
		setProductState(behavior, kStatePressed, inside);
	}
};

void DragStarter::initState()
{
	setInitialState(Core::ReferencePtr<NeutralState>::adopt(new NeutralState));
}

void DragStarter::resetState()
{
	Support::resetTo<NeutralState>(*this);
}

void DragStarter::handleMousePress(UI::MouseEvent& event)
{
	event.consumed = 1;
	if(product_ && product_->getValue())
		setAfterPressAction(toMaximum);
	// A resetter left from an earlier drag would otherwise end this new press when some later drag
	// finishes.
	dropResetter();
}

void DragStarter::handleMouseRelease(UI::MouseEvent& event)
{
	event.consumed = 1;
	if(product_ && product_->getValue())
		setAfterReleaseAction(toMinimum);
	dropResetter();
}

void DragStarter::dragFinished()
{
	if(!product_)
	{
		dropResetter();
		return;
	}
	IPtr<IProduct> control(product_);
	// Done at once, not as an after-release action, since no release event follows the drag to
	// carry it.
	toMinimum(*control);
	if(UView* view = control->getView())
		view->invalid();
	// Installed silently, so stateClosed of the touched state does not run; the lines around this
	// do its work instead.
	setInitialState(Core::ReferencePtr<NeutralState>::adopt(new NeutralState));
	// The release that would have left the pressed state never came: its look and its edit
	// gesture end here.
	setProductState(kStatePressed | kStateMouseInside, false);
	endEditGesture();
	dropResetter();
}

// ---- DragToken ----

class DragToken::NeutralState : public CaptureStateBase
{
public:
	void hoverPartChanged(Behavior& behavior, Event&) override
	{
		setCursor(behavior, behavior.getHoverPart() != Renderers::kWidgetPart);
	}
	void mouseUp(Behavior& behavior, Event& event) override
	{
		auto& token = static_cast<DragToken&>(behavior);
		const uint8 part = token.hitPart(event);
		if(part == Renderers::kValuePart && event.clickCount == 2)
			token.startEditing();
		else if(part == Renderers::kWidgetPart && token.pulseTrigger())
			event.consumed = 1;
	}
	void mouseDragged(Behavior& behavior, Event& event) override
	{
		if(!behavior.hitRect(Renderers::kWidgetPart, event))
			behavior.startDrag(event);
	}
	Structures::UInt32List getFocusActions() override { return actions; }
	// Answers 0 when the action ran, and 1 for an unknown action or for an activation without an
	// aux value.
	int32 performFocusAction(Behavior& behavior, int32 action, int32) override
	{
		auto& token = static_cast<DragToken&>(behavior);
		if(action == kEditAction)
		{
			token.startEditing();
			return 0;
		}
		if(action == kActivateAction && token.pulseTrigger())
			return 0;
		return 1;
	}
	// The list the focus actions answer, made where the behaviour is at hand.
	void updateActions(Behavior& behavior)
	{
		auto& token = static_cast<DragToken&>(behavior);
		// Built anew for each query, as the trigger and the text part may come and go: with both
		// the list is 3, 4, with the text alone just 4.
		actions.clear();
		if(token.hasTrigger())
			actions.push_back(kActivateAction);
		if(!Support::partOf(behavior, Renderers::kValuePart).isEmpty())
			actions.push_back(kEditAction);
	}

private:
	Structures::UInt32List actions;
};

// While this state is current, kActivateAction starts the text capture again and does not fire the
// aux value as it does at rest.
class DragToken::FocusState : public TextCaptureNeutralStateBase<StateBase>
{
public:
	Structures::UInt32List getFocusActions() override
	{
		if(textCapture->isActive())
			return {};
		return {kActivateAction};
	}
	int32 performFocusAction(Behavior& behavior, int32 action, int32) override
	{
		if(action != kActivateAction)
			return 1;
		startTextCapture(*textCapture, behavior);
		return 0;
	}
	void focusGained(Behavior& behavior, int32) override { startTextCapture(*textCapture, behavior); }
	void focusLost(Behavior& behavior, int32 reason) override
	{
		Core::ReferencePtr<BehaviorCommon> keep(&behavior);
		// The text is taken over before the reset, which replaces this state; after it nothing of
		// this object may be used, so the loss of focus is passed on through the behaviour to the
		// new state.
		textCapture->finished(TextCapture::kOk, TextCapture::kOtherMethod);
		Support::resetTo<NeutralState>(behavior);
		Core::ReferencePtr<StateBase> now(&behavior.getState());
		now->focusLost(behavior, reason);
	}
};

void DragToken::initState()
{
	setInitialState(Core::ReferencePtr<NeutralState>::adopt(new NeutralState));
}

Structures::UInt32List DragToken::getFocusActions()
{
	// The cast fails during a text edit, and the focus state then answers with its own list.
	if(auto* neutral = dynamic_cast<NeutralState*>(&getState()))
		neutral->updateActions(*this);
	return BehaviorCommon::getFocusActions();
}

void DragToken::resetState()
{
	Support::resetTo<NeutralState>(*this);
}

bool DragToken::getTooltip(String& text, const Point& where)
{
	static const TranslatedString remove(u"Remove", "DragToken");
	return widgetTooltip(text, where, remove);
}

uint8 DragToken::hitPart(const UI::MouseEvent& event)
{
	return hitWidgetOrPart(event);
}

// The neutral state that calls this is replaced on the way; the capture starts when the new state
// is told that it gained the focus.
void DragToken::startEditing()
{
	Core::ReferencePtr<BehaviorCommon> keep(this);
	Support::resetTo<FocusState>(*this);
	Core::ReferencePtr<StateBase> now(&getState());
	now->focusGained(*this, 1);
}

bool DragToken::hasTrigger()
{
	return product_ && Values::getAuxValue(product_->getValue(), 0);
}

bool DragToken::pulseTrigger()
{
	IPtr<Binding::Value> trigger = product_ ? Values::getAuxValue(product_->getValue(), 0) : IPtr<Binding::Value>();
	if(!trigger)
		return false;
	beginValueEdit(trigger);
	trigger->performEdit(trigger->getMax());
	// Back to the minimum inside the same bracket: with a range of 0 to 1 the value becomes 1,
	// then 0, and is ready for the next pulse.
	trigger->setValue(trigger->getMin());
	endValueEdit(trigger);
	return true;
}

} // namespace Quillmark::AppUI::Controls::Behaviors
