#pragma once
// What the targets that write skin texts from their input share: a word from a list, a short
// text of the input that cannot end an attribute's quotes, and an element type named by the
// input (a name the list holds, else the type the name's bytes count to).

#include "fuzz/FuzzInput.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace Quillmark::FuzzSkinText {

template <size_t N>
const char* pick(FuzzInput& input, const char* const (&list)[N])
{
	return list[input.byte() % N];
}

// Up to 15 bytes of the input, with the characters the attribute's quotes would end left out.
inline std::string shortText(FuzzInput& input)
{
	std::string text;
	for(uint8_t length = input.byte() & 15; length > 0; length--)
		if(const char c = char(input.byte()); c && c != '\'' && c != '"' && c != '<' && c != '>' && c != '&')
			text += c;
	return text;
}

// A short text of the input when the first byte has its top bit, else a word of the list.
template <size_t N>
std::string value(FuzzInput& input, const char* const (&list)[N])
{
	const uint8_t code = input.byte();
	return code & 0x80 ? shortText(input) : list[code % N];
}

// A name the list holds (up to a line feed), else the type that the name's bytes count to.
inline const std::string& typeOf(FuzzInput& input, const std::vector<std::string>& types)
{
	std::string name;
	uint32_t sum = 0;
	for(char c; name.size() < 40 && (c = char(input.byte())) != '\n' && c != 0; sum += uint8_t(c))
		name += c;
	const auto found = std::find(types.begin(), types.end(), name);
	return found != types.end() ? *found : types[sum % types.size()];
}

} // namespace Quillmark::FuzzSkinText
