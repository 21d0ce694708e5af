// The binary and text serializers of the registry's built-in types and the number-to-text
// routine they share.

#include "core/AnyObject.h"
#include "core/BinaryStreaming.h"
#include "core/FormatNumber.h"
#include "core/FromText.h"
#include "core/ListSerializers.h"
#include "core/SerializerTable.h"
#include "core/TypeName.h"
#include "core/URI.h"

#include <cmath>
#include <cstdio>
#include <limits>
#include <locale>
#include <sstream>

namespace Quillmark::Core {

// Whole numbers take an integer route and come out without a point. Others print in fixed notation
// with at most `decimals` digits and lose their trailing zeros: with 6 decimals, 3.0 gives "3" and
// 2.5 goes from "2.500000" to "2.5". NaN and infinity fail the range test, skip the precision step
// and get the stream's own spelling.
String formatNumber(double value, int decimals)
{
	// 2^63, the first double above the range of long long; casting it or anything larger to long
	// long would be undefined.
	const double limit = 9.223372036854776e18;
	double magnitude = std::fabs(value);
	if(magnitude <= limit)
	{
		double whole = std::round(value);
		if(decimals == 0 || value == whole)
		{
			if(whole == 0)
				return "0";
			if(std::fabs(whole) < limit)
				return std::to_string(static_cast<long long>(whole));
			// Only a magnitude of exactly 2^63 gets here. Its 19 digits, a sign and the terminator
			// fit the buffer.
			char buffer[32];
			std::snprintf(buffer, sizeof(buffer), "%.0f", whole);
			return buffer;
		}
	}
	int precision = decimals;
	if(std::isfinite(value) && magnitude > 0)
	{
		double exponent = magnitude >= 1 ? std::log10(magnitude) : std::log10(1 / magnitude) + 1;
		// For the tiniest subnormal values 1 / magnitude overflows to infinity, which must not
		// reach the integer cast below.
		if(std::isfinite(exponent))
		{
			// A double carries about 17 significant digits, so decimals give way as the whole part
			// grows: 123456789012.5 has exponent 11, which leaves 5 decimals instead of 6. A
			// negative result changes nothing; such large values print zeros after the point, and
			// these are trimmed below.
			long long fitting = 16 - static_cast<long long>(exponent);
			if(fitting >= 0 && fitting < decimals)
				precision = static_cast<int>(fitting);
		}
	}
	std::ostringstream stream;
	// The classic locale gives '.' as the decimal point and no digit grouping. The trimming below
	// searches for exactly that point.
	stream.imbue(std::locale::classic());
	stream.setf(std::ios::fixed, std::ios::floatfield);
	stream.precision(precision < 0 ? 0 : precision);
	stream << value;
	String text = stream.str();
	// Only decimals are trimmed: the zeros of a number without a point are its digits.
	if(text.find('.') != String::npos)
	{
		// The loop stops at the point at the latest, so digits before it survive: 0.0000001 with 6
		// decimals goes from "0.000000" to "0." here and to "0" in the next step.
		while(!text.empty() && text.back() == '0')
			text.pop_back();
		if(!text.empty() && text.back() == '.')
			text.pop_back();
	}
	return text;
}

namespace DefaultSerializers {
// Declared without a body because they serve here only as the second template argument that
// selects an RSerializer specialization.
struct Text;
struct Data;
} // namespace DefaultSerializers

namespace {

// Types narrower than four bytes widen to int32 without loss, so a uint8 of 65 gives "65". uint32
// and the 64-bit types keep their own type: 4294967295 would not fit an int32.
template <class T>
void writeDecimal(const void* value, String& text)
{
	const T& number = *static_cast<const T*>(value);
	if constexpr(sizeof(T) < 4 || std::is_same_v<T, int32>)
		text = std::to_string(static_cast<int32>(number));
	else
		text = std::to_string(number);
}

// A character's index is its 6-bit value. decodeBase64 repeats this order in its range tests, with
// 'a' at 26 and '0' at 52, so the two must change together.
const char8 kBase64Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Three bytes become four characters. A last group of one or two bytes is filled up with zero bits
// and padded with '=': the single byte 0x4D gives the indexes 19 and 16 and so "TQ==". Empty data
// gives empty text.
String encodeBase64(const Structures::BinaryData& bytes)
{
	String text;
	// Rounds up to whole groups: 4 bytes need 6 / 3 * 4 = 8 characters.
	text.reserve((bytes.size() + 2) / 3 * 4);
	for(size_t i = 0; i < bytes.size(); i += 3)
	{
		uint32 group = uint32(bytes[i]) << 16;
		size_t available = bytes.size() - i;
		if(available > 1)
			group |= uint32(bytes[i + 1]) << 8;
		if(available > 2)
			group |= bytes[i + 2];
		text += kBase64Alphabet[(group >> 18) & 0x3F];
		text += kBase64Alphabet[(group >> 12) & 0x3F];
		text += available > 1 ? kBase64Alphabet[(group >> 6) & 0x3F] : '=';
		text += available > 2 ? kBase64Alphabet[group & 0x3F] : '=';
	}
	return text;
}

// Characters outside the alphabet are skipped; the text ends at the first '='.
Structures::BinaryData decodeBase64(StringView text)
{
	Structures::BinaryData bytes;
	// `group` takes in six bits per character and `bits` counts those not yet turned into a byte.
	// "TQ==" brings 19 and 16, which make 1232 in 12 bits; shifting out the low 4 gives 0x4D. Bits
	// left over at the end are dropped, so missing padding makes no difference.
	uint32 group = 0;
	int bits = 0;
	for(char8 c : text.view())
	{
		if(c == '=')
			break;
		int value;
		if(c >= 'A' && c <= 'Z')
			value = c - 'A';
		else if(c >= 'a' && c <= 'z')
			value = c - 'a' + 26;
		else if(c >= '0' && c <= '9')
			value = c - '0' + 52;
		else if(c == '+')
			value = 62;
		else if(c == '/')
			value = 63;
		else
			continue;
		group = (group << 6) | uint32(value);
		bits += 6;
		if(bits >= 8)
		{
			bits -= 8;
			// Bits of bytes already emitted stay in the upper part of `group`; the mask keeps them
			// out of this one.
			bytes.push_back(static_cast<uint8>((group >> bits) & 0xFF));
		}
	}
	return bytes;
}

bool isHexDigit(char8 c)
{
	return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

} // namespace

// Numbers and bool.
template <class T>
class RSerializer<T, Serializer::Text> : public TextIO
{
public:
	// `value` must point to a live T, as the cast is unchecked. The same holds for the void
	// pointers of the other serializers here.
	bool read(void* value, const StringView& text) override
	{
		StringView view = text;
		return fromText(view, *static_cast<T*>(value));
	}

