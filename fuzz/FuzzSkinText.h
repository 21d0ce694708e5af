#pragma once
// What the targets that write skin texts from their input share: a word from a list, a short
// text of the input that cannot end an attribute's quotes, an element type named by the input
// (a name the list holds, else the type the name's bytes count to), and a skin of templates.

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

// The skin of templates "t0", "t1" ...: one and up to `most` of them while the input lasts, each
// of one and up to `mostElements` elements that `element` writes; `attributes` adds to a
// template's opening tag after its name and size.
template <class Attributes, class Element>
std::string templateSkin(FuzzInput& input, int32_t most, int32_t mostElements, Attributes attributes, Element element)
{
	std::string templates;
	const int32_t count = 1 + input.byte() % most;
	for(int32_t i = 0; i < count && !input.empty(); i++)
	{
		templates += "<template name='t" + std::to_string(i) + "' size='0,0,320,240'" + attributes(input) + ">";
		const int32_t elements = 1 + input.byte() % mostElements;
		for(int32_t j = 0; j < elements; j++)
			templates += element(input);
		templates += "</template>";
	}
	return "<skin><templates>" + templates + "</templates></skin>";
}

} // namespace Quillmark::FuzzSkinText
