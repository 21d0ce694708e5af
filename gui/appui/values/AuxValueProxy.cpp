/*
 * Joins a main value and a list of aux values into one value for a control. Each aux value sits
 * behind a ValueProxy of its own that has this object as dependent, so its changes arrive in
 * update, where the rule recomputes before anything is announced. Numbers then go through the rule
 * and text through the format, each falling back to ValueProxy when unset. The free functions
 * build such proxies, reach the accessor behind an FUnknown and keep the rule factories by name.
 */
#include "gui/appui/values/AuxValueProxy.h"

#include "gui/appui/core/Properties.h"
#include "gui/skin/IController.h"
#include "gui/skin/UIWizard.h"

#include <cstring>

namespace Quillmark::AppUI::Values {

AuxValueProxy::AuxValueProxy(Binding::Value* mainValue) : ValueProxy(mainValue) {}

AuxValueProxy::~AuxValueProxy()
{
	// Listening ends before anything is released, so nothing that happens during the teardown can
	// call update on a half-destroyed object.
	for(AuxEntry& entry : auxValues)
		entry.proxy->removeDependent(this);
	rule.reset();
	// The format's cache holds the entries' proxies.
	format.reset();
	// Gives back the reference that each entry has held since its proxy was created in
	// addAuxValue.
	for(AuxEntry& entry : auxValues)
		entry.proxy->release();
	auxValues.clear();
}

tresult AuxValueProxy::queryInterface(const FUID& iid, void** obj)
{
	SW_QUERY_INTERFACE(iid, obj, IAuxValueProxyAccessor)
	return ValueProxy::queryInterface(iid, obj);
}

void AuxValueProxy::update(FUnknown* changed, int32 message)
{
	if(message == kChanged)
	{
		// The rule goes first, so that dependents which read getValue during the announcement get
		// the new state.
		if(rule)
			rule->update(*this);
		// Walks by index and reads the size again each time, because announceNow runs foreign code
		// that may add an aux value and so reallocate the vector.
		for(size_t i = 0; i < auxValues.size(); i++)
			if(changed && changed == auxValues[i].proxy->asUnknown())
				announceNow(kChanged);
	}
	ValueProxy::update(changed, message);
}

void AuxValueProxy::setValue(int32 value)
{
	// The last argument tells the rule whether this is a plain set (false) or an edit (true, from
	// performEdit).
	if(rule)
		rule->setValue(*this, value, false);
	else
		ValueProxy::setValue(value);
}

void AuxValueProxy::performEdit(int32 value)
{
	if(rule)
		rule->setValue(*this, value, true);
	else
		ValueProxy::performEdit(value);
}

bool AuxValueProxy::resetToDefaultValue()
{
	return rule ? rule->resetToDefaultValue(*this) : ValueProxy::resetToDefaultValue();
}

int32 AuxValueProxy::getValue() { return rule ? rule->getValue() : ValueProxy::getValue(); }

int32 AuxValueProxy::getMin() { return rule ? rule->getMin() : ValueProxy::getMin(); }

int32 AuxValueProxy::getMax() { return rule ? rule->getMax() : ValueProxy::getMax(); }

void AuxValueProxy::toString(String& text)
{
	if(format)
		format->toString(*this, text);
	else
		ValueProxy::toString(text);
}

void AuxValueProxy::fromString(const char16* text)
{
	if(!format)
	{
		ValueProxy::fromString(text);
		return;
	}
	// The format gets a string of its own, with null turned into empty text; without a format the
	// pointer is passed on as it came.
	String copy(text ? text : u"");
	format->fromString(*this, copy);
}

IPtr<Binding::Value> AuxValueProxy::getMainValue() { return IPtr<Binding::Value>(getFinalTarget()); }

IPtr<Binding::Value> AuxValueProxy::findAuxValue(const char8* name)
{
	if(!name)
		return {};
	for(const AuxEntry& entry : auxValues)
		if(entry.name == name)
			return IPtr<Binding::Value>(entry.proxy);
	return {};
}

IPtr<Binding::Value> AuxValueProxy::findAuxValueByTag(int32 tag)
{
	for(const AuxEntry& entry : auxValues)
		if(entry.proxy->getTag() == tag)
			return IPtr<Binding::Value>(entry.proxy);
	return {};
}

IPtr<Binding::Value> AuxValueProxy::getAuxValue(int32 index)
{
	if(index < 0 || index >= countAuxValues())
		return {};
	return IPtr<Binding::Value>(auxValues[size_t(index)].proxy);
}

void AuxValueProxy::addAuxValue(const AuxValueSpec& spec)
{
	if(!spec.value)
		return;
	// The default name is the entry's index: an unnamed value added after "lock" is called "1".
	// Duplicate names are accepted, and findAuxValue then returns the earliest.
	std::string name = spec.name.empty() ? std::to_string(auxValues.size()) : spec.name;
	Binding::Value* value = spec.value.get();
	// A proxy is replaced by the value at the end of its chain, so the entry does not depend on
	// the proxy it was given.
	if(value->isTypeOf(Binding::ValueProxy::kClassName, true))
		value = static_cast<Binding::ValueProxy*>(value)->getFinalTarget();
	auto* proxy = new Binding::ValueProxy(value);
	proxy->addDependent(this);
	auxValues.push_back({std::move(name), proxy});
}

bool AuxValueProxy::isAuxValue(const Binding::Value* value) const
{
	for(const AuxEntry& entry : auxValues)
		if(value && entry.proxy == value)
			return true;
	return false;
}

void AuxValueProxy::collectAuxValues(std::vector<AuxValueSpec>& out) const
{
	for(const AuxEntry& entry : auxValues)
		out.emplace_back(entry.proxy, std::string_view(entry.name));
}

void AuxValueProxy::setRule(IAuxValueRule* newRule)
{
	if(newRule && newRule != rule.get())
		rule = Core::ReferencePtr<IAuxValueRule>(newRule);
	// refresh calls the rule's update once more by way of update, so a rule must bear being
	// updated twice in a row.
	if(rule)
		rule->update(*this);
	refresh();
}

// Unlike in setRule, null is taken as given: it removes the format, and text comes from the main
// value again.
void AuxValueProxy::setFormat(IAuxValueFormat* newFormat)
{
	if(newFormat != format.get())
		format = Core::ReferencePtr<IAuxValueFormat>(newFormat);
	refresh();
}

void AuxValueProxy::refresh() { update(asUnknown(), kChanged); }

IPtr<AuxValueProxy> createAuxValueProxy(const AuxValueSpec& mainValue, const AuxValueSpec& aux1,
                                        const AuxValueSpec& aux2, const AuxValueSpec& aux3, const AuxValueSpec& aux4)
{
	if(!mainValue.value)
		return {};
	IPtr<AuxValueProxy> proxy = owned(new AuxValueProxy(mainValue.value.get()));
	// The order of the arguments becomes the index order. A specification without a value leaves
	// no gap: if aux1 is empty, aux2 gets index 0, the one some rules ask for.
	for(const AuxValueSpec* spec : {&aux1, &aux2, &aux3, &aux4})
		proxy->addAuxValue(*spec);
	return proxy;
}

bool collectAuxValueSpecs(IController* controller, const IProperties* properties, std::vector<AuxValueSpec>& out)
{
	if(controller && properties)
	{
		const uint64 auxValueHash = hashPropertyName("aux-value");
		for(const PropertyEntry& entry : properties->getExtendedValues())
		{
			if(entry.nameHash != auxValueHash)
				continue;
			// The wizard's answer is scratch text that the look-ups below may overwrite.
			UIWizard* wizard = UIWizard::getCurrentWizard();
			std::string name = wizard ? std::string(wizard->substituteVariables(entry.value.c_str(), false)) : entry.value;
			Binding::Value* value = controller->getValue(name.c_str());
			// A value published under the plain name wins; the path search is only the fallback,
			// and an entry found by neither is skipped.
			if(!value)
				value = UIWizard::findValueByPath(controller, name.c_str());
			if(!value)
				continue;
			out.emplace_back(value, std::string_view(entry.extra.empty() ? name : entry.extra));
		}
	}
	return !out.empty();
}

IPtr<IAuxValueProxyAccessor> getAuxValueProxyAccessor(FUnknown* value)
{
	void* found = nullptr;
	if(!value || value->queryInterface(IAuxValueProxyAccessor::iid, &found) != ResultOk || !found)
		return {};
	// Takes over the reference from queryInterface, so the helpers below hold the accessor just
	// for the length of their call.
	return owned(static_cast<IAuxValueProxyAccessor*>(found));
}

IPtr<Binding::Value> findAuxValue(FUnknown* value, const char8* name)
{
	IPtr<IAuxValueProxyAccessor> accessor = getAuxValueProxyAccessor(value);
	return accessor ? accessor->findAuxValue(name) : IPtr<Binding::Value>();
}

IPtr<Binding::Value> findAuxValueByTag(FUnknown* value, int32 tag)
{
	IPtr<IAuxValueProxyAccessor> accessor = getAuxValueProxyAccessor(value);
	return accessor ? accessor->findAuxValueByTag(tag) : IPtr<Binding::Value>();
}

IPtr<Binding::Value> getAuxValue(FUnknown* value, int32 index)
{
	IPtr<IAuxValueProxyAccessor> accessor = getAuxValueProxyAccessor(value);
	return accessor ? accessor->getAuxValue(index) : IPtr<Binding::Value>();
}

bool isAuxValueProxy(FUnknown* value) { return bool(getAuxValueProxyAccessor(value)); }

std::vector<AuxValueRuleFactoryEntry>& getAuxValueRuleFactories()
{
	// Built on first use, so registering works even from another source file's static
	// initialisation.
	static std::vector<AuxValueRuleFactoryEntry> factories;
	return factories;
}

// Does not replace an existing entry: createAuxValueRule stops at the first match, so the earliest
// registration of a name counts.
void addAuxValueRuleFactory(const std::string& name, AuxValueRuleFactory factory)
{
	getAuxValueRuleFactories().push_back({name, std::move(factory)});
}

Core::ReferencePtr<IAuxValueRule> createAuxValueRule(const std::string& name)
{
	for(const AuxValueRuleFactoryEntry& entry : getAuxValueRuleFactories())
		if(entry.name == name)
		{
			// Copied out: a factory may register others while it runs.
			AuxValueRuleFactory factory = entry.factory;
			// An empty factory gives the same null answer as an unknown name.
			return factory ? factory() : Core::ReferencePtr<IAuxValueRule>();
		}
	return {};
}

} // namespace Quillmark::AppUI::Values