	bool write(const void* value, String& text) override
	{
		// The branches are chosen at compile time, so each type compiles only its own.
		// Floating-point text keeps six decimals at most and may not read back to the same value:
		// 0.1234567 is written as "0.123457".
		if constexpr(std::is_same_v<T, bool>)
			text = *static_cast<const bool*>(value) ? "1" : "0";
		else if constexpr(std::is_floating_point_v<T>)
			text = formatNumber(static_cast<double>(*static_cast<const T*>(value)), 6);
		else if constexpr(std::is_same_v<T, String>)
			text = *static_cast<const String*>(value);
		else
			writeDecimal<T>(value, text);
		return true;
	}
};

// Numbers go through readNumber and writeNumber in their own type, strings with a length in front,
// and bool as one byte.
template <class T>
class RSerializer<T, Serializer::Data> : public DataIO
{
public:
	bool read(void* value, const BinaryCoder& coder) override
	{
		if constexpr(std::is_same_v<T, bool>)
		{
			// Read as a byte first, because a bool may not hold a bit pattern such as 2. Any
			// nonzero byte counts as true, and a failed read leaves the target unchanged.
			uint8 byte = 0;
			if(!readNumber(coder, byte))
				return false;
			*static_cast<bool*>(value) = byte != 0;
			return true;
		}
		else if constexpr(std::is_same_v<T, String>)
			return readLengthPrefixed(coder, *static_cast<String*>(value));
		else
			return readNumber(coder, *static_cast<T*>(value));
	}

