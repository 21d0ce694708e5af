/*
 * Implements two text-editing behaviours on a shared pair of state templates, each told by its
 * Owner parameter which concrete states to switch between. Neutral waits for the focus, changes to
 * the owner's FocusState and passes the focus on to it, which opens the edit. Focus owns the
 * capture agent, commits on losing the focus and changes back. SearchField adds a clear widget,
 * handled on the mouse release while the focus state is current.
 */
#include "gui/appui/controls/TextEntry.h"

#include "base/values/StringValue.h"
#include "components/TranslatedString.h"
#include "gui/appui/builder/CreatorParamParsing.h"
#include "gui/appui/controls/CaptureStateBase.h"
#include "gui/appui/controls/SearchField.h"
#include "gui/appui/controls/TextCaptureNeutralStateBase.h"
#include "gui/appui/controls/ValueBehaviorSupport.h"
#include "gui/appui/controls/ValueHorizScaler.h"
#include "gui/appui/core/FocusPrimer.h"
#include "gui/appui/renderers/IRenderer.h"
#include "gui/appui/values/AuxValueProxy.h"
#include "gui/view/UScheme.h"

namespace Quillmark::AppUI::Controls::Behaviors {

namespace Support = ValueBehaviorSupport;

void startTextCapture(TextCapture::Agent& agent, BehaviorCommon& behavior)
{
	// Without a default scheme the edit falls back to a default-constructed font.
	UScheme* scheme = UScheme::getDefault();
	startTextEdit(agent, behavior, scheme ? scheme->getFont(1) : GTK::Font());
}

namespace TextEntryDetail {

void primeFor(const TextCapture::Params& params, IProduct* product)
{
	// A null product is accepted, so connect can be called to disconnect without priming anything.
	if(product && (params.options & TextCapture::Params::kPrime))
		Helpers::FocusPrimer::prime(product->getView());
}

// The focus starts the edit at once.
template <class Owner>
class Neutral : public CaptureStateBase
{
public:
	Structures::UInt32List getFocusActions() override { return {}; }
	int32 performFocusAction(Behavior&, int32, int32) override { return 1; }
	void focusGained(Behavior& behavior, int32 reason) override
	{
		// The reset replaces this state as the current one, so the behaviour is held and no member
		// of the state is used afterwards.
		Core::ReferencePtr<BehaviorCommon> keep(&behavior);
		Support::resetTo<typename Owner::FocusState>(behavior);
		// The state is fetched again after the reset, and it is the new one's focusGained that
		// opens the edit. Without this call the control would have the focus but no field.
		Core::ReferencePtr<StateBase> now(&behavior.getState());
		now->focusGained(behavior, reason);
	}
};

// The losing focus commits the edit.
template <class Owner>
class Focus : public TextCaptureNeutralStateBase<StateBase>
{
public:
	void mouseDown(Behavior& behavior, Event&) override
	{
		// A press during a running edit must not restart it.
		if(!textCapture->isActive())
			startTextCapture(*textCapture, behavior);
	}
	Structures::UInt32List getFocusActions() override
	{
		// Starting an edit is offered only while none is running.
		if(textCapture->isActive())
			return {};
		return {3};
	}
	int32 performFocusAction(Behavior& behavior, int32 action, int32) override
	{
		if(action != 3)
			return 1;
		startTextCapture(*textCapture, behavior);
		return 0;
	}
	void focusGained(Behavior& behavior, int32) override { startTextCapture(*textCapture, behavior); }
	void focusLost(Behavior& behavior, int32 reason) override
	{
		Core::ReferencePtr<BehaviorCommon> keep(&behavior);
		// The commit has to come before the reset: a state destroyed with its capture still active
		// cancels it, and the typed text would be lost.
		textCapture->finished(TextCapture::kOk, TextCapture::kOtherMethod);
		Support::resetTo<typename Owner::NeutralState>(behavior);
		Core::ReferencePtr<StateBase> now(&behavior.getState());
		now->focusLost(behavior, reason);
	}
};

} // namespace TextEntryDetail

using namespace TextEntryDetail;

// ---- TextEntry ----

class TextEntry::NeutralState : public Neutral<TextEntry>
{
};

class TextEntry::FocusState : public Focus<TextEntry>
{
};

void TextEntry::connect(IProduct* product)
{
	BehaviorCommon::connect(product);
	primeFor(params, product);
}

void TextEntry::initState()
{
	setInitialState(Core::ReferencePtr<NeutralState>::adopt(new NeutralState));
}

void TextEntry::resetState()
{
	Support::resetTo<NeutralState>(*this);
}

// ---- SearchField ----

class SearchField::NeutralState : public Neutral<SearchField>
{
};

class SearchField::FocusState : public Focus<SearchField>
{
public:
	void mouseDown(Behavior& behavior, Event& event) override
	{
		// A press on the clear widget starts nothing, because the release does the clearing and
		// opens the edit itself.
		if(!textCapture->isActive() && behavior.hitPart(event) != Renderers::kWidgetPart)
			startTextCapture(*textCapture, behavior);
	}
	void mouseUp(Behavior& behavior, Event& event) override
	{
		if(behavior.hitPart(event) != Renderers::kWidgetPart)
			return;
		// Committing the edit may change what the focus state is; the agent stays for the new edit.
		Core::ReferencePtr<TextCapture::Agent> agent(textCapture.get());
		// FocusState is defined in this source and entered only through SearchField's own neutral
		// state, so the downcast holds.
		static_cast<SearchField&>(behavior).clearSearch(*agent);
	}
};

void SearchField::connect(IProduct* product)
{
	BehaviorCommon::connect(product);
	primeFor(params, product);
}

void SearchField::initState()
{
	setInitialState(Core::ReferencePtr<NeutralState>::adopt(new NeutralState));
}

void SearchField::resetState()
{
	Support::resetTo<NeutralState>(*this);
}

bool SearchField::getTooltip(String& text, const Point& where)
{
	static const TranslatedString clearSearch(u"Clear Search", "SearchField");
	return widgetTooltip(text, where, clearSearch);
}

uint8 SearchField::hitPart(const UI::MouseEvent& event)
{
	return hitWidgetOrPart(event);
}

void SearchField::clearSearch(TextCapture::Agent& agent)
{
	if(!product_)
		return;
	// The commit below can run code that disconnects or releases this behaviour, so both it and
	// the control are held, and the value is read from the local pointer instead of product_.
	Core::ReferencePtr<BehaviorCommon> self(this);
	IPtr<IProduct> control(product_);
	if(agent.isActive())
		agent.finished(TextCapture::kOk, TextCapture::kOtherMethod);
	// Read after the commit, so that a value exchanged by it is not missed.
	IPtr<Binding::Value> value(control->getValue());
	if(IPtr<Binding::Value> trigger = Values::getAuxValue(value.get(), 0))
	{
		beginValueEdit(trigger);
		// A pulse: with a range of 0 to 1 the trigger is edited to 1 and then set back to 0
		// without a second performEdit. The search text is left to whatever reacts to the trigger.
		trigger->performEdit(trigger->getMax());
		trigger->setValue(trigger->getMin());
		startTextCapture(agent, *this);
		endValueEdit(trigger);
		return;
	}
	// The type test guards the cast; a value of another type keeps its content, and the edit is
	// still reopened.
	if(value && value->isTypeOf("Binding::StringValue"))
		static_cast<Binding::StringValue*>(value.get())->setStringAndCommit(u"");
	startTextCapture(agent, *this);
}

} // namespace Quillmark::AppUI::Controls::Behaviors
