#pragma once
// The texts of every integer of a value's range, for choosers that list them: how many there
// are (in 64 bits, so that a range over all of int32 is counted, not walked), whether a menu or
// list may show them, and the texts themselves with the value left as it was and its
// notifications silenced meanwhile.

#include "base/String.h"
#include "base/values/Value.h"

#include <vector>

namespace Quillmark::ValueRangeTexts {

// Switches a value's change notifications off for a scope, and on again (as they were)
// however the scope ends.
class QuietTexts
{
public:
	explicit QuietTexts(Binding::Value* value);
	~QuietTexts();
	QuietTexts(const QuietTexts&) = delete;
	QuietTexts& operator=(const QuietTexts&) = delete;

private:
	IPtr<Binding::Value> value;
	bool wasSilent;
};

// The number of integers of the value's range (0 for an empty range).
int64 rangeCount(Binding::Value& value);
// At most UMenuValue::kMaxMenuRange integers.
bool rangeFitsAMenu(Binding::Value& value);
// The value's text for every integer of its range; callers check rangeFitsAMenu first.
std::vector<String> rangeTexts(Binding::Value& value);

} // namespace Quillmark::ValueRangeTexts
