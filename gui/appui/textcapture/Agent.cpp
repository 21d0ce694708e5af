#include "gui/appui/textcapture/Agent.h"

#include "base/values/Value.h"
#include "core/IEventQueue.h"
#include "core/NoEventQueue.h"
#include "gui/app/IEventHandler.h"
#include "gui/app/UDesktop.h"
#include "gui/appui/textcapture/TextEditFieldListener.h"
#include "gui/controls/FocusNavigation.h"
#include "gui/controls/UToolTipHandler.h"
#include "gui/menus/UKeyCode.h"
#include "gui/plugview/UPlugView.h"
#include "gui/skin/IController.h"
#include "gui/skin/SkinColor.h"
#include "gui/window/GuardedPtr.h"
#include "gui/window/UWindow.h"
#include "ui/platform/IControlFactory.h"
#include "ui/platform/IFactory.h"
#include "ui/platform/IPlugView.h"

#include <algorithm>
#include <vector>

namespace Quillmark::AppUI::TextCapture {

namespace AgentDetail {

template <class Face>
IPtr<Face> faceOf(FUnknown* object)
{
	void* face = nullptr;
	if(!object || object->queryInterface(Face::iid, &face) != ResultOk || !face)
		return nullptr;
	return owned(static_cast<Face*>(face));
}

void removePlugViews(UView* view)
{
	for(const IPtr<UView>& plug : view->findViewsOfClass("UPlugView", true))
		if(UView* parent = plug->getParent(); parent && parent->removeView(plug))
			plug->release();
}

uint32 fieldAlignment(uint32 alignment)
{
	// The whole word is compared: only exactly 2 is right.
	if(alignment == 0)
		return 1;
	return alignment == 2 ? 2 : 0;
}

// The "ok" of the window's controller is pressed once the key's callbacks are over; a view
// that has lost its window by then presses nothing.
void pressOk(const IPtr<UView>& view)
{
	UWindow* window = view->getWindow();
	if(!window)
		return;
	IPtr<UWindow> keepWindow(window);
	IController* controller = window->getController();
	Binding::Value* ok = controller ? controller->getValue("ok") : nullptr;
	if(!ok)
		return;
	IPtr<Binding::Value> keepOk(ok);
	ok->performEdit(1);
	window->requestClose();
}

} // namespace AgentDetail

using namespace AgentDetail;

Agent::Agent() = default;

Agent::~Agent()
{
	if(field)
		field->setListener(nullptr);
	if(listener)
		listener->detach();
}

uint32 Agent::fieldTextColor()
{
	static const uint32 color = Scheme::SkinColor("platformTextEditText", "$240,000,082").getColor().toARGB();
	return color;
}

uint32 Agent::fieldFillColor()
{
	static const uint32 color = Scheme::SkinColor("platformTextEditFill", "$225,013,012").getColor().toARGB();
	return color;
}

bool Agent::refuse()
{
	adaptor.reset();
	companion = nullptr;
	return false;
}

bool Agent::start(const Params& params)
{
	rect = params.rect;
	font = params.font;
	alignment = params.alignment;
	offset = params.offset;
	options = params.options;
	// A running capture keeps the adaptor and companion it runs with.
	if(field)
		return false;
	companion = params.companion;
	adaptor = params.adaptor;
	Core::ReferencePtr<Adaptor> held = adaptor;
	if(!held || !held->canStart(*this))
		return refuse();
	IPtr<UView> view = held->getView(*this);
	if(!view)
		return refuse();
	UWindow* window = view->getWindow();
	if(!window)
		return refuse();
	if(UToolTipHandler* tips = UToolTipHandler::instance(false))
		tips->viewRemoved(view);

	using namespace UI::Platform;
	IControlFactory* factory = getControlFactory();
	const bool secure = view->isTypeOf("UPasswordDisplay") || (options & Params::kPassword);
	IPtr<ITextEditField> made = factory ? owned(factory->createTextEditField(secure ? kSecure : kPlain)) : nullptr;
	if(!made)
		return refuse();
	made->setColors(fieldTextColor(), fieldFillColor(), nullptr, nullptr);
	std::u16string text;
	held->getText(*this, text, false);
	made->setText(text.c_str(), uint32(std::min<size_t>(text.size(), INT32_MAX)));
	made->setFont(font.getFontFace());
	made->setHorizontalOffset(offset);
	made->setAlignment(fieldAlignment(alignment));
	if(IPtr<IMacTextEditField> extended = faceOf<IMacTextEditField>(made))
		extended->hideFocusRing((window->getStyle() & 0x400) != 0);

	IPtr<IPlugView> plugView = faceOf<IPlugView>(made);
	UView* wrapper = plugView ? UPlugView::createForPlatformView(plugView, 1.0) : nullptr;
	if(!wrapper)
		return refuse();
	wrapper->setAttachFlags(0xF00);
	if(UPlugView* host = castTo<UPlugView>(wrapper))
		host->setPlugHandlesRedraw(false);

	Rect fieldRect = held->getEditRect(*this);
	if(IPtr<IOptimalControlSize> optimal = faceOf<IOptimalControlSize>(made))
	{
		PlugViewRect given{fieldRect.left, fieldRect.top, fieldRect.right, fieldRect.bottom};
		plugView->applySize(&given);
		PlugViewRect best = given;
		if(optimal->getOptimalSize(best) == ResultOk &&
		   (best.left != given.left || best.top != given.top || best.right != given.right || best.bottom != given.bottom))
		{
			const int64 dx = (int64(fieldRect.getWidth()) - (int64(best.right) - best.left)) / 2;
			const int64 dy = (int64(fieldRect.getHeight()) - (int64(best.bottom) - best.top)) / 2;
			fieldRect.inset(int32(std::clamp<int64>(dx, -0x3FFFFFFF, 0x3FFFFFFF)),
			                int32(std::clamp<int64>(std::max<int64>(dy, 1), 1, 0x3FFFFFFF)));
		}
	}
	wrapper->setRect(fieldRect, false);
	// The view takes over the wrapper's first reference.
	view->addView(wrapper);

	Core::ReferencePtr<Agent> self(this);
	GuardedPtr<UView> guardedPlug(wrapper);
	GuardedPtr<UView> guardedView(view.get());
	IPtr<TextEditFieldListener> madeListener = owned(new TextEditFieldListener(
	    [self](ITextEditField* from) { self->onTextChanged(from); },
	    [self](ITextEditField*, const KeyCode& key) { return self->onKey(key); },
	    [self, guardedPlug, guardedView](FUnknown*, bool focused) {
		    UView* plug = guardedPlug.get();
		    UView* control = guardedView.get();
		    UDesktop* desktop = UDesktop::getInstance();
		    if(!plug || !control || !desktop)
			    return;
		    if(focused)
		    {
			    if(desktop->getDesktopFocusView() != control)
				    desktop->chaseFocusFromView(plug);
		    }
		    else if(desktop->getDesktopFocusView() == plug)
			    desktop->releaseFocus();
	    }));
	made->setListener(madeListener);
	listener = madeListener;
	field = made;

	if(UPlugView* host = castTo<UPlugView>(wrapper))
		host->focusGained();
	// Selected once the field edits: a field without the focus keeps no selection.
	made->setSelection(0, uint32(std::min<size_t>(text.size(), INT32_MAX)));
	held->started(*this);
	if(UDesktop* desktop = UDesktop::getInstance())
		desktop->setEditControl(view);
	return true;
}

std::u16string Agent::readField(UI::Platform::ITextEditField* from)
{
	uint32 length = 0;
	if(!from || from->getText(nullptr, &length) != ResultOk || length == 0)
		return {};
	std::vector<char16> units(length);
	uint32 copied = length;
	if(from->getText(units.data(), &copied) != ResultOk)
		return {};
	return std::u16string(units.data(), std::min<size_t>(copied, units.size()));
}

bool Agent::onKey(const UI::Platform::KeyCode& key)
{
	Core::ReferencePtr<Agent> keep(this);
	const UKeyCode code(key.character, key.virtualKey, key.modifiers);
	if(gEventHandler && gEventHandler->onKeyDown(code))
		return true;
	Core::ReferencePtr<Adaptor> held = adaptor;
	if(!held)
		return false;
	if(IPtr<UView> view = held->getView(*this))
	{
		// The field lies inside the control's view: the focus leaves for the next view, not
		// for the field itself.
		const UView* own = getEditView();
		const ViewFilters::Filter notTheField = [own](const UView* candidate) { return candidate != own; };
		if(UI::handleFocusNavigationKey(view, code, notTheField))
			return true;
	}
	return held->handleKey(*this, key);
}

void Agent::onTextChanged(UI::Platform::ITextEditField* from)
{
	if(!(options & Params::kImmediateUpdate) || !field)
		return;
	Core::ReferencePtr<Agent> keep(this);
	commit(readField(from));
}

void Agent::commit(const std::u16string& text)
{
	Core::ReferencePtr<Adaptor> held = adaptor;
	if(!held)
		return;
	Core::ReferencePtr<Agent> keep(this);
	held->setText(*this, text.c_str(), uint32(std::min<size_t>(text.size(), INT32_MAX)));
}

void Agent::finished(CloseResult result, CloseMethod method)
{
	if(!field)
		return;
	Core::ReferencePtr<Agent> keep(this);
	Core::ReferencePtr<Adaptor> held = adaptor;
	if(!held)
		return;
	IPtr<UView> view = held->getView(*this);
	if(UDesktop* desktop = UDesktop::getInstance(); desktop && view && desktop->getEditControl() == view)
		desktop->setEditControl(nullptr);

	std::u16string text;
	bool changed = false;
	if(result == kOk)
	{
		text = readField(field);
		changed = true;
		if(!(options & Params::kAlwaysUpdate) && ((options & Params::kImmediateUpdate) || method != kReturnKey))
		{
			std::u16string shown;
			held->getText(*this, shown, method == kReturnKey);
			if(shown == text)
				changed = false;
		}
	}

	// Both may be calling us: they stay referenced until this call is over.
	IPtr<UI::Platform::ITextEditField> closing = std::move(field);
	IPtr<TextEditFieldListener> closingListener = std::move(listener);
	closing->setListener(nullptr);
	closingListener->detach();
	if(view)
		removePlugViews(view);

	if(changed)
		commit(text);

	if(view)
	{
		view->changed(1);
		if(changed && method == kReturnKey && (options & Params::kCloseWindow))
		{
			Model::JobPtr job = Model::makeJob([view] { pressOk(view); });
			if(Model::IEventQueue* queue = Model::getEventQueue())
				queue->post(job);
			// A queue that took no job leaves it here; agent and view are held meanwhile.
			if(job)
				job->call();
		}
	}
	held->stopped(*this);
	if(view)
		view->invalid();
	adaptor.reset();
	companion = nullptr;
}

UView* Agent::getEditView()
{
	Core::ReferencePtr<Adaptor> held = adaptor;
	if(!field || !held)
		return nullptr;
	IPtr<UView> view = held->getView(*this);
	if(!view)
		return nullptr;
	std::vector<IPtr<UView>> plugs = view->findViewsOfClass("UPlugView", true);
	return plugs.empty() ? nullptr : plugs.front().get();
}

void Agent::refresh()
{
	if(field)
		if(Core::ReferencePtr<Adaptor> held = adaptor)
			held->refresh(*this);
}

std::u16string Agent::getText()
{
	return field ? readField(field) : std::u16string();
}

void Agent::setText(const char16* text, uint32 length)
{
	if(field)
		field->setText(text, text ? length : 0);
}

void Agent::setSelection(int32 first, int32 last)
{
	if(field && first >= 0 && last >= first)
		field->setSelection(uint32(first), uint32(last - first));
}

bool Agent::getSelection(int32& first, int32& last)
{
	if(!field)
		return false;
	int32 start = 0;
	int32 length = 0;
	if(field->getSelection(&start, &length) != ResultOk)
		return false;
	first = start;
	last = start + length;
	return true;
}

} // namespace Quillmark::AppUI::TextCapture
