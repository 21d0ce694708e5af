// Feeds GDK key events, as a display might deliver them, through the key conversion: key
// values, hardware codes, modifier states and groups come from the input, and so does the
// layout the conversion looks keys up in. Every call must return, read nothing outside its
// tables, and give keys that survive the accelerator conversion's checks.
//
// The input: 12 bytes per event (key value 4, hardware code 2, state 4, group 1, release 1),
// after a first byte that says how many of the following 8-byte layout entries (hardware code
// 2, group 1, level 1, key value 4) there are.

#include "platform/gtk3/Gtk3Keys.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>
#include <tuple>

using namespace Quillmark;
using namespace Quillmark::UI::Platform;
using namespace Quillmark::UI::Platform::Gtk3;

namespace {

class FuzzKeymap final : public KeymapLookup
{
public:
	std::map<std::tuple<uint16, int32, int32>, uint32> keys;

	uint32 keyValueAt(uint16 code, int32 group, int32 level) const override
	{
		auto found = keys.find({code, group, level});
		return found == keys.end() ? 0 : found->second;
	}
	int32 getGroupCount() const override { return 4; }
};

template <class T>
T readValue(const uint8_t*& data, size_t& size)
{
	T value{};
	const size_t taken = size < sizeof(T) ? size : sizeof(T);
	std::memcpy(&value, data, taken);
	data += taken;
	size -= taken;
	return value;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	FuzzKeymap keymap;
	const size_t entries = size ? *data : 0;
	if(size)
	{
		data++;
		size--;
	}
	for(size_t i = 0; i < entries && size >= 8; i++)
	{
		const auto code = readValue<uint16_t>(data, size);
		const auto group = readValue<uint8_t>(data, size);
		const auto level = readValue<uint8_t>(data, size);
		keymap.keys[{code, group % 4, level % 4}] = readValue<uint32_t>(data, size);
	}
	while(size > 0)
	{
		KeyInput input;
		input.keyValue = readValue<uint32_t>(data, size);
		input.hardwareCode = readValue<uint16_t>(data, size);
		input.state = readValue<uint32_t>(data, size);
		input.group = readValue<uint8_t>(data, size) % 4;
		input.release = readValue<uint8_t>(data, size) & 1;
		const KeyCode withLayout = keyCodeFromKey(input, &keymap);
		const KeyCode withoutLayout = keyCodeFromKey(input, nullptr);
		// The layout changes letters and characters, never the modifiers.
		if(withLayout.modifiers != withoutLayout.modifiers)
			std::abort();
		const uint32 equivalent = keyEquivalentFromKeyCode(withLayout.toNumber());
		// An accelerator of a function key names that key again.
		if(equivalent != 0 && withLayout.virtualKey != 0 && withLayout.virtualKey < 128 && withLayout.virtualKey != 7 &&
		   withLayout.virtualKey != 8)
		{
			KeyInput back = input;
			back.keyValue = equivalent;
			back.state = 0;
			if(keyCodeFromKey(back, nullptr).virtualKey != withLayout.virtualKey && withLayout.virtualKey != 52)
				std::abort();
		}
		keyEquivalentFromKeyCode(input.keyValue ^ input.state);
		layoutCharacter(&keymap, input.hardwareCode, input.group);
	}
	return 0;
}
