#pragma once
// What an aux-value proxy's rule decides: the control's value, minimum and maximum, how a set
// value reaches the main and aux values, and how they reset. Rules are made by name.

#include "base/Types.h"
#include "core/IReference.h"

#include <functional>
#include <string>
#include <vector>

namespace Quillmark::AppUI::Values {

class IAuxValueProxyAccessor;

class IAuxValueRule : public Core::IReference
{
public:
	// Recomputes the rule's own state from the values it reads through the accessor.
	virtual void update(IAuxValueProxyAccessor& accessor) = 0;
	// `edit` is true for a user edit that must be committed.
	virtual void setValue(IAuxValueProxyAccessor& accessor, int32 value, bool edit) = 0;
	virtual bool resetToDefaultValue(IAuxValueProxyAccessor& accessor) = 0;
	virtual int32 getValue() const = 0;
	virtual int32 getMin() const = 0;
	virtual int32 getMax() const = 0;
};

// A new rule (the caller's reference) or null.
using AuxValueRuleFactory = std::function<Core::ReferencePtr<IAuxValueRule>()>;

struct AuxValueRuleFactoryEntry
{
	std::string name;
	AuxValueRuleFactory factory;
};

// Process-wide, made on first use; entries are only appended and names never checked.
std::vector<AuxValueRuleFactoryEntry>& getAuxValueRuleFactories();
void addAuxValueRuleFactory(const std::string& name, AuxValueRuleFactory factory);
// The first factory of the name asked; null when none matches or it made nothing.
Core::ReferencePtr<IAuxValueRule> createAuxValueRule(const std::string& name);

} // namespace Quillmark::AppUI::Values