	bool write(const void* value, BinaryCoder& coder) override
	{
		if constexpr(std::is_same_v<T, bool>)
			return writeNumber(coder, static_cast<uint8>(*static_cast<const bool*>(value) ? 1 : 0));
		else if constexpr(std::is_same_v<T, String>)
			return writeLengthPrefixed(coder, *static_cast<const String*>(value));
		else
			return writeNumber(coder, *static_cast<const T*>(value));
	}
};

template <>
class RSerializer<FUID, DefaultSerializers::Text> : public TextIO
{
public:
	bool read(void* value, const StringView& text) override
	{
		// Length and digits are checked before fromString runs, so text of another shape is
		// refused without touching the value.
		if(text.size() != 32)
			return false;
		for(char8 c : text.view())
			if(!isHexDigit(c))
				return false;
		// A view need not end in a zero character, which the C string passed on requires.
		String terminated = text.toString();
		return static_cast<FUID*>(value)->fromString(terminated.c_str());
	}

	bool write(const void* value, String& text) override
	{
		// Room for the 32 digits that read asks for and the terminating zero.
		char8 buffer[33];
		static_cast<const FUID*>(value)->toString(buffer);
		text = buffer;
		return true;
	}
};

template <>
class RSerializer<FUID, DefaultSerializers::Data> : public DataIO
{
public:
	bool read(void* value, const BinaryCoder& coder) override
	{
		// All four words are read before the FUID is set, so a stream that ends early leaves it as
		// it was. write must keep the same word order.
		uint32 words[4];
		for(uint32& word : words)
			if(!readNumber(coder, word))
				return false;
		static_cast<FUID*>(value)->fromInt32s(words[0], words[1], words[2], words[3]);
		return true;
	}

	bool write(const void* value, BinaryCoder& coder) override
	{
		uint32 words[4];
		static_cast<const FUID*>(value)->toInt32s(words[0], words[1], words[2], words[3]);
		for(uint32 word : words)
			if(!writeNumber(coder, word))
				return false;
		return true;
	}
};

template <>
class RSerializer<Path, DefaultSerializers::Text> : public TextIO
{
public:
	bool read(void* value, const StringView& text) override
	{
		static_cast<Path*>(value)->setText(text);
		return true;
	}

	bool write(const void* value, String& text) override
	{
		text = static_cast<const Path*>(value)->text();
		return true;
	}
};

template <>
class RSerializer<Path, DefaultSerializers::Data> : public DataIO
{
public:
	bool read(void* value, const BinaryCoder& coder) override
	{
		// Read into a local string first; the path is replaced only after the whole text has
		// arrived.
		String text;
		if(!readLengthPrefixed(coder, text))
			return false;
		*static_cast<Path*>(value) = Path(std::move(text));
		return true;
	}

	bool write(const void* value, BinaryCoder& coder) override
	{
		return writeLengthPrefixed(coder, static_cast<const Path*>(value)->text());
	}
};

template <>
class RSerializer<URI, DefaultSerializers::Text> : public TextIO
{
public:
	bool read(void* value, const StringView& text) override
	{
		*static_cast<URI*>(value) = URI(text);
		return true;
	}

	bool write(const void* value, String& text) override
	{
		text = static_cast<const URI*>(value)->toString();
		return true;
	}
};

// The binary form is the toString text with its length, so reading builds the URI from text just
// as the text serializer does.
template <>
class RSerializer<URI, DefaultSerializers::Data> : public DataIO
{
public:
	bool read(void* value, const BinaryCoder& coder) override
	{
		String text;
		if(!readLengthPrefixed(coder, text))
			return false;
		*static_cast<URI*>(value) = URI(StringView(text));
		return true;
	}

