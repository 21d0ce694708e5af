#include "gui/controls/UControl.h"

#include "gui/values/IntValue.h"
#include "gui/window/UWindow.h"

namespace Quillmark {

SW_DEFINE_CLASS(UControl, UView)

UControl::UControl() : value(owned<Binding::Value>(new Binding::IntValue(0, 100)))
{
}

UControl::UControl(const Rect& rect, const char16* title, Binding::Value* boundValue, int32 initialTag)
: UView(rect, title), tag(initialTag)
{
	bind(boundValue);
	setEnabled(value->isEnabled());
}

UControl::UControl(const UControl& other) : UView(other), UI::FocusableAdapter(other), tag(other.tag)
{
	bind(other.value.get());
}

UControl::~UControl()
{
	if(value)
		value->removeDependent(static_cast<CmObject*>(this));
}

void UControl::bind(Binding::Value* newValue)
{
	if(newValue)
		value = newValue;
	else
		value = owned<Binding::Value>(new Binding::IntValue(0, 100));
	value->addDependent(static_cast<CmObject*>(this));
}

void UControl::setValue(Binding::Value* newValue)
{
	if(newValue && newValue == value.get())
		return;
	value->removeDependent(static_cast<CmObject*>(this));
	bind(newValue);
	if(UWindow* window = getWindow(); window && window->isWindowLive())
		value->changed(1);
}

void UControl::followEnabledFlag()
{
	const bool enabled = value->isEnabled();
	setEnabled(enabled);
	if(!enabled)
		if(UWindow* window = getWindow(); window && window->getFocusView() == this)
			window->setFocusView(nullptr);
}

void UControl::updateFromValue()
{
	followEnabledFlag();
}

void UControl::update(CmObject* changed, int32 message)
{
	if(!changed || changed != static_cast<CmObject*>(value.get()))
		return;
	if(message == 2)
	{
		Binding::Value* dying = value.detach();
		dying->removeDependent(static_cast<CmObject*>(this));
		// A value at its last reference is being destroyed already: only drop the pointer.
		if(dying->getRefCount() >= 2)
			dying->release();
		value = owned<Binding::Value>(new Binding::IntValue(0, int32(kPlaceholderMaximum)));
		value->addDependent(static_cast<CmObject*>(this));
		return;
	}
	if(message == 1)
	{
		followEnabledFlag();
		invalidRect(getClientBounds());
	}
}

void UControl::setDefaultControl(bool)
{
	invalid();
}

} // namespace Quillmark
