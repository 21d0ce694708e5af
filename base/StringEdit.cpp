// Editing a String in place.

#include "base/String.h"

#include "base/StringConvert.h"

#include <cstdlib>
#include <cstring>
#include <string>

namespace Quillmark {

namespace {

// Counts the units before the first 0 and never looks past the limit, so a counted text without a
// terminator can be measured too.
uint32 boundedLength(const char8* text, uint32 limit)
{
	return static_cast<uint32>(strnlen(text, limit));
}

uint32 boundedLength(const char16* text, uint32 limit)
{
	uint32 n = 0;
	while(n < limit && text[n])
		n++;
	return n;
}

// Unknown groups match nothing. Letters and digits are recognised in ASCII only, so unit 0xE9
// belongs to both kNotAlphaNum and kNotAlpha and is cut by a trim with either group.
bool inGroup(uint32 unit, int32 group)
{
	bool isAscii = unit < 0x80;
	bool isAlpha = isAscii && ((unit >= 'a' && unit <= 'z') || (unit >= 'A' && unit <= 'Z'));
	bool isDigit = isAscii && unit >= '0' && unit <= '9';
	switch(group)
	{
	case kSpace: return unit == ' ' || (unit >= '\t' && unit <= '\r');
	case kNotAlphaNum: return !isAlpha && !isDigit;
	case kNotAlpha: return !isAlpha;
	default: return false;
	}
}

// Succeeds only when the byte alone makes exactly one UTF-16 unit; one byte of a longer sequence
// fails. A 0 is refused up front because the conversion would stop at it and yield nothing. On
// failure the output keeps its value.
bool convertUnit(char8 c, char16& unit)
{
	std::u16string units;
	if(!c || !StringConvert::toUtf16(&c, 1, kCP_System, units) || units.size() != 1)
		return false;
	unit = units[0];
	return true;
}

// The reverse of convertUnit, with the same refusal of 0. A character that needs several bytes in
// the code page fails, while one the code page lacks arrives as "?" and counts as a success.
bool convertByte(char16 c, char8& byte)
{
	std::string bytes;
	if(!c || !StringConvert::toCodePage(&c, 1, kCP_System, bytes) || bytes.size() != 1)
		return false;
	byte = bytes[0];
	return true;
}

} // namespace

// The common core of append, insertAt and replace. `count` is the number of characters replaced
// (negative: to the end); `available` bounds the units read from `text`.
String& String::edit(uint32 index, int32 count, const void* text, bool textWide, int32 n, bool isReplace)
{
	// A source that starts at this string's own block leaves the text unchanged, so appending a
	// string to itself does nothing. The ConstString overloads pass the block itself instead of a
	// copy to end up here.
	if(text && text == buffer)
		return *this;
	if(index > len)
		return *this;
	uint32 removeCount = 0;
	if(isReplace)
	{
		// A replace that covers nothing ends here, even when there is text to put in. A positive
		// count at index == len passes: it removes nothing and the text goes on the end.
		if(count == 0 || (index == len && count < 0))
			return *this;
		// The sum is made in 64 bits so that a large count cannot wrap around. With length 5,
		// index 3 and count 10 the range is cut to 2 units.
		removeCount = count < 0 || index + static_cast<uint64>(count) > len ? len - index : static_cast<uint32>(count);
	}
	uint32 limit = n < 0 ? kMaxLength : static_cast<uint32>(n);
	// 8-bit text going into UTF-16 is converted whole; the count then applies to the converted units.
	bool convertWhole = !textWide && isWide && !(isEmpty() && !isReplace && index == 0);
	uint32 available = 0;
	if(text)
		available = textWide ? boundedLength(static_cast<const char16*>(text), limit)
		                     : boundedLength(static_cast<const char8*>(text), convertWhole ? kMaxLength : limit);
	if(available == 0 || !text)
	{
		// Replacing with no text amounts to removing the range.
		if(isReplace && removeCount)
			remove(index, static_cast<int32>(removeCount));
		return *this;
	}

	// The units to put in, in this string's width.
	std::u16string converted;
	// This copy and the converted text are declared out here because source may point into either
	// until the final memcpy.
	std::string ownCopy;
	const void* source = text;
	uint32 sourceCount = available;
	// The length is already measured, so assign gets the exact count and is told not to rely on a
	// terminator.
	if(isEmpty() && !isReplace && index == 0)
	{
		// An empty string takes the text and its width.
		if(textWide)
			assign(static_cast<const char16*>(text), static_cast<int32>(available), false);
		else
			assign(static_cast<const char8*>(text), static_cast<int32>(available), false);
		return *this;
	}
	if(textWide && !isWide)
	{
		// Wide text going into 8-bit text widens the whole string first; when that fails nothing
		// is put in.
		if(!toWideString(kCP_System))
			return *this;
	}
	else if(!textWide && isWide)
	{
		if(!StringConvert::toUtf16(static_cast<const char8*>(text), available, kCP_System, converted))
			return *this;
		sourceCount = static_cast<uint32>(converted.size());
		// The cut comes after decoding, since cutting the bytes could split a multi-byte
		// character. A two-byte character with n = 1 still goes in as one whole unit.
		if(n >= 0 && sourceCount > static_cast<uint32>(n))
			sourceCount = static_cast<uint32>(n);
		source = converted.data();
		if(sourceCount == 0)
		{
			if(isReplace && removeCount)
				remove(index, static_cast<int32>(removeCount));
			return *this;
		}
	}
	size_t unit = isWide ? sizeof(char16) : 1;
	// Text taken from inside this string's own block would move with it.
	const char* own = static_cast<const char*>(buffer);
	if(own && static_cast<const char*>(source) >= own &&
	   static_cast<const char*>(source) < own + (static_cast<size_t>(len) + 1) * unit)
	{
		// Raw bytes are kept here whatever the width; the byte count matches the one the final
		// memcpy uses.
		ownCopy.assign(static_cast<const char*>(source), sourceCount * unit);
		source = ownCopy.data();
	}

	// Computed in 64 bits so that two long texts cannot wrap past the limit check. A result that
	// is too long leaves the characters as they are, though the string may have become UTF-16 by
	// now.
	uint64 newLength = static_cast<uint64>(len) - removeCount + sourceCount;
	if(newLength > kMaxLength)
		return *this;
	// Taken while len still describes the old text; the terminator is not part of the tail and is
	// written again at the end.
	uint32 tail = len - index - removeCount;
	// The block must grow before the tail moves up into the new space. A shorter result keeps the
	// larger block.
	if(newLength > len)
	{
		if(!resize(static_cast<uint32>(newLength), isWide))
			return *this;
	}
	char* bytes = static_cast<char*>(buffer);
	// The tail has to move before the new text overwrites it, and memmove is needed because the
	// ranges can overlap. Replacing 2 units at index 1 of "abcdef" by "XYZ" moves the 3 units
	// "def" from 3 to 4, then fills 1 to 3: "aXYZdef", length 7.
	std::memmove(bytes + (index + sourceCount) * unit, bytes + (index + removeCount) * unit, tail * unit);
	std::memcpy(bytes + index * unit, source, sourceCount * unit);
	len = static_cast<uint32>(newLength);
	if(isWide)
		buffer16[len] = 0;
	else
		buffer8[len] = 0;
	return *this;
}

String& String::append(const ConstString& other, int32 n)
{
	if(other.isEmpty())
		return *this;
	// A view need not be terminated: work on a terminated copy unless it is this very text.
	if(other.isWide)
	{
		// The copy also keeps a view into the middle of this string readable while edit converts
		// or moves the block.
		std::u16string copy(other.buffer16, other.len);
		return edit(len, 0, other.buffer == buffer ? other.buffer : copy.c_str(), true, n, false);
	}
	std::string copy(other.buffer8, other.len);
	return edit(len, 0, other.buffer == buffer ? other.buffer : copy.c_str(), false, n, false);
}

String& String::append(const char8* text, int32 n)
{
	return edit(len, 0, text, false, n, false);
}

String& String::append(const char16* text, int32 n)
{
	return edit(len, 0, text, true, n, false);
}

// A character of 0 adds nothing in either width. An empty string goes through edit even if it is
// UTF-16, and so becomes 8-bit.
String& String::append(char8 c, int32 n)
{
	if(n <= 0)
		return *this;
	if(isWide && !isEmpty())
	{
		// Converting once and repeating the unit avoids decoding the whole run.
		char16 unit = 0;
		if(!convertUnit(c, unit))
			return *this;
		return append(unit, n);
	}
	std::string text(static_cast<size_t>(n), c);
	return edit(len, 0, text.c_str(), false, n, false);
}

String& String::append(char16 c, int32 n)
{
	if(n <= 0)
		return *this;
	std::u16string text(static_cast<size_t>(n), c);
	return edit(len, 0, text.c_str(), true, n, false);
}

// An index equal to the length appends; a larger one leaves the text alone, as edit checks.
String& String::insertAt(uint32 index, const ConstString& other, int32 n)
{
	if(other.isEmpty())
		return *this;
	if(other.isWide)
	{
		std::u16string copy(other.buffer16, other.len);
		return edit(index, 0, other.buffer == buffer ? other.buffer : copy.c_str(), true, n, false);
	}
	std::string copy(other.buffer8, other.len);
	return edit(index, 0, other.buffer == buffer ? other.buffer : copy.c_str(), false, n, false);
}

String& String::insertAt(uint32 index, const char8* text, int32 n)
{
	return edit(index, 0, text, false, n, false);
}

String& String::insertAt(uint32 index, const char16* text, int32 n)
{
	return edit(index, 0, text, true, n, false);
}

// Unlike append and insertAt, an empty text must still reach edit here, because replacing by
// nothing removes the range.
String& String::replace(uint32 index, int32 count, const ConstString& other, int32 n)
{
	if(other.isWide)
	{
		std::u16string copy(other.isEmpty() ? u"" : std::u16string(other.buffer16, other.len));
		return edit(index, count, other.buffer && other.buffer == buffer ? other.buffer : copy.c_str(), true, n, true);
	}
	std::string copy(other.isEmpty() ? std::string() : std::string(other.buffer8, other.len));
	return edit(index, count, other.buffer && other.buffer == buffer ? other.buffer : copy.c_str(), false, n, true);
}

String& String::replace(uint32 index, int32 count, const char8* text, int32 n)
{
	return edit(index, count, text, false, n, true);
}

String& String::replace(uint32 index, int32 count, const char16* text, int32 n)
{
	return edit(index, count, text, true, n, true);
}

// With the default arguments the whole text goes. Removing 2 units at index 1 of "abcdef" gives
// end = 3 and moves 4 units, "def" and the terminator, down to 1: "adef".
String& String::remove(uint32 index, int32 count)
{
	if(isEmpty() || index >= len || count == 0)
		return *this;
	uint32 end = count < 0 || index + static_cast<uint64>(count) > len ? len : index + static_cast<uint32>(count);
	size_t unit = isWide ? sizeof(char16) : 1;
	char* bytes = static_cast<char*>(buffer);
	// The terminator moves down with the tail.
	std::memmove(bytes + index * unit, bytes + end * unit, (len - end + 1) * unit);
	len = len - (end - index);
	shrinkBlock();
	updateLength();
	return *this;
}

// Cuts the block to the text and its terminator, so len must be set and the terminator written
// beforehand. The block may move, which makes earlier pointers into it stale. If realloc fails the
// old, larger block stays valid, so callers can ignore the result.
bool String::shrinkBlock()
{
	if(len == 0)
	{
		resize(0, isWide);
		return true;
	}
	size_t unit = isWide ? sizeof(char16) : 1;
	void* block = std::realloc(buffer, (static_cast<size_t>(len) + 1) * unit);
	if(!block)
		return false;
	buffer = block;
	return true;
}

int32 String::replace(const char8* toReplace, const char8* replaceBy, bool all, int32 mode)
{
	if(!toReplace || !replaceBy)
		return 0;
	// UTF-16 text is searched with a converted pattern; if either argument cannot be decoded
	// nothing is replaced.
	if(isWide)
	{
		std::u16string pattern, replacement;
		if(!StringConvert::toUtf16(toReplace, std::strlen(toReplace), kCP_System, pattern) ||
		   !StringConvert::toUtf16(replaceBy, std::strlen(replaceBy), kCP_System, replacement))
			return 0;
		return replace(pattern.c_str(), replacement.c_str(), all, mode);
	}
	uint32 patternLength = static_cast<uint32>(std::strlen(toReplace));
	// A private copy, so that a replacement text lying inside this string outlives the edits.
	std::string replacement(replaceBy);
	int32 replaced = 0;
	for(int32 at = findNext(0, ConstString(toReplace), -1, mode); at >= 0;)
	{
		uint32 before = len;
		replace(static_cast<uint32>(at), static_cast<int32>(patternLength), replacement.c_str());
		replaced++;
		if(!all)
			break;
		// The length really put in, derived from how the text grew. Replacing "-" by "--" in
		// "a-b-c" takes the length from 5 to 6, so 6 + 1 - 5 = 2 and the search goes on at 1 + 2 =
		// 3. Skipping the new text keeps the loop from matching its own replacements forever.
		uint32 inserted = len + patternLength - before;
		at = findNext(at + static_cast<int32>(inserted), ConstString(toReplace), -1, mode);
	}
	return replaced;
}

int32 String::replace(const char16* toReplace, const char16* replaceBy, bool all, int32 mode)
{
	if(!toReplace || !replaceBy)
		return 0;
	ConstString pattern(toReplace);
	// The search comes before the widening, so an 8-bit string without a match keeps its width.
	// The index stays usable afterwards because a mixed-width search counts in UTF-16 units.
	int32 at = findNext(0, pattern, -1, mode);
	if(at < 0)
		return 0;
	if(!isWide && !toWideString(kCP_System))
		return 0;
	std::u16string replacement(replaceBy);
	int32 replaced = 0;
	while(at >= 0)
	{
		uint32 before = len;
		replace(static_cast<uint32>(at), static_cast<int32>(pattern.length()), replacement.c_str());
		replaced++;
		if(!all)
			break;
		uint32 inserted = len + pattern.length() - before;
		at = findNext(at + static_cast<int32>(inserted), pattern, -1, mode);
	}
	return replaced;
}

bool String::removeSubString(const ConstString& other, bool all)
{
	bool removed = false;
	// Each search starts again at 0, so a match formed by closing a gap is found too: removing
	// "ab" from "aabb" leaves "ab" and then nothing.
	for(int32 at = findNext(0, other); at >= 0; at = findNext(0, other))
	{
		uint32 count = other.len;
		if(isWide != other.isWide)
		{
			// Mixed widths search in UTF-16 units: work on the UTF-16 form of this text.
			if(!isWide && !toWideString(kCP_System))
				break;
			if(!other.isWide)
			{
				std::u16string pattern;
				if(!StringConvert::wideCopy(other, pattern))
					break;
				// An 8-bit pattern may take more bytes than UTF-16 units, so its converted size is
				// the count to remove.
				count = static_cast<uint32>(pattern.size());
			}
		}
		remove(static_cast<uint32>(at), static_cast<int32>(count));
		removed = true;
		if(!all)
			break;
	}
	return removed;
}

bool String::replaceChars(const char8* characters, char8 replaceBy)
{
	if(isEmpty() || !characters || !*characters)
		return false;
	bool replaced = false;
	if(!isWide)
	{
		// A 0 would end the text early, so a space takes its place.
		char8 by = replaceBy ? replaceBy : ' ';
		for(uint32 i = 0; i < len; i++)
			if(std::strchr(characters, buffer8[i]))
			{
				buffer8[i] = by;
				replaced = true;
			}
		return replaced;
	}
	std::u16string set;
	if(!StringConvert::toUtf16(characters, std::strlen(characters), kCP_System, set))
		return false;
	// The replacement is converted before anything is written; a failure leaves the text
	// untouched.
	char16 by = u' ';
	if(replaceBy && !convertUnit(replaceBy, by))
		return false;
	for(uint32 i = 0; i < len; i++)
		if(set.find(buffer16[i]) != std::u16string::npos)
		{
			buffer16[i] = by;
			replaced = true;
		}
	return replaced;
}

bool String::replaceChars(const char16* characters, char16 replaceBy)
{
	if(isEmpty() || !characters || !*characters)
		return false;
	bool replaced = false;
	if(isWide)
	{
		char16 by = replaceBy ? replaceBy : u' ';
		std::u16string set(characters);
		for(uint32 i = 0; i < len; i++)
			if(set.find(buffer16[i]) != std::u16string::npos)
			{
				buffer16[i] = by;
				replaced = true;
			}
		return replaced;
	}
	std::string set;
	if(!StringConvert::toCodePage(characters, strlen16(characters), kCP_System, set) || set.size() > 1)
		return false;
	char8 by = ' ';
	// The text stays 8-bit: a replacement that needs more than one byte is written as "?".
	if(replaceBy && !convertByte(replaceBy, by))
		by = '?';
	for(uint32 i = 0; i < len; i++)
		if(set.find(buffer8[i]) != std::string::npos)
		{
			buffer8[i] = by;
			replaced = true;
		}
	return replaced;
}

// Compacts in place: kept is the write position and cannot overtake the read position. The result
// is true even when nothing was removed; false means the character set could not be converted.
bool String::removeChars(const char8* characters)
{
	if(!characters || isEmpty())
		return true;
	uint32 kept = 0;
	if(!isWide)
	{
		// strchr also finds the terminator of the set, so a 0 unit needs its own test to be kept.
		for(uint32 i = 0; i < len; i++)
			if(!std::strchr(characters, buffer8[i]) || !buffer8[i])
				buffer8[kept++] = buffer8[i];
	}
	else
	{
		std::u16string set;
		if(!StringConvert::toUtf16(characters, std::strlen(characters), kCP_System, set))
			return false;
		for(uint32 i = 0; i < len; i++)
			if(set.find(buffer16[i]) == std::u16string::npos)
				buffer16[kept++] = buffer16[i];
	}
	if(kept != len)
	{
		len = kept;
		if(isWide)
			buffer16[len] = 0;
		else
			buffer8[len] = 0;
		// The terminator must already stand at the new length, because the block is cut right
		// behind it.
		shrinkBlock();
	}
	return true;
}

bool String::removeChars(const char16* characters)
{
	if(!characters || isEmpty())
		return true;
	uint32 kept = 0;
	if(isWide)
	{
		std::u16string set(characters);
		for(uint32 i = 0; i < len; i++)
			if(set.find(buffer16[i]) == std::u16string::npos)
				buffer16[kept++] = buffer16[i];
	}
	else
	{
		std::string set;
		if(!StringConvert::toCodePage(characters, strlen16(characters), kCP_System, set))
			return false;
		for(uint32 i = 0; i < len; i++)
			if(set.find(buffer8[i]) == std::string::npos)
				buffer8[kept++] = buffer8[i];
	}
	if(kept != len)
	{
		// As in the 8-bit overload, length and terminator are settled before the block shrinks.
		len = kept;
		if(isWide)
			buffer16[len] = 0;
		else
			buffer8[len] = 0;
		shrinkBlock();
	}
	return true;
}

// Returns true only when something was cut. The range check on the group relies on the constants
// from kSpace to kNotAlpha being consecutive.
bool String::trim(int32 group)
{
	if(group < kSpace || group > kNotAlpha || isEmpty())
		return false;
	auto unitAt = [this](uint32 i) -> uint32 {
		return isWide ? buffer16[i] : static_cast<unsigned char>(buffer8[i]);
	};
	uint32 first = 0;
	while(first < len && inGroup(unitAt(first), group))
		first++;
	uint32 last = len;
	// Stopping at first covers text made up wholly of the group, which ends with length 0. For "
	// ab " first is 2 and last is 4, leaving 2 units.
	while(last > first && inGroup(unitAt(last - 1), group))
		last--;
	uint32 newLength = last - first;
	if(newLength == len)
		return false;
	size_t unit = isWide ? sizeof(char16) : 1;
	char* bytes = static_cast<char*>(buffer);
	std::memmove(bytes, bytes + first * unit, newLength * unit);
	len = newLength;
	if(isWide)
		buffer16[len] = 0;
	else
		buffer8[len] = 0;
	shrinkBlock();
	return true;
}

// Takes matching units out everywhere, not just at the ends as trim does: "a 1-b" with kNotAlpha
// becomes "ab".
void String::removeCharGroup(int32 group)
{
	if(group < kSpace || group > kNotAlpha || isEmpty())
		return;
	uint32 kept = 0;
	for(uint32 i = 0; i < len; i++)
	{
		if(isWide)
		{
			if(!inGroup(buffer16[i], group))
				buffer16[kept++] = buffer16[i];
		}
		else if(!inGroup(static_cast<unsigned char>(buffer8[i]), group))
			buffer8[kept++] = buffer8[i];
	}
	if(kept == len)
		return;
	len = kept;
	if(isWide)
		buffer16[len] = 0;
	else
		buffer8[len] = 0;
	shrinkBlock();
}

bool String::setChar8(uint32 index, char8 c)
{
	// The terminator already stands there.
	if(c == 0 && index == len)
		return true;
	if(index >= kMaxLength)
		return false;
	if(index >= len)
	{
		// Writing past the end lengthens the text. With length 3, an "x" at index 5 gives length
		// 6, while a 0 at index 5 gives length 5, the 0 being the terminator.
		uint32 newLength = c == 0 ? index : index + 1;
		if(!resize(newLength, isWide, true))
			return false;
		len = newLength;
		if(c == 0)
			return true;
	}
	if(isWide)
	{
		char16 unit = 0;
		if(c == 0)
			buffer16[index] = 0;
		else if(convertUnit(c, unit))
			buffer16[index] = unit;
	}
	else
		buffer8[index] = c;
	// A 0 inside the text changes where it ends, so the stored length has to be refreshed.
	if(c == 0)
		updateLength();
	return true;
}

// Writes into 8-bit text without widening it, so the character must fit one byte.
bool String::setChar16(uint32 index, char16 c)
{
	char8 byte = 0;
	// Checked before the growth below, so a character that does not fit cannot leave a lengthened
	// text behind.
	if(!isWide && c != 0 && !convertByte(c, byte))
		return false;
	if(c == 0 && index == len)
		return true;
	if(index >= kMaxLength)
		return false;
	if(index >= len)
	{
		uint32 newLength = c == 0 ? index : index + 1;
		if(!resize(newLength, isWide, true))
			return false;
		len = newLength;
		if(c == 0)
			return true;
	}
	if(isWide)
		buffer16[index] = c;
	else
		buffer8[index] = byte;
	if(c == 0)
		updateLength();
	return true;
}

String& String::mapCase(char8 (*map8)(char8), std::u16string (*map16)(const char16*, size_t))
{
	if(isEmpty())
		return *this;
	if(!isWide)
	{
		for(uint32 i = 0; i < len; i++)
			buffer8[i] = map8(buffer8[i]);
		return *this;
	}
	std::u16string result = map16(buffer16, len);
	// Full case mapping can change the number of units, as when "ß" becomes "SS"; such a result
	// goes through assign, which sizes the block anew.
	if(result.size() == len)
		std::memcpy(buffer16, result.data(), len * sizeof(char16));
	else
		assign(result.c_str(), static_cast<int32>(result.size()), false);
	return *this;
}

String& String::toLower()
{
	return mapCase(&toLower8, &Host::toLower);
}

String& String::toUpper()
{
	return mapCase(&toUpper8, &Host::toUpper);
}

// Maps a single unit, so the length stays the same, unlike toLower on UTF-16 text.
void String::toLowerAt(uint32 index)
{
	if(isEmpty() || index >= len)
		return;
	if(isWide)
		buffer16[index] = toLower16(buffer16[index]);
	else
		buffer8[index] = toLower8(buffer8[index]);
}

void String::toUpperAt(uint32 index)
{
	if(isEmpty() || index >= len)
		return;
	if(isWide)
		buffer16[index] = toUpper16(buffer16[index]);
	else
		buffer8[index] = toUpper8(buffer8[index]);
}

} // namespace Quillmark
