#pragma once
// The built-in rules of aux-value proxies, registered under "toggle/lock", "active/bypass/reset"
// and "reset". Each lookup by name makes a new rule.

#include "core/WeakAddressRef.h"
#include "gui/appui/values/IAuxValueRule.h"

#include <atomic>

namespace Quillmark::AppUI::Values {

// Main value the toggle, first aux value the lock: 0 off, 1 toggled on, 2 locked (the lock
// wins over the toggle).
class ToggleLockRule : public Core::ReferenceImpl<IAuxValueRule, std::atomic<int>>
{
public:
	void update(IAuxValueProxyAccessor& accessor) override;
	// Writes the lock, then the toggle; with `edit` both are committed, also for a value
	// outside 0..2, which writes neither.
	void setValue(IAuxValueProxyAccessor& accessor, int32 value, bool edit) override;
	// The toggle's reset; the lock is kept.
	bool resetToDefaultValue(IAuxValueProxyAccessor& accessor) override;
	int32 getValue() const override { return state; }
	int32 getMin() const override { return 0; }
	int32 getMax() const override { return 2; }

private:
	int32 state = 0;
};

// Main value the bypass switch, aux values "active" and "reset": 0 not active, 1 active with
// the switch off, 2 active with it on. A set value toggles the switch whatever it asks for.
class ActiveBypassResetValueRule : public Core::ReferenceImpl<IAuxValueRule, std::atomic<int>>,
                                   public Core::WeakGuard
{
public:
	void update(IAuxValueProxyAccessor& accessor) override;
	void setValue(IAuxValueProxyAccessor& accessor, int32 value, bool edit) override;
	// Pulses "reset" later while "active" is on; true in every case.
	bool resetToDefaultValue(IAuxValueProxyAccessor& accessor) override;
	int32 getValue() const override { return state; }
	int32 getMin() const override { return 0; }
	int32 getMax() const override { return 2; }

private:
	int32 state = 0;
};

// Only resets: a pulse of the first aux value later. Its value and range are all -1.
class ResetValueRule : public Core::ReferenceImpl<IAuxValueRule, std::atomic<int>>, public Core::WeakGuard
{
public:
	void update(IAuxValueProxyAccessor&) override {}
	void setValue(IAuxValueProxyAccessor&, int32, bool) override {}
	bool resetToDefaultValue(IAuxValueProxyAccessor& accessor) override;
	int32 getValue() const override { return -1; }
	int32 getMin() const override { return -1; }
	int32 getMax() const override { return -1; }
};

// Appends the three rules to the factory registry, in the order above.
void registerAuxValueFactories();

} // namespace Quillmark::AppUI::Values
