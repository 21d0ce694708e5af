#pragma once
// A control's value that combines a main value (the proxy's target) with named aux values under
// an optional rule and format. Without rule and format it reads, writes and formats as a plain
// proxy of its main value, yet still redraws when an aux value changes.

#include "base/FUnknown.h"
#include "gui/appui/values/IAuxValueFormat.h"
#include "gui/appui/values/IAuxValueRule.h"
#include "gui/values/ValueProxy.h"

#include <string>
#include <string_view>
#include <vector>

namespace Quillmark {

class IController;

namespace AppUI {

class IProperties;

namespace Values {

// A name (may be empty) and a value (may be null).
struct AuxValueSpec
{
	AuxValueSpec() = default;
	// A null name is empty.
	AuxValueSpec(Binding::Value* value, const char8* name = nullptr) : name(name ? name : ""), value(value) {}
	AuxValueSpec(Binding::Value* value, std::string_view name) : name(name), value(value) {}
	template <class T>
	AuxValueSpec(const IPtr<T>& value, const char8* name = nullptr) : AuxValueSpec(value.get(), name)
	{
	}
	template <class T>
	AuxValueSpec(const IPtr<T>& value, std::string_view name) : AuxValueSpec(value.get(), name)
	{
	}

	std::string name;
	IPtr<Binding::Value> value;
};

// Every answer that is a value carries one reference for the caller.
class IAuxValueProxyAccessor : public FUnknown
{
public:
	SW_INTERFACE_IID(0x5C0E8A3B, 0x61F24D97, 0xA3D81B6C, 0x2E94F075)

	// The value at the end of the chain of proxies.
	virtual IPtr<Binding::Value> getMainValue() = 0;
	// The proxy of the first entry of exactly that name.
	virtual IPtr<Binding::Value> findAuxValue(const char8* name) = 0;
	virtual IPtr<Binding::Value> findAuxValueByTag(int32 tag) = 0;
	// Null for a negative index or one at or beyond the count.
	virtual IPtr<Binding::Value> getAuxValue(int32 index) = 0;
	virtual void addAuxValue(const AuxValueSpec& spec) = 0;
	// True for an entry's proxy object itself.
	virtual bool isAuxValue(const Binding::Value* value) const = 0;
	virtual void collectAuxValues(std::vector<AuxValueSpec>& out) const = 0;
	// A null rule keeps the current one; the rule updates and the proxy refreshes in any case.
	virtual void setRule(IAuxValueRule* rule) = 0;
	virtual Core::ReferencePtr<IAuxValueRule> getRule() const = 0;
	virtual void setFormat(IAuxValueFormat* format) = 0;
	virtual Core::ReferencePtr<IAuxValueFormat> getFormat() const = 0;
	// As if the proxy had heard change message 1 from itself.
	virtual void refresh() = 0;

protected:
	~IAuxValueProxyAccessor() = default;
};

class AuxValueProxy : public Binding::ValueProxy, public IAuxValueProxyAccessor
{
public:
	SW_OBJECT_CLASS_NAMED("AppUI::Values::AuxValueProxy", Binding::ValueProxy)

	explicit AuxValueProxy(Binding::Value* mainValue);
	~AuxValueProxy() override;

	tresult queryInterface(const FUID& iid, void** obj) override;
	uint32 addRef() override { return ValueProxy::addRef(); }
	uint32 release() override { return ValueProxy::release(); }

	// A change of the main value or of an aux value brings the rule up to date first.
	void update(FUnknown* changed, int32 message) override;

	// With a rule, the rule's; else the main value's.
	void setValue(int32 value) override;
	void performEdit(int32 value) override;
	bool resetToDefaultValue() override;
	int32 getValue() override;
	int32 getMin() override;
	int32 getMax() override;
	// With a format, the format's; else the main value's.
	void toString(String& text) override;
	void fromString(const char16* text) override;

	IPtr<Binding::Value> getMainValue() override;
	IPtr<Binding::Value> findAuxValue(const char8* name) override;
	IPtr<Binding::Value> findAuxValueByTag(int32 tag) override;
	IPtr<Binding::Value> getAuxValue(int32 index) override;
	void addAuxValue(const AuxValueSpec& spec) override;
	bool isAuxValue(const Binding::Value* value) const override;
	void collectAuxValues(std::vector<AuxValueSpec>& out) const override;
	void setRule(IAuxValueRule* newRule) override;
	Core::ReferencePtr<IAuxValueRule> getRule() const override { return rule; }
	void setFormat(IAuxValueFormat* newFormat) override;
	Core::ReferencePtr<IAuxValueFormat> getFormat() const override { return format; }
	void refresh() override;

	int32 countAuxValues() const { return static_cast<int32>(auxValues.size()); }

private:
	struct AuxEntry
	{
		std::string name;
		// Owned; the proxy is its dependent.
		Binding::ValueProxy* proxy = nullptr;
	};

	std::vector<AuxEntry> auxValues;
	Core::ReferencePtr<IAuxValueRule> rule;
	Core::ReferencePtr<IAuxValueFormat> format;
};

// Null when the main specification has no value. The main value is the target as given (a proxy
// stays one); aux specifications without a value add nothing and use up no default name.
IPtr<AuxValueProxy> createAuxValueProxy(const AuxValueSpec& mainValue, const AuxValueSpec& aux1 = {},
                                        const AuxValueSpec& aux2 = {}, const AuxValueSpec& aux3 = {},
                                        const AuxValueSpec& aux4 = {});

// Appends one specification per "aux-value" property of the bag whose value the controller
// publishes by name or by path; the "extra" text, when given, names it. True when the list is
// then not empty.
bool collectAuxValueSpecs(IController* controller, const IProperties* properties, std::vector<AuxValueSpec>& out);

// The accessor's answer when the value answers IAuxValueProxyAccessor, else null.
IPtr<Binding::Value> findAuxValue(FUnknown* value, const char8* name);
IPtr<Binding::Value> findAuxValueByTag(FUnknown* value, int32 tag);
IPtr<Binding::Value> getAuxValue(FUnknown* value, int32 index);
bool isAuxValueProxy(FUnknown* value);
// The accessor of a value, null when it answers none.
IPtr<IAuxValueProxyAccessor> getAuxValueProxyAccessor(FUnknown* value);

inline FUnknown* unknownOf(Binding::Value* value) { return value ? value->asUnknown() : nullptr; }
inline IPtr<Binding::Value> findAuxValue(Binding::Value* value, const char8* name)
{
	return findAuxValue(unknownOf(value), name);
}
inline IPtr<Binding::Value> findAuxValueByTag(Binding::Value* value, int32 tag)
{
	return findAuxValueByTag(unknownOf(value), tag);
}
inline IPtr<Binding::Value> getAuxValue(Binding::Value* value, int32 index) { return getAuxValue(unknownOf(value), index); }
inline bool isAuxValueProxy(Binding::Value* value) { return isAuxValueProxy(unknownOf(value)); }
inline IPtr<IAuxValueProxyAccessor> getAuxValueProxyAccessor(Binding::Value* value)
{
	return getAuxValueProxyAccessor(unknownOf(value));
}

} // namespace Values
} // namespace AppUI
} // namespace Quillmark
