/*
 * Ties a dependent registration to the pointer it keeps, so that the two change together. Changing
 * the object drops the old registration before adding the new one, and update either runs the
 * callback or lets go of an object that is being destroyed.
 */
#include "gui/appui/values/GuardValue.h"

namespace Quillmark::AppUI::Values {

GuardValue::GuardValue(FObject* object) : observed(object)
{
	if(observed)
	{
		// Registered exactly once.
		observed->removeDependent(this);
		observed->addDependent(this);
	}
}

GuardValue::GuardValue(const GuardValue& other) : FObject(other), observed(other.observed)
{
	if(observed)
		observed->addDependent(this);
}

GuardValue& GuardValue::operator=(const GuardValue& other)
{
	if(this != &other)
		setValue(other.observed);
	return *this;
}

GuardValue::~GuardValue()
{
	if(observed)
		observed->removeDependent(this);
	observed = nullptr;
}

void GuardValue::setValue(FObject* object)
{
	if(observed)
		observed->removeDependent(this);
	// Setting the same object again still ends with one registration.
	observed = object;
	if(observed)
		observed->addDependent(this);
}

void GuardValue::update(FUnknown* changed, int32 message)
{
	if(message == kChanged)
	{
		if(callback)
		{
			// The callee may destroy this guard's owner: run a copy and touch nothing afterwards.
			Callback call = callback;
			call(observed);
		}
	}
	else if(message == kDestroyed && observed && changed == static_cast<IDependent*>(observed))
	{
		observed->removeDependent(this);
		// Once this is null, the destructor no longer touches the dead object.
		observed = nullptr;
	}
}

} // namespace Quillmark::AppUI::Values
