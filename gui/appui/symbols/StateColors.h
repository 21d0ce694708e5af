#pragma once
// The colours of a part of a control that follow a state: a list of colours, one per step of
// the state value, and a guard on that value. The state value is the control's own value, or a
// value of the controller that a node property names; a change of that other value is passed
// on as a change of the control's own value, so that the control updates and redraws.

#include "base/Types.h"
#include "gui/appui/values/GuardValue.h"

#include <string_view>
#include <vector>

namespace Quillmark {

namespace Binding {
class Value;
}

namespace AppUI {

class IProduct;

class StateColors
{
public:
	enum Mode : int32
	{
		kIgnoreOwnValue = 0,
		kWatchOwnValue = 1,
	};

	// Parses the list and connects the guard: to the product's value in mode 1, then to the
	// controller's value named by the product's property of the key, when there is one.
	void setup(IProduct& product, std::string_view text, uint64 selectorKey, Mode mode);
	// Appends: "none" and unknown names give 0 entries, "none" alone one such entry.
	void parse(std::string_view text);

	// The colour for the value's step (or its own colour for a fully opaque colour value),
	// pulled into 25 to 65 % perceived luminance; 0 for none.
	uint32 getColorForValue(Binding::Value* value) const;
	uint32 getStateColor() const { return getColorForValue(getStateValue()); }
	// The entry as listed; 0 outside the list.
	uint32 getColorAt(int32 index) const;
	int32 getCount() const { return static_cast<int32>(colors.size()); }
	bool hasColors() const { return !colors.empty(); }
	// Null when none, or once it reported its destruction.
	Binding::Value* getStateValue() const;

private:
	std::vector<uint32> colors; // ARGB
	// Watches a value it does not own: the value's destruction message drops it, and the guard
	// dies with its owner, so the callback never outlives the control it reaches.
	Values::GuardValue guard;
};

} // namespace AppUI
} // namespace Quillmark