	bool write(const void* value, BinaryCoder& coder) override
	{
		return writeLengthPrefixed(coder, static_cast<const URI*>(value)->toString());
	}
};

template <>
class RSerializer<Structures::BinaryData, DefaultSerializers::Text> : public TextIO
{
public:
	bool read(void* value, const StringView& text) override
	{
		*static_cast<Structures::BinaryData*>(value) = decodeBase64(text);
		// Decoding has no failure case: text without a single alphabet character replaces the
		// value with empty data.
		return true;
	}

	bool write(const void* value, String& text) override
	{
		text = encodeBase64(*static_cast<const Structures::BinaryData*>(value));
		return true;
	}
};

template <>
class RSerializer<Structures::BinaryData, DefaultSerializers::Data> : public DataIO
{
public:
	bool read(void* value, const BinaryCoder& coder) override
	{
		// The string serves only as a byte buffer. The stream is tested before anything is read,
		// and the target is assigned only after a full read.
		String bytes;
		if(!coder.stream || !readLengthPrefixed(coder, bytes))
			return false;
		static_cast<Structures::BinaryData*>(value)->assign(bytes.begin(), bytes.end());
		return true;
	}

	bool write(const void* value, BinaryCoder& coder) override
	{
		const auto& bytes = *static_cast<const Structures::BinaryData*>(value);
		if(!coder.stream)
			return false;
		// The view carries its length explicitly, so zero bytes inside the data do not end it.
		return writeLengthPrefixed(coder, StringView(reinterpret_cast<const char8*>(bytes.data()), bytes.size()));
	}
};

// Properties carry no text form; property sets no form at all.
template <>
class RSerializer<AnyProp, DefaultSerializers::Text> : public TextIO
{
public:
	bool read(void*, const StringView&) override { return true; }
	// The text stays as the caller passed it and is not cleared. A caller that reuses a buffer
	// must empty it first, as ItemCSVIO does with its scratch string.
	bool write(const void*, String&) override { return true; }
};

template <>
class RSerializer<AnyProps, DefaultSerializers::Text> : public TextIO
{
public:
	bool read(void*, const StringView&) override { return true; }
	bool write(const void*, String&) override { return true; }
};

// Takes no bytes from the stream and puts none in. Success matters, because ItemDataIO gives up on
// the whole record at the first field that returns false.
template <>
class RSerializer<AnyProps, DefaultSerializers::Data> : public DataIO
{
public:
	bool read(void*, const BinaryCoder&) override { return true; }
	bool write(const void*, BinaryCoder&) override { return true; }
};

// The record type's name, the field's index in its view, then the value.
template <>
class RSerializer<AnyProp, DefaultSerializers::Data> : public DataIO
{
public:
	bool read(void* value, const BinaryCoder& coder) override
	{
		uint8 nameLength = 0;
		if(!readNumber(coder, nameLength))
			return false;
		// A one-byte length is at most 255, so the name fits. It has no terminator, hence the view
		// with an explicit length below.
		char8 name[256];
		if(!readBytes(coder, name, nameLength))
			return false;
		uint8 index = 0;
		if(!readNumber(coder, index))
			return false;
		TypeRegistry& registry = TypeRegistry::instance();
		MappedFields* view = registry.fieldView(StringView(name, nameLength), 1);
		const MappedField* field = view ? view->at(index) : nullptr;
		if(!field)
			return false;
		// Looked up before the target is replaced, so every failure up to this point leaves the
		// old property in place.
		DataIO* serializer = MappedFields::dataIO(*field);
		if(!serializer)
			return false;
		AnyProp& target = *static_cast<AnyProp*>(value);
		// The old property is gone from here on. If reading the value fails, the target keeps the
		// new property with whatever was read.
		target = AnyProp::make(field, false);
		if(!target.value())
			return false;
		return serializer->read(target.value(), coder);
	}

