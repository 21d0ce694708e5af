#pragma once
// The controller a skin template is built for: it publishes values and objects by name,
// answers named questions and may create, veto or replace the views of skin nodes.

#include "base/CmObject.h"
#include "base/FUnknown.h"

#include <map>
#include <string>

namespace Quillmark {

class FMessage;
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

// The base of controllers: objects published by name, owned or not.
class FController : public CmObject, public IController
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
	FUnknown* getObject(const char8* name) override;
	// A null object removes the entry; owned entries hold a reference.
	bool setObject(FUnknown* object, const char8* name, bool owned) override;

private:
	struct Entry
	{
		FUnknown* object = nullptr;
		bool owned = false;
	};
	std::map<std::string, Entry> objects;
};

} // namespace Quillmark
