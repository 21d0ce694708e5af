#pragma once
// Where a value stands in its range, for tips, symbols and state colours that pick one of
// several entries by index; the index means something only while count is above 0.

#include "base/Types.h"

namespace Quillmark::Binding {
class Value;
}

namespace Quillmark::AppUI::Values {

struct ValueText
{
	ValueText() = default;
	// Null leaves every field 0.
	explicit ValueText(Binding::Value* value);

	int32 value = 0;
	int32 min = 0;
	int32 max = 0;
	int32 index = 0;
	int32 count = 0;
};

} // namespace Quillmark::AppUI::Values
