#pragma once
// A bound value whose state lives in a plug-in's parameter: the skin's controls read and edit
// it like any value, and every read and edit goes to the parameter (through its richer value
// face when it has one). The parameter tells the value of its changes as a listener or through
// the update handler.

#include "base/String.h"
#include "base/values/Value.h"

#include <string>

namespace Quillmark {

class UPluginValue : public Binding::Value, public IPlugController
{
public:
	SW_OBJECT_CLASS_NAMED("UPluginValue", Binding::Value)

	// The longest text taken from a parameter's value face, in UTF-16 units.
	static constexpr int32 kMaxTextLength = 65536;
	// The buffer handed to a plain parameter for its text.
	static constexpr int32 kParameterTextUnits = 512;

	// Retains the parameter.
	UPluginValue(FUnknown* parameter, const char8* name);
	UPluginValue(const UPluginValue& other);
	~UPluginValue() override;

	tresult queryInterface(const FUID& iid, void** obj) override;
	uint32 addRef() override { return Binding::Value::addRef(); }
	uint32 release() override { return Binding::Value::release(); }
	CmObject* clone() const override { return new UPluginValue(*this); }

	const std::string& getName() const { return name; }
	FUnknown* getParameter() const { return parameter; }

	// ---- the parameter's changes ----
	using Binding::Value::update;
	void update(FUnknown* changedUnknown, int32 message) override;

	// ---- Binding::Value ----
	void setValue(int32 value) override;
	void performEdit(int32 value) override;
	int32 getValue() override;
	int32 getMin() override;
	int32 getMax() override;
	void setMin(int32 minimum) override;
	void setMax(int32 maximum) override;
	float getNormalized() override;
	void setNormalized(float normalized) override;
	void beginEdit() override;
	void endEdit(bool confirmed) override;
	bool isEditing() override;
	void toString(String& text) override;
	void setNotify(bool on) override;
	void setIntValue(int32 value, bool commit) override;
	void setFloatValue(float value, bool commit) override;
	void setNormalizedValue(float normalized, bool commit) override;

	// ---- IPlugController ----
	tresult getParameter(const char8* parameterName, FUnknown** object) override;
	// Reports a change to the value's dependents.
	tresult valueChanged(IValue2* value, int32 tag) override;

private:
	std::string name;
	FUnknown* parameter = nullptr;
	// Kept without a reference: it lives as long as the parameter.
	IValue* valueFace = nullptr;
	bool listening = false;

	void connect();
	void disconnect();
	IParameter* parameterFace();
	IDependent* asDependent() { return static_cast<IDependent*>(static_cast<FObject*>(this)); }
	IPlugController* asPlugController() { return static_cast<IPlugController*>(this); }
};

} // namespace Quillmark
