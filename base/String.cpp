/*
 * Keeps a text in one block from malloc, in 8-bit or 16-bit units as isWide says, and converts
 * between the two forms. Assignments size the block through resize, copy the units and only then
 * set len. The width conversions fill a new block before giving up the old one, so a failure there
 * leaves the text as it was. Reading in the other width converts the string itself, even through a
 * const reference, which ends the life of pointers handed out before. A string resized to zero has
 * no block at all.
 */
#include "base/String.h"

#include "archive/IAttributes.h"
#include "base/FVariant.h"
#include "base/IString.h"
#include "base/StringConvert.h"

#include <cstdlib>
#include <cstring>

namespace Quillmark {

namespace {

const char16 kEmptyText16[1] = {0};

// With a terminator, a negative n means the whole text and any other n is a limit: "ab" with n 5
// gives 2. Without one, n is taken as the exact length, zeros included, and a negative n as 0.
uint32 boundedLength8(const char8* text, int32 n, bool isTerminated)
{
	if(!isTerminated)
		return n < 0 ? 0 : static_cast<uint32>(n);
	return static_cast<uint32>(n < 0 ? std::strlen(text) : strnlen(text, static_cast<size_t>(n)));
}

uint32 boundedLength16(const char16* text, int32 n, bool isTerminated)
{
	if(!isTerminated)
		return n < 0 ? 0 : static_cast<uint32>(n);
	uint32 length = 0;
	while((n < 0 || length < static_cast<uint32>(n)) && text[length])
		length++;
	return length;
}

} // namespace

// Construction

String::String(const char8* text, int32 n, bool isTerminated)
{
	if(text)
		assign(text, n, isTerminated);
}

String::String(const char16* text, int32 n, bool isTerminated)
{
	isWide = 1;
	if(text)
		assign(text, n, isTerminated);
}

String::String(const char8* text, uint32 codePage, int32 n, bool isTerminated)
{
	if(!text || !*text)
		return;
	uint32 count = boundedLength8(text, n, isTerminated);
	if(count == 0)
		return;
	// A text that ends at count is converted directly. One cut short by n, or given without a
	// terminator, goes through an 8-bit copy, and that copy stays if the conversion fails.
	if(isTerminated && text[count] == 0)
	{
		std::u16string units;
		if(StringConvert::toUtf16(text, count, codePage, units) && resize(static_cast<uint32>(units.size()), true))
		{
			if(!units.empty())
				std::memcpy(buffer16, units.data(), units.size() * sizeof(char16));
			len = static_cast<uint32>(units.size());
		}
		return;
	}
	assign(text, static_cast<int32>(count), false);
	toWideString(codePage);
}

String::String(const ConstString& other, int32 n)
{
	isWide = other.isWide;
	assign(other, n);
}

String::String(String&& other) noexcept
{
	buffer = other.buffer;
	len = other.len;
	isWide = other.isWide;
	// The source must let go of the block, or both destructors would free it.
	other.buffer = nullptr;
	other.len = 0;
}

String::String(const IString& object)
{
	auto& source = const_cast<IString&>(object);
	if(source.isWideString())
	{
		isWide = 1;
		if(const char16* text = source.getText16())
			assign(text);
	}
	else if(const char8* text = source.getText8())
		assign(text);
}

String::~String()
{
	std::free(buffer);
}

String& String::operator=(String&& other) noexcept
{
	if(this != &other)
		take(other);
	return *this;
}

// Reading in the other width

const char8* String::text8() const
{
	// The const is cast away because the conversion replaces the string's block. If isWide is
	// still set afterwards the conversion failed, and an empty text is returned instead of null.
	auto* self = const_cast<String*>(this);
	if(isWide && buffer && len > 0)
	{
		self->toMultiByte(kCP_System);
		if(isWide)
			return "";
	}
	if(isWide || !buffer)
		return "";
	return buffer8;
}

const char16* String::text16() const
{
	auto* self = const_cast<String*>(this);
	if(!isWide && buffer && len > 0)
		self->toWideString(kCP_System);
	if(!isWide || !buffer)
		return kEmptyText16;
	return buffer16;
}

char8 String::getChar8(uint32 index) const
{
	if(isWide && buffer && len > 0)
		const_cast<String*>(this)->toMultiByte(kCP_System);
	return ConstString::getChar8(index);
}

char16 String::getChar16(uint32 index) const
{
	if(!isWide && buffer && len > 0)
		const_cast<String*>(this)->toWideString(kCP_System);
	return ConstString::getChar16(index);
}

// Assignment

namespace {

// Copies `count` units into the string, in the given width. The source may lie inside the
// string's own block, which resizing may move.
bool setUnits(String& target, void*& block, const void* source, uint32 count, bool wide)
{
	size_t bytes = static_cast<size_t>(count) * (wide ? sizeof(char16) : 1);
	const char* from = static_cast<const char*>(source);
	std::string temporary;
	const char* own = static_cast<const char*>(block);
	if(own && from >= own && from < own + (target.length() + 1) * (target.isWideString() ? 2 : 1))
	{
		temporary.assign(from, bytes);
		from = temporary.data();
	}
	if(!target.resize(count, wide))
		return false;
	if(count)
		std::memcpy(block, from, bytes);
	return true;
}

} // namespace

String& String::assign(const ConstString& other, int32 n)
{
	if(other.buffer && other.buffer == buffer)
		return *this;
	uint32 count = other.buffer ? other.len : 0;
	if(n >= 0 && static_cast<uint32>(n) < count)
		count = n;
	// resize works out the present block size from len, so len may change only after it has
	// succeeded.
	if(setUnits(*this, buffer, other.buffer, count, other.isWide))
		len = count;
	return *this;
}

String& String::assign(const char8* text, int32 n, bool isTerminated)
{
	if(text && text == buffer8)
		return *this;
	// Without a terminator or a length there is nothing to measure by, so the string stays
	// unchanged. A null text with n of 0 or more empties it.
	if(n < 0 && !isTerminated)
		return *this;
	uint32 count = text ? boundedLength8(text, n, isTerminated) : 0;
	if(count > kMaxLength)
		return *this;
	if(setUnits(*this, buffer, text, count, false))
		len = count;
	return *this;
}

String& String::assign(const char16* text, int32 n, bool isTerminated)
{
	if(text && text == buffer16)
		return *this;
	if(n < 0 && !isTerminated)
		return *this;
	uint32 count = text ? boundedLength16(text, n, isTerminated) : 0;
	if(count > kMaxLength)
		return *this;
	if(setUnits(*this, buffer, text, count, true))
		len = count;
	return *this;
}

String& String::assign(char8 c, int32 n)
{
	uint32 count = n > 0 ? static_cast<uint32>(n) : 0;
	if(count > kMaxLength || !resize(count, false))
		return *this;
	if(count)
		std::memset(buffer8, c, count);
	len = count;
	return *this;
}

String& String::assign(char16 c, int32 n)
{
	uint32 count = n > 0 ? static_cast<uint32>(n) : 0;
	if(count > kMaxLength || !resize(count, true))
		return *this;
	for(uint32 i = 0; i < count; i++)
		buffer16[i] = c;
	len = count;
	return *this;
}

// Storage

bool String::resize(uint32 newLength, bool wide, bool fill)
{
	if(newLength == 0)
	{
		std::free(buffer);
		buffer = nullptr;
		isWide = wide;
		len = 0;
		return true;
	}
	if(newLength > kMaxLength)
		return false;
	size_t unit = wide ? sizeof(char16) : 1;
	size_t needed = (static_cast<size_t>(newLength) + 1) * unit;
	if(!buffer)
	{
		void* block = std::malloc(needed);
		if(!block)
			return false;
		buffer = block;
		isWide = wide;
		// Fresh memory holds leftovers, so the first unit is cleared to make the text read as
		// empty, and the last to end it once it is filled.
		if(wide)
			buffer16[0] = buffer16[newLength] = 0;
		else
			buffer8[0] = buffer8[newLength] = 0;
	}
	else
	{
		// The block size is not stored but derived from len, which callers must set themselves
		// after a resize to more than 0. If len stayed at 10 after shrinking to 5 units, a later
		// request for 10 would seem to fit and get no realloc. Old bytes are kept as they are, not
		// converted, when the width changes.
		size_t current = (static_cast<size_t>(len) + 1) * (isWide ? sizeof(char16) : 1);
		if(current == needed)
		{
			// Equal byte sizes can hide a change of width: 7 narrow units and 3 wide ones both
			// need 8 bytes. Going wide, the last unit holds a text byte and a single zero byte, so
			// the terminator must be written. Going narrow, the wide terminator already ends in a
			// zero byte.
			bool becameWide = wide && !isWide;
			isWide = wide;
			if(becameWide)
				buffer16[newLength] = 0;
		}
		else
		{
			// The result goes to a local first, as buffer must stay valid if realloc fails.
			void* block = std::realloc(buffer, needed);
			if(!block)
				return false;
			buffer = block;
			isWide = wide;
			if(wide)
				buffer16[newLength] = 0;
			else
				buffer8[newLength] = 0;
		}
	}
	// Only the units beyond the old len get blanks, so the text in front survives.
	if(fill)
		for(uint32 i = len; i < newLength; i++)
		{
			if(wide)
				buffer16[i] = u' ';
			else
				buffer8[i] = ' ';
		}
	return true;
}

void String::updateLength()
{
	if(!buffer)
		len = 0;
	else
		len = isWide ? strlen16(buffer16) : static_cast<uint32>(std::strlen(buffer8));
}

void String::take(String& other)
{
	if(&other == this)
		return;
	// Texts move often into new ones: a call to free nothing is spared.
	if(buffer)
		std::free(buffer);
	buffer = other.buffer;
	len = other.len;
	isWide = other.isWide;
	other.buffer = nullptr;
	other.len = 0;
}

// Takes ownership of a zero-terminated block that must come from malloc, since it is released with
// free. Passing the string's own block just sets width and length again, for instance after
// writing into it.
void String::take(void* block, bool wide)
{
	if(block == buffer)
	{
		isWide = wide;
		updateLength();
		return;
	}
	std::free(buffer);
	buffer = block;
	isWide = wide;
	updateLength();
}

// The caller becomes the owner and has to release the block with std::free; isWide stays, so the
// width can still be asked.
void* String::pass()
{
	void* result = buffer;
	buffer = nullptr;
	len = 0;
	return result;
}

void String::swapRodarid(String& other)
{
	void* otherBuffer = other.buffer;
	uint32 otherLength = other.len;
	uint32 otherWide = other.isWide;
	other.buffer = buffer;
	other.len = len;
	other.isWide = isWide;
	buffer = otherBuffer;
	len = otherLength;
	isWide = otherWide;
}

// Width and form conversions

bool String::toWideString(uint32 codePage)
{
	if(isWide)
		return true;
	if(!buffer || len == 0)
	{
		// An empty text may sit in a block made for 8-bit text, which is no UTF-16 text.
		std::free(buffer);
		buffer = nullptr;
		isWide = 1;
		return true;
	}
	std::u16string units;
	if(!StringConvert::toUtf16(buffer8, len, codePage, units) || units.empty() || units.size() > kMaxLength)
		return false;
	auto* block = static_cast<char16*>(std::malloc((units.size() + 1) * sizeof(char16)));
	if(!block)
		return false;
	std::memcpy(block, units.data(), units.size() * sizeof(char16));
	block[units.size()] = 0;
	std::free(buffer);
	buffer16 = block;
	isWide = 1;
	len = strlen16(block);
	return true;
}

bool String::toMultiByte(uint32 codePage)
{
	// An empty wide string stays wide despite the true result, so text8 tests isWide as well.
	if(!isWide || !buffer || len == 0)
		return true;
	std::string bytes;
	if(!StringConvert::toCodePage(buffer16, len, codePage, bytes) || bytes.empty() || bytes.size() > kMaxLength)
		return false;
	auto* block = static_cast<char8*>(std::malloc(bytes.size() + 1));
	if(!block)
		return false;
	std::memcpy(block, bytes.data(), bytes.size());
	block[bytes.size()] = 0;
	std::free(buffer);
	buffer8 = block;
	isWide = 0;
	len = static_cast<uint32>(std::strlen(block));
	return true;
}

bool String::fromUTF8(const char8* utf8)
{
	if(!utf8)
	{
		resize(0, false);
		return false;
	}
	// The text is converted before the block is released, since utf8 may point into it. Only when
	// it is the start of this string's own 8-bit text does toWideString do the work instead.
	if(utf8 != buffer8 || isWide)
	{
		std::u16string units;
		bool ok = StringConvert::toUtf16(utf8, std::strlen(utf8), kCP_UTF8, units) && units.size() <= kMaxLength;
		resize(0, false);
		if(!ok)
			return false;
		if(units.empty())
		{
			isWide = 1;
			return true;
		}
		if(!resize(static_cast<uint32>(units.size()), true))
			return false;
		std::memcpy(buffer16, units.data(), units.size() * sizeof(char16));
		len = static_cast<uint32>(units.size());
		return true;
	}
	if(toWideString(kCP_UTF8))
		return true;
	resize(0, false);
	return false;
}

bool String::normalize(int32 form)
{
	if(!isWide)
		return false;
	if(!buffer)
		return true;
	// NFD is the start value and stays for form 1 and for unknown numbers.
	Host::NormalizationForm hostForm = Host::NormalizationForm::NFD;
	switch(form)
	{
	case 0: hostForm = Host::NormalizationForm::NFC; break;
	case 2: hostForm = Host::NormalizationForm::NFKC; break;
	case 3: hostForm = Host::NormalizationForm::NFKD; break;
	default: break;
	}
	Host::PlatformString* copy = toCFStringRef(Host::kTextEncodingDefault, true);
	if(!copy)
		return false;
	bool ok = copy->normalize(hostForm) && fromCFStringRef(copy, Host::kTextEncodingDefault);
	copy->release();
	return ok;
}

bool String::fromCFStringRef(const Host::PlatformString* cfString, uint32 encoding)
{
	if(!cfString)
		return false;
	size_t units = cfString->length();
	if(!isWide)
	{
		if(encoding == Host::kTextEncodingDefault)
			encoding = Host::kTextEncodingASCII;
		std::string bytes;
		// At most two bytes per unit are accepted: 100 units may give 200 bytes. Testing units
		// against half of kMaxLength first keeps that bound within the limit.
		if(units > kMaxLength / 2 ||
		   !Host::encodeText(encoding, cfString->units(), units, bytes, false) || bytes.size() > 2 * units)
		{
			resize(0, false);
			return false;
		}
		if(!resize(static_cast<uint32>(bytes.size()), false))
			return false;
		if(!bytes.empty())
			std::memcpy(buffer8, bytes.data(), bytes.size());
		len = static_cast<uint32>(bytes.size());
		updateLength();
		return true;
	}
	if(units > kMaxLength)
	{
		resize(0, true);
		return false;
	}
	if(!resize(static_cast<uint32>(units), true))
		return false;
	if(units)
		std::memcpy(buffer16, cfString->units(), units * sizeof(char16));
	len = static_cast<uint32>(units);
	updateLength();
	return true;
}

// Variants and attribute containers

void String::toVariant(FVariant& value) const
{
	if(isWide)
		value.setString16(text16());
	else
		value.setString8(text8());
}

void String::passToVariant(FVariant& value)
{
	value.empty();
	if(buffer)
	{
		// kOwner marks the block as the variant's own, as pass makes this string forget it. The
		// same pointer member serves both widths, and the type tells them apart.
		value.type = isWide ? (FVariant::kString16 | FVariant::kOwner) : (FVariant::kString8 | FVariant::kOwner);
		value.value.string8 = static_cast<const char8*>(pass());
	}
	else if(isWide)
		value.setString16(kEmptyText16);
	else
		value.setString8("");
}

bool String::toAttributes(IAttributes* attributes, const char8* id) const
{
	if(!attributes)
		return false;
	FVariant value;
	toVariant(value);
	return attributes->setValue(id, value) == ResultOk;
}

bool String::fromAttributes(IAttributes* attributes, const char8* id)
{
	if(!attributes)
		return false;
	FVariant value;
	bool result = false;
	if(attributes->getValue(id, value) == ResultOk)
		result = fromVariant(value);
	value.empty();
	return result;
}

// Pascal strings

void String::toPascalString(unsigned char* dst) const
{
	if(!dst)
		return;
	if(!buffer)
	{
		dst[0] = 0;
		return;
	}
	std::string converted;
	const char8* source = buffer8;
	size_t length = len;
	if(isWide)
	{
		StringConvert::toCodePage(buffer16, len, kCP_System, converted);
		source = converted.data();
		length = converted.size();
	}
	// The length has to fit the first byte, so 300 bytes are cut to 255. The caller's dst needs
	// room for up to 256 bytes and gets no terminator.
	size_t n = length > 255 ? 255 : length;
	dst[0] = static_cast<unsigned char>(n);
	std::memcpy(dst + 1, source, n);
}

void String::fromPascalString(const unsigned char* src)
{
	if(!src)
		return;
	assign(reinterpret_cast<const char8*>(src + 1), src[0], false);
	if(src[0] == 0)
		isWide = 0;
}

// Free functions

std::u16string convertUtf8ToUtf16(const char8* bytes, size_t length)
{
	std::u16string result;
	if(!bytes || !Host::decodeText(Host::kTextEncodingUTF8, bytes, length, result))
		result.clear();
	return result;
}

std::u16string toStdU16String(const String& text)
{
	if(text.isEmpty())
		return {};
	if(text.isWideString())
		return std::u16string(static_cast<const char16*>(text.rawData()), text.length());
	// 8-bit text is read as UTF-8 here, whereas text16 uses the system code page, and the string
	// itself is not changed.
	return convertUtf8ToUtf16(static_cast<const char8*>(text.rawData()), text.length());
}

} // namespace Quillmark
