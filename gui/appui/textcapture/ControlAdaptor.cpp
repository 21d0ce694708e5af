/*
 * Moves text both ways between a bound value and the field an Agent runs. From started to stopped
 * a ValueListener watches the value and brings its changes into the field through refresh. In the
 * other direction setText parses the typed text into the value, then shows the value's own wording
 * of it. handleKey offers each key to the view first and ends the capture through the agent's
 * finished, and the view's IProduct is marked as editing for as long as the capture lasts.
 */
#include "gui/appui/textcapture/ControlAdaptor.h"

#include "gui/app/UDesktop.h"
#include "gui/appui/builder/CreatorParamParsing.h"
#include "gui/appui/core/IProduct.h"
#include "gui/appui/textcapture/Agent.h"
#include "gui/menus/UKeyCode.h"
#include "gui/values/ValueProxy.h"
#include "gui/view/UView.h"
#include "gui/view/UViewCore.h"
#include "ui/context/UIEvents.h"
#include "ui/context/ViewContext.h"

namespace Quillmark::AppUI::TextCapture {

namespace ControlAdaptorDetail {

constexpr uint8 kReturn = 4;
constexpr uint8 kEscape = 6;
constexpr uint8 kEnter = 19;
constexpr uint32 kEditingState = 0x100;
constexpr uint16 kEditingDirty = 0x900;

// Peels off one proxy layer only; a proxy that has no target is itself the value to edit.
Binding::Value* behindProxy(Binding::Value* given)
{
	if(auto* proxy = castTo<Binding::ValueProxy>(given))
		if(Binding::Value* target = proxy->getTarget())
			return target;
	return given;
}

std::u16string textOf(Binding::Value& value)
{
	String text;
	value.toString(text);
	const char16* units = text.text16();
	// A std::u16string must not be built from a null pointer, so a null text counts as empty.
	return units ? std::u16string(units) : std::u16string();
}

} // namespace ControlAdaptorDetail

using namespace ControlAdaptorDetail;

// ---- ValueListener ----

ControlAdaptor::ValueListener::ValueListener(ControlAdaptor* adaptor, Agent* agent, Binding::Value* value)
: adaptor(adaptor), agent(agent), value(value)
{
	if(value)
		value->addDependent(this);
}

ControlAdaptor::ValueListener::~ValueListener()
{
	unregister();
}

void ControlAdaptor::ValueListener::unregister()
{
	if(Binding::Value* watched = value)
	{
		// Cleared before removeDependent, so that a nested or later call, such as the destructor's
		// after update has already unregistered, does not remove the dependent twice.
		value = nullptr;
		watched->removeDependent(this);
	}
	adaptor = nullptr;
	agent = nullptr;
}

void ControlAdaptor::ValueListener::update(FUnknown*, int32 message)
{
	if(message == 2 || message == 3)
	{
		unregister();
		return;
	}
	if(message != 1 || !adaptor || !agent || (agent->getOptions() & Params::kImmediateUpdate))
		return;
	// stopped drops the adaptor's reference to this listener, so both objects are held here in
	// case the refresh leads to the end of the capture.
	IPtr<ValueListener> keep(this);
	Core::ReferencePtr<Agent> keepAgent(agent);
	adaptor->refresh(*agent);
}

// ---- ControlAdaptor ----

ControlAdaptor::ControlAdaptor(UView* view, Binding::Value* value) : view(view), value(behindProxy(value)) {}

ControlAdaptor::~ControlAdaptor() = default;

IPtr<UView> ControlAdaptor::getView(Agent&)
{
	return view;
}

Rect ControlAdaptor::getEditRect(Agent& agent)
{
	return agent.getRect();
}

bool ControlAdaptor::canStart(Agent&)
{
	return value && value->isEnabled();
}

void ControlAdaptor::setProductEditing(bool on)
{
	void* face = nullptr;
	if(!view || view->queryInterface(IProduct::iid, &face) != ResultOk || !face)
		return;
	// queryInterface handed out a reference, which owned takes over; a view that does not answer
	// IProduct was skipped above.
	IPtr<IProduct> product = owned(static_cast<IProduct*>(face));
	product->setState(kEditingState, on);
	product->addDirtyFlags(kEditingDirty);
}

void ControlAdaptor::started(Agent& agent)
{
	listener = owned(new ValueListener(this, &agent, value));
	setProductEditing(true);
}

void ControlAdaptor::stopped(Agent&)
{
	listener = nullptr;
	setProductEditing(false);
}

// The order decides who wins: a view that uses Escape itself keeps the capture open, and the
// desktop's focus keys get only what neither the view nor the capture took. True means the key is
// used up.
bool ControlAdaptor::handleKey(Agent& agent, const UI::Platform::KeyCode& key)
{
	const UKeyCode code(key.character, key.virtualKey, key.modifiers);
	if(view)
		if(UViewCore* core = view->getCore(); core && UI::ViewContext::dispatchKey(*core, UI::KeyEvent::kKeyDown, 0, code.getRaw()))
			return true;
	switch(key.virtualKey)
	{
	case kReturn:
	case kEnter:
		agent.finished(kOk, kReturnKey);
		return true;
	case kEscape:
		agent.finished(kCancel, kOtherMethod);
		return true;
	default:
		break;
	}
	UDesktop* desktop = UDesktop::getInstance();
	return desktop && desktop->handleFocusKey(code);
}

std::u16string ControlAdaptor::valueText()
{
	return value ? textOf(*value) : std::u16string();
}

void ControlAdaptor::getText(Agent&, std::u16string& text, bool)
{
	text = valueText();
}

void ControlAdaptor::setText(Agent& agent, const char16* text, uint32 length)
{
	if(!value || !value->isEnabled())
		return;
	// Parsing runs the value's listeners, which may release this adaptor's view and value, so
	// local references carry both through to the end.
	IPtr<Binding::Value> keep(value);
	IPtr<UView> keepView(view);
	const std::u16string typed(text ? text : u"", text ? length : 0);
	Controls::Behaviors::ValueEditScope scope(keep);
	keep->fromString(typed.c_str());
	// The value may word the text differently: if it limits itself to 100, a typed "150" reads
	// back as "100", the two differ, and an open field is given "100".
	const std::u16string shown = textOf(*keep);
	if(shown == typed)
		return;
	if(agent.isActive())
		agent.setText(shown.c_str(), uint32(shown.size()));
	else
		// The value ends equal to what it shows.
		keep->fromString(shown.c_str());
}

void ControlAdaptor::refresh(Agent& agent)
{
	if(!agent.isActive())
		return;
	const std::u16string shown = valueText();
	if(agent.getText() != shown)
		agent.setText(shown.c_str(), uint32(shown.size()));
}

} // namespace Quillmark::AppUI::TextCapture
