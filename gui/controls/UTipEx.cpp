#include "gui/controls/UTipEx.h"

#include "base/FMessage.h"
#include "base/values/Value.h"
#include "components/TranslatedString.h"
#include "core/AlertDialog.h"
#include "gui/app/Clipboard.h"
#include "gui/app/IDataPackage.h"
#include "gui/app/IEventHandler.h"
#include "gui/app/UBaseView.h"
#include "gui/app/UDesktop.h"
#include "gui/app/UEventHandlerRegistry.h"
#include "gui/controls/UControl.h"
#include "gui/controls/USwitchBase.h"
#include "gui/controls/UTextDisplay.h"
#include "gui/menus/UKeyCode.h"
#include "gui/skin/IController.h"
#include "gui/window/UWindow.h"

#include <cstdlib>

namespace Quillmark {

namespace UTipExDetail {

constexpr uint8 kF1 = 40;
constexpr uint8 kSpyModifiers = UKeyCode::kOption | UKeyCode::kCommand;

bool gAutoAssign = false;

const TranslatedString& okText()
{
	static const TranslatedString text{u"OK", "UTipEx"};
	return text;
}

void storeID(UView* view, const String& id)
{
	view->setTipExID(id.text8());
}

bool commandID(UView* view)
{
	String category, name;
	if(!view->getAssignedCommand(category, name))
		return false;
	String id(category);
	id.append(u"/").append(name);
	storeID(view, id);
	return true;
}

// The text a controller answers in "String", empty when none.
String ask(CmObject* controller, const char8* messageName, Binding::Value* value)
{
	IPtr<FMessage> message = owned(new FMessage(messageName));
	if(value)
		message->setObject("Value", value, 0);
	controller->notify(message);
	if(const char16* wide = message->getString16("String"))
		return String(wide);
	if(const char8* narrow = message->getString8("String"))
		return String(narrow, kCP_UTF8, -1, true);
	return String();
}

// The class name as a tip-ex class text.
String classText(const CmObject& controller)
{
	String text(controller.isA());
	for(const char16* part : {u"Controller", u"Quillmark:", u"QuMedia:"})
		text.removeSubString(part, true);
	text.trim(kNotAlpha);
	auto lower = [](char16 c) { return c >= u'a' && c <= u'z'; };
	if(text.length() >= 2 && !lower(text.getChar16(0)) && !lower(text.getChar16(1)))
		text.remove(0, 1);
	return text;
}

CmObject* controllerOf(UView* view)
{
	for(UView* walk = view; walk; walk = walk->getParent())
	{
		IController* controller = nullptr;
		if(auto* base = castTo<UBaseView>(walk))
			controller = base->getController();
		else if(auto* window = castTo<UWindow>(walk))
			controller = window->getController();
		if(controller)
			if(CmObject* object = CmObject::fromUnknown(controller))
				return object;
	}
	return nullptr;
}

bool controlRule(UView* view)
{
	Binding::Value* value = nullptr;
	auto* switchBase = castTo<USwitchBase>(view);
	if(auto* control = castTo<UControl>(view); control && (!switchBase || switchBase->canBePlugTarget()))
		value = control->getValue();
	else if(auto* display = castTo<UTextDisplay>(view))
		value = display->getValue();
	if(!value)
		return false;
	CmObject* controller = CmObject::fromUnknown(value->getListener());
	if(!controller)
	{
		if(commandID(view))
			return true;
		controller = controllerOf(view);
	}
	if(!controller)
		return false;
	IPtr<CmObject> keep(controller);
	String valueID = ask(controller, "Get Value ID", value);
	if(valueID.isEmpty())
		if(FStringIDAttribute* name = view->find("ViewName"))
			valueID = String(name->getString8(), kCP_UTF8, -1, true);
	if(valueID.isEmpty())
		return false;
	String className = ask(controller, "Get Class ID", nullptr);
	if(className.isEmpty())
		className = classText(*controller);
	if(className.compare(ConstString(u"CmObject")) == 0)
		return false;
	valueID.toUpperAt(0);
	String id;
	if(!className.isEmpty())
		id.append(className).append(u"/");
	id.append(valueID);
	storeID(view, id);
	return true;
}

class TipExSpy : public IEventHandler
{
public:
	bool onMouseDown(UWindow*, uint16) override { return false; }
	bool onMouseUp(UWindow*, uint16) override { return false; }
	bool onMouseMoved(UWindow*) override { return false; }
	void onMouseExit(UWindow*) override {}
	bool onMouseWheel(UWindow*, int32, int32, int32, int32) override { return false; }
	bool onKeyDown(const UKeyCode& key) override { return UTipEx::spyKeyDown(key.virtualKey, key.modifiers); }
	bool onKeyUp(const UKeyCode&) override { return false; }
	void onWindowMoved(UWindow*) override {}
	void onWindowSized(UWindow*) override {}
	void onWindowOpen(UWindow*, bool) override {}
	void onApplicationActivate(bool) override {}
};

TipExSpy* gSpy = nullptr;

} // namespace UTipExDetail

void UTipEx::setAutoAssign(bool on)
{
	UTipExDetail::gAutoAssign = on;
}

bool UTipEx::isAutoAssign()
{
	return UTipExDetail::gAutoAssign;
}

void UTipEx::disableAutoAssign(UView* view)
{
	if(view)
		view->setInt("NoTipExAutoAssign", 1);
}

void UTipEx::setViewName(UView* view, const char8* name)
{
	if(view && name && UTipExDetail::gAutoAssign)
		view->setString8("ViewName", name);
}

bool UTipEx::autoAssignID(UView* view)
{
	using namespace UTipExDetail;
	if(!gAutoAssign || !view)
		return false;
	if(view->getTipExID())
		return true;
	if(view->find("NoTipExAutoAssign"))
		return false;
	if(controlRule(view) || commandID(view))
		return true;
	// Never examined again.
	disableAutoAssign(view);
	return false;
}

bool UTipEx::hasTipEx(UView* view)
{
	return view && (view->getTipExID() || autoAssignID(view));
}

bool UTipEx::canToolTip(UView* view)
{
	return view && (hasTipEx(view) || view->hasTooltip());
}

bool UTipEx::spyKeyDown(uint8 virtualKey, uint8 modifiers)
{
	using namespace UTipExDetail;
	if(virtualKey != kF1 || modifiers != kSpyModifiers)
		return false;
	UDesktop* desktop = UDesktop::getInstance();
	UWindow* window = desktop ? desktop->getMouseWindow() : nullptr;
	if(!window)
		return false;
	Point where;
	if(!window->getMouseLocation(where))
		return true;
	UView* found = window->findLastViewAtIf(where, [](const UView* view) { return hasTipEx(const_cast<UView*>(view)); }, true);
	Alert::Configuration configuration;
	configuration.kind = 0;
	if(!found)
	{
		configuration.message = u"No TipEx";
		if(Alert::IDialog* dialog = Alert::getDialog())
			dialog->run(configuration);
		return true;
	}
	String id(u"TipExID: ");
	const String raw(found->getTipExID(), kCP_UTF8, -1, true);
	id.append(raw);
	configuration.message = id.text16();
	configuration.firstButton = okText().text();
	configuration.secondButton = u"Copy";
	Alert::IDialog* dialog = Alert::getDialog();
	// The second button copies.
	if(dialog && dialog->run(configuration).answer == 2)
		if(IDataPackage* package = Clipboard::newDataPackage())
		{
			package->setString(raw);
			Clipboard::putDataPackage(package);
		}
	return true;
}

void UTipEx::installSpy()
{
	using namespace UTipExDetail;
	if(gSpy)
		return;
	gSpy = new TipExSpy;
	UEventHandler::registerHandler(gSpy);
	std::atexit([] {
		if(!gSpy)
			return;
		UEventHandler::unregisterHandler(gSpy);
		delete gSpy;
		gSpy = nullptr;
	});
}

std::string UTipEx::percentEncodedPath(const std::string& path)
{
	static const char8 hex[] = "0123456789ABCDEF";
	std::string out;
	for(unsigned char c : path)
	{
		const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
		                   c == '.' || c == '_' || c == '~' || c == '/';
		if(plain)
			out += char8(c);
		else
		{
			out += '%';
			out += hex[c >> 4];
			out += hex[c & 15];
		}
	}
	return out;
}

} // namespace Quillmark
