#include "gui/commands/keycommandsdialog/KeyCommandWindowZoneCreator.h"

#include "base/values/Value.h"
#include "gui/app/UDesktop.h"
#include "gui/skin/IController.h"

namespace Quillmark {

KeyCommandWindowZoneCreator::KeyCommandWindowZoneCreator(IController* owner, const Core::WeakGuard& ownerGuard)
: guard(Core::ReferencePtr<Core::WeakAddressRef>::adopt(Core::WeakAddressRef::add(ownerGuard.address())))
{
	setController(owner);
}

UView* KeyCommandWindowZoneCreator::createView(const char8* zoneId)
{
	return ownerAlive() ? UViewCreator::createView(zoneId) : nullptr;
}

void KeyCommandWindowZoneCreator::onViewInserted(const char8* zoneId, UView* view)
{
	UViewCreator::onViewInserted(zoneId, view);
	setShowMacros(1);
}

void KeyCommandWindowZoneCreator::onViewWillBeRemoved(const char8* zoneId)
{
	UViewCreator::onViewWillBeRemoved(zoneId);
	setShowMacros(0);
}

WindowZones::IWidgetProps* KeyCommandWindowZoneCreator::describeZones(const char8* windowId)
{
	WindowZones::IContext* zones = WindowZones::getContext();
	WindowZones::IWidgetProps* props = zones ? zones->registerWindow(windowId) : nullptr;
	if(!props)
		return nullptr;
	return &props->link("keycommands:main", "area:top")
	            .link("keycommand:alternatekeysets", "area:middle")
	            .link("keycommand:macros", "area:bottom");
}

void KeyCommandWindowZoneCreator::setShowMacros(int32 value)
{
	if(!ownerAlive() || !controller)
		return;
	if(Binding::Value* showMacros = controller->getValue("showMacros"))
		showMacros->setValue(value);
}

UWindow* KeyCommandWindowZoneCreator::findWindow(IController* controller)
{
	UDesktop* desktop = UDesktop::getInstance();
	return desktop && controller ? desktop->findWindowByController(controller) : nullptr;
}

} // namespace Quillmark