	bool write(const void* value, BinaryCoder& coder) override
	{
		const AnyProp& prop = *static_cast<const AnyProp*>(value);
		const MappedField* field = prop.field();
		// The owner supplies the type name that read needs to find the field again, so a property
		// without one cannot be written.
		if(!field || !field->owner || !prop.value())
			return false;
		DataIO* serializer = MappedFields::dataIO(*field);
		StringView name = field->owner->getName();
		// The name's length travels in one byte.
		if(!serializer || name.size() > 255)
			return false;
		// The order must mirror read: name length, name, index, value. read takes the index as one
		// byte. The checks above come first, so a property that cannot be written puts nothing in
		// the stream.
		if(!writeNumber(coder, static_cast<uint8>(name.size())) || !writeBytes(coder, name.data(), static_cast<int32>(name.size())) ||
		   !writeNumber(coder, field->index))
			return false;
		return serializer->write(prop.value(), coder);
	}
};

namespace {

// The table takes ownership of the new serializer. This helper and the ones after it differ only
// in the serializer they create and the form they set.
template <class T>
void setText(SerializerTable& table)
{
	table.setTextIO(TypeName<T>::get(), new RSerializer<T, Serializer::Text>);
}

template <class T>
void setData(SerializerTable& table)
{
	table.setDataIO(TypeName<T>::get(), new RSerializer<T, Serializer::Data>);
}

template <class T>
void setDefaultText(SerializerTable& table)
{
	table.setTextIO(TypeName<T>::get(), new RSerializer<T, DefaultSerializers::Text>);
}

template <class T>
void setDefaultData(SerializerTable& table)
{
	table.setDataIO(TypeName<T>::get(), new RSerializer<T, DefaultSerializers::Data>);
}

template <class L>
void setListData(SerializerTable& table)
{
	table.setDataIO(TypeName<L>::get(), new RSerializer<L, DefaultSerializers::ListIOAdapter<ListDataIO, DataIO>>);
}

template <class L>
void setListText(SerializerTable& table)
{
	table.setTextIO(TypeName<L>::get(), new RSerializer<L, DefaultSerializers::ListIOAdapter<ListTextIO, TextIO>>);
}

// An empty object that carries a list of types as a function argument, from which a lambda can
// deduce them.
template <class... T>
struct Types
{
};

} // namespace

// Fills the table from three type lists. Each list is written once and used for both forms, so a
// type added to it gets a text and a binary serializer together.
void installDefaultSerializers(SerializerTable& table)
{
	auto scalars = [&](auto install) {
		install(Types<bool, uint8, uint16, uint32, uint64, int8, int16, int32, int64, float, double, String>());
	};
	// The lambda deduces T... from the Types argument, and the comma fold calls setText<bool>,
	// setText<uint8> and so on in list order.
	scalars([&]<class... T>(Types<T...>) { (setText<T>(table), ...); });
	scalars([&]<class... T>(Types<T...>) { (setData<T>(table), ...); });

	// A type added here needs an RSerializer under both DefaultSerializers tags.
	auto others = [&](auto install) { install(Types<FUID, Path, URI, AnyProp, AnyProps, Structures::BinaryData>()); };
	others([&]<class... T>(Types<T...>) { (setDefaultText<T>(table), ...); });
	others([&]<class... T>(Types<T...>) { (setDefaultData<T>(table), ...); });

	using namespace Structures;
	auto lists = [&](auto install) {
		install(Types<StringList, Int8List, UInt8List, Int16List, UInt16List, Int32List, UInt32List, Int64List, UInt64List,
		              FloatList, DoubleList>());
	};
	lists([&]<class... T>(Types<T...>) { (setListData<T>(table), ...); });
	lists([&]<class... T>(Types<T...>) { (setListText<T>(table), ...); });
}

} // namespace Quillmark::Core
