#pragma once
// One value turned into a group of radio buttons: each '#'-named control gets an on/off child
// whose position is its button number, and choosing a child sets the value to that number.

#include "gui/values/ValueProxy.h"

#include <vector>

namespace Quillmark::AppUI::Values {

// The message a child proxy going away sends its group.
inline constexpr int32 kRadioChildRemoved = 0x43564458; // 'CVDX'

class RadioValueProxy : public Binding::ValueProxy
{
public:
	SW_OBJECT_CLASS_NAMED("AppUI::Values::RadioValueProxy", Binding::ValueProxy)

	explicit RadioValueProxy(Binding::Value* groupValue) : ValueProxy(groupValue) {}
	// Clears each child's listener before letting it go.
	~RadioValueProxy() override;

	// From the target, and from children that commit an edit or go away.
	void update(FUnknown* changed, int32 message) override;
	void update(CmObject* changed, int32 message) override;

	// A new child, the next button: listened to by this group under the next tag. Borrowed.
	Binding::Value* addChild();
	// Each child on when its button number is the group's value, else off.
	void synchronize();

private:
	// -1 when the value is no child.
	int32 indexOf(const FUnknown* value) const;
	void handleChild(FUnknown* changed, int32 message);

	// Referenced.
	std::vector<Binding::Value*> children;
};

// A control's button of a radio group; its target is the child value.
class RadioChildProxy : public Binding::ValueProxy
{
public:
	SW_OBJECT_CLASS_NAMED("AppUI::Values::RadioChildProxy", Binding::ValueProxy)

	explicit RadioChildProxy(Binding::Value* child) : ValueProxy(child) {}
	// Tells the group, then prunes the groups that lost their value.
	~RadioChildProxy() override;
};

// The next button of the group over the value (found, else made): one reference for the caller,
// null for a null value.
IPtr<RadioChildProxy> createRadioChild(Binding::Value* groupValue);
// The groups alive in the registry, for tests and diagnostics.
int32 countRadioGroups();

} // namespace Quillmark::AppUI::Values
