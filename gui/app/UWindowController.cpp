#include "gui/app/UWindowController.h"

#include "base/FMessage.h"
#include "base/values/IntValue.h"
#include "base/values/StringValue.h"
#include "base/values/Value.h"
#include "gui/app/UDesktop.h"
#include "gui/window/UWindow.h"

#include <cstring>

namespace Quillmark {

namespace UWindowControllerDetail {

// The listener identity a value keeps for the controller.
FUnknown* listenerOf(UWindowController* controller)
{
	return static_cast<IDependent*>(static_cast<FObject*>(controller));
}

// The value gives up its listener only when that is still this controller: controls may keep
// the value alive after the controller is gone.
void releaseValue(Binding::Value* value, UWindowController* controller)
{
	if(!value)
		return;
	if(value->getListener() == listenerOf(controller))
		value->setListener(nullptr, value->getTag(), false);
	value->release();
}

} // namespace UWindowControllerDetail

UWindowController::UWindowController() : FController()
{
	makeValues(nullptr);
}

UWindowController::UWindowController(const UWindowController& other) : FController(other), owner(other.owner)
{
	makeValues(&other);
}

UWindowController::~UWindowController()
{
	UWindowControllerDetail::releaseValue(minimizeValue, this);
	UWindowControllerDetail::releaseValue(maximizeValue, this);
	UWindowControllerDetail::releaseValue(closeValue, this);
	UWindowControllerDetail::releaseValue(titleValue, this);
	UWindowControllerDetail::releaseValue(opacityValue, this);
}

void UWindowController::makeValues(const UWindowController* original)
{
	FUnknown* self = UWindowControllerDetail::listenerOf(this);
	minimizeValue = new Binding::Value;
	maximizeValue = new Binding::Value;
	closeValue = new Binding::Value;
	titleValue = new Binding::StringValue;
	opacityValue = new Binding::IntValue(0, 100);
	if(original)
	{
		minimizeValue->setValue(original->minimizeValue->getValue());
		maximizeValue->setValue(original->maximizeValue->getValue());
		closeValue->setValue(original->closeValue->getValue());
		titleValue->setString(original->titleValue->getText().text16());
		opacityValue->setValue(original->opacityValue->getValue());
	}
	minimizeValue->setListener(self, kMinimizeTag, false);
	maximizeValue->setListener(self, kMaximizeTag, false);
	closeValue->setListener(self, kCloseTag, false);
	titleValue->setListener(self, 0, false);
	opacityValue->setListener(self, kOpacityTag, false);
}

Binding::Value* UWindowController::getValue(const char8* name)
{
	if(!name)
		return nullptr;
	if(std::strcmp(name, "window.minimize") == 0)
		return minimizeValue;
	if(std::strcmp(name, "window.maximize") == 0)
		return maximizeValue;
	if(std::strcmp(name, "window.close") == 0)
		return closeValue;
	if(std::strcmp(name, "window.title") == 0)
		return titleValue;
	if(std::strcmp(name, "window.opacity") == 0)
		return opacityValue;
	return nullptr;
}

UWindow* UWindowController::getWindow() const
{
	if(!owner)
		return nullptr;
	UDesktop* desktop = UDesktop::getInstance();
	return desktop ? desktop->findWindowByController(owner) : nullptr;
}

int32 UWindowController::notify(FMessage* message)
{
	if(!message)
		return 0;
	if(message->nameEquals("MsgWindowMaximized") || message->nameEquals("MsgWindowMinimized") ||
	   message->nameEquals("Before Open"))
	{
		if(UWindow* window = castTo<UWindow>(message->getObject("Window")))
		{
			minimizeValue->setValue(window->isMinimized() ? 1 : 0);
			maximizeValue->setValue(window->isMaximized() ? 1 : 0);
		}
		return 0;
	}
	if(message->nameEquals("MsgWindowTitle"))
	{
		UWindow* window = getWindow();
		titleValue->setString(window ? window->getTitle().text16() : u"");
		return 1;
	}
	return 0;
}

void UWindowController::update(CmObject* changed, int32 message)
{
	UWindow* window = changed ? getWindow() : nullptr;
	if(!window)
		return;
	IPtr<UWindow> keep(window);
	if(changed == minimizeValue)
	{
		if(window->hasStyle(UWindow::kStyleMinimize))
			window->minimize(minimizeValue->getValue() != 0);
		else
			minimizeValue->setValue(0);
	}
	else if(changed == maximizeValue)
	{
		if(window->hasStyle(UWindow::kStyleMaximize))
			window->maximize(maximizeValue->getValue() != 0);
		else
			maximizeValue->setValue(0);
	}
	else if(changed == closeValue)
	{
		if(closeValue->getValue() != 0)
			window->closeDeferred();
	}
	else if(changed == opacityValue)
	{
		if(window->hasStyle(UWindow::kStyleTransparent))
			window->setOpacity(opacityValue->getNormalized());
	}
}

} // namespace Quillmark
