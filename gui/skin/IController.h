#pragma once
// The controller a skin template is built for: it publishes values and objects by name,
// answers named questions and may create, veto or replace the views of skin nodes.

#include "base/CmObject.h"
#include "base/FAttributeValue.h"
#include "base/FUnknown.h"

namespace Quillmark {

class FMessage;
class IValue2;
class FViewNode;
class UIDescription;
class UView;

namespace Binding {
class Value;
}

class IController : public FUnknown
{
public:
	SW_INTERFACE_IID(0xA2B7E861, 0x7E4A01C0, 0x8E057482, 0xCD710193)

	virtual int32 notify(FMessage* message) = 0;
	// The value published under a name, or null.
	virtual Binding::Value* getValue(const char8* name) = 0;
	// A named yes/no question (skin conditions, dialog options).
	virtual bool getFlag(const char8* name) { return false; }
	// The object published under a name (sub-controllers, models), or null.
	virtual FUnknown* getObject(const char8* name) = 0;
	virtual bool setObject(FUnknown* object, const char8* name, bool owned) = 0;
	// False suppresses the view of the node.
	virtual bool shouldCreateView(FViewNode* node) { return true; }
	virtual UView* createView(FViewNode* node, UIDescription* description) { return nullptr; }
	virtual UView* verifyView(UView* view, FViewNode* node) { return view; }
	virtual void viewCreated(UView* view, FViewNode* node) {}

protected:
	virtual ~IController() = default;
};

// The face a host asks a controller for: the values it publishes, as their IValue2.
class IHostController : public FUnknown
{
public:
	SW_INTERFACE_IID(0x019B8CB0, 0x9F4508B8, 0xC8F31689, 0xB158E344)

	// The named value's IValue2 with one added reference, or null.
	virtual IValue2* getValueInterface(const char8* name) = 0;

protected:
	virtual ~IHostController() = default;
};

// The base of controllers: objects published by name in an attribute list, owned (the list
// holds a reference) or not. Copies share the owned objects, each copy holding its own
// reference.
class FController : public CmObject, public IController, public IHostController
{
public:
	SW_OBJECT_CLASS(FController, CmObject)

	FController() = default;
	FController(const FController& other);
	FController& operator=(const FController&) = delete;
	~FController() override;

	tresult queryInterface(const FUID& iid, void** obj) override;
	uint32 addRef() override { return CmObject::addRef(); }
	uint32 release() override { return CmObject::release(); }
	CmObject* clone() const override { return new FController(*this); }

	int32 notify(FMessage* message) override { return CmObject::notify(message); }
	Binding::Value* getValue(const char8* name) override { return nullptr; }
	// Only interface and object entries; null for texts and numbers.
	FUnknown* getObject(const char8* name) override;
	// A null object removes the entry; owned entries hold a reference. Always true.
	bool setObject(FUnknown* object, const char8* name, bool owned) override;
	IValue2* getValueInterface(const char8* name) override;

	// The published entries, for derived controllers that keep other attributes beside them.
	FSortedAttributeList& getAttributes() { return attributes; }

private:
	FSortedAttributeList attributes;
};

// A controller that forwards to another one, its delegate (held with a reference, may be null).
// Reference counting comes from the class that completes it.
class UDelegatingController : public IController
{
public:
	explicit UDelegatingController(IController* delegate = nullptr);
	UDelegatingController(const UDelegatingController&) = delete;
	UDelegatingController& operator=(const UDelegatingController&) = delete;
	~UDelegatingController() override;

	// Takes the new reference before it gives up the old one, so that the same delegate stays.
	void setController(IController* delegate);
	IController* getController() const { return delegate; }

	// FUnknown and IController: itself; other faces come from the delegate.
	tresult queryInterface(const FUID& iid, void** obj) override;
	int32 notify(FMessage* message) override;
	Binding::Value* getValue(const char8* name) override;
	bool getFlag(const char8* name) override;
	FUnknown* getObject(const char8* name) override;
	// Not passed on.
	bool setObject(FUnknown* object, const char8* name, bool owned) override { return false; }
	// Not passed on.
	bool shouldCreateView(FViewNode* node) override { return true; }
	UView* createView(FViewNode* node, UIDescription* description) override;
	UView* verifyView(UView* view, FViewNode* node) override;
	void viewCreated(UView* view, FViewNode* node) override;

private:
	IController* delegate = nullptr;
};

} // namespace Quillmark
