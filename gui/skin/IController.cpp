#include "gui/skin/IController.h"

#include "base/IValue.h"
#include "base/values/Value.h"
#include "core/WeakAddressRef.h"

namespace Quillmark {

// ---- FController ----

FController::FController(const FController& other) : CmObject(other), attributes(other.attributes)
{
}

// Weak references to a controller (core/WeakAddressRef.h) read null once it is gone.
FController::~FController()
{
	Core::WeakAddressRef::remove(this);
}

tresult FController::queryInterface(const FUID& iid, void** obj)
{
	SW_QUERY_INTERFACE(iid, obj, IController)
	SW_QUERY_INTERFACE(iid, obj, IHostController)
	return CmObject::queryInterface(iid, obj);
}

FUnknown* FController::getObject(const char8* name)
{
	FStringIDAttribute* attribute = attributes.find(name ? name : "");
	if(!attribute)
		return nullptr;
	if(FUnknown* unknown = attribute->getUnknown())
		return unknown;
	if(CmObject* object = attribute->getObject())
		return static_cast<FUnknown*>(static_cast<IDependent*>(object));
	return nullptr;
}

bool FController::setObject(FUnknown* object, const char8* name, bool owned)
{
	// Ownership 2 shares the object: the entry takes a reference and gives it back on removal.
	attributes.setUnknown(name ? name : "", object, owned ? 2 : 0);
	return true;
}

IValue2* FController::getValueInterface(const char8* name)
{
	return Binding::toValueInterface(getValue(name));
}

// ---- UDelegatingController ----

UDelegatingController::UDelegatingController(IController* controller) : delegate(controller)
{
	if(delegate)
		delegate->addRef();
}

UDelegatingController::~UDelegatingController()
{
	if(delegate)
		delegate->release();
}

void UDelegatingController::setController(IController* controller)
{
	if(controller)
		controller->addRef();
	if(delegate)
		delegate->release();
	delegate = controller;
}

tresult UDelegatingController::queryInterface(const FUID& iid, void** obj)
{
	if(!obj)
		return ResultInvalidArgument;
	if(iid == FUnknown::iid || iid == IController::iid)
	{
		addRef();
		*obj = static_cast<IController*>(this);
		return ResultOk;
	}
	if(delegate)
		return delegate->queryInterface(iid, obj);
	*obj = nullptr;
	return ResultNoInterface;
}

int32 UDelegatingController::notify(FMessage* message)
{
	return delegate ? delegate->notify(message) : 0;
}

Binding::Value* UDelegatingController::getValue(const char8* name)
{
	return delegate ? delegate->getValue(name) : nullptr;
}

bool UDelegatingController::getFlag(const char8* name)
{
	return delegate ? delegate->getFlag(name) : false;
}

FUnknown* UDelegatingController::getObject(const char8* name)
{
	return delegate ? delegate->getObject(name) : nullptr;
}

UView* UDelegatingController::createView(FViewNode* node, UIDescription* description)
{
	return delegate ? delegate->createView(node, description) : nullptr;
}

UView* UDelegatingController::verifyView(UView* view, FViewNode* node)
{
	return delegate ? delegate->verifyView(view, node) : view;
}

void UDelegatingController::viewCreated(UView* view, FViewNode* node)
{
	if(delegate)
		delegate->viewCreated(view, node);
}

} // namespace Quillmark
