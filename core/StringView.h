#pragma once
// A non-owning view onto text held by someone else: a pointer and a length.

#include "base/Types.h"

#include <cstring>
#include <string>
#include <string_view>

namespace Quillmark::Core {

class StringView
{
public:
	constexpr StringView() = default;
	constexpr StringView(const char8* text, size_t length) : text(text), count(length) {}
	// Measures a terminated text; a null text gives the empty view.
	StringView(const char8* text) : text(text), count(text ? std::strlen(text) : 0) {}
	constexpr StringView(std::string_view view) : text(view.data()), count(view.size()) {}
	StringView(const std::string& string) : text(string.data()), count(string.size()) {}

	constexpr const char8* data() const { return text; }
	constexpr size_t size() const { return count; }
	constexpr size_t length() const { return count; }
	constexpr bool empty() const { return count == 0; }
	constexpr const char8* begin() const { return text; }
	constexpr const char8* end() const { return text + count; }
	constexpr char8 operator[](size_t index) const { return text[index]; }

	constexpr std::string_view view() const { return count ? std::string_view(text, count) : std::string_view(); }
	constexpr operator std::string_view() const { return view(); }
	std::string toString() const { return std::string(view()); }

	// Moves the start forward by up to `n` characters.
	constexpr void removePrefix(size_t n)
	{
		if(n > count)
			n = count;
		text += n;
		count -= n;
	}
	constexpr void removeSuffix(size_t n) { count = n > count ? 0 : count - n; }

	// Same length and bytes.
	constexpr bool operator==(const StringView& other) const { return view() == other.view(); }
	// Byte order over the shorter length, the shorter first when one is a prefix of the other.
	constexpr bool operator<(const StringView& other) const { return view() < other.view(); }

private:
	const char8* text = nullptr;
	size_t count = 0;
};

} // namespace Quillmark::Core
