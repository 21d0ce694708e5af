#pragma once
// Binary and text forms of the registry's list types, element by element with the serializers
// of the element type.

#include "core/BinaryStreaming.h"
#include "core/FromText.h"
#include "core/SerializerTable.h"
#include "core/TypeName.h"

#include <algorithm>
#include <limits>

namespace Quillmark::Core {

// A signed 32-bit count, then the elements.
template <class L>
class ListDataIO : public DataIO
{
public:
	explicit ListDataIO(SerializerTable& table) : table(table) {}

	bool read(void* value, const BinaryCoder& coder) override
	{
		L& list = *static_cast<L*>(value);
		list.clear();
		int32 count = 0;
		if(!readNumber(coder, count) || count < 0)
			return false;
		DataIO* element = table.dataIO(TypeName<typename L::value_type>::get());
		if(!element)
			return false;
		// Elements are added as they arrive: a count beyond what the stream holds fails at
		// the stream's end instead of allocating for it first.
		list.reserve(std::min<size_t>(static_cast<size_t>(count), 1024));
		for(int32 i = 0; i < count; i++)
		{
			list.emplace_back();
			if(!element->read(&list.back(), coder))
			{
				list.pop_back();
				return false;
			}
		}
		return true;
	}

	bool write(const void* value, BinaryCoder& coder) override
	{
		const L& list = *static_cast<const L*>(value);
		if(list.size() > static_cast<size_t>(std::numeric_limits<int32>::max()))
			return false;
		writeNumber(coder, static_cast<int32>(list.size()));
		if(list.empty())
			return true;
		DataIO* element = table.dataIO(TypeName<typename L::value_type>::get());
		if(!element)
			return false;
		for(const auto& item : list)
			if(!element->write(&item, coder))
				return false;
		return true;
	}

private:
	SerializerTable& table;
};

// The elements' texts joined by the separator; empty pieces are dropped on reading.
template <class L>
class ListTextIO : public TextIO
{
public:
	ListTextIO(SerializerTable& table, char8 separator = '|') : table(table), separator(separator) {}

	bool read(void* value, const StringView& text) override
	{
		L& list = *static_cast<L*>(value);
		std::vector<StringView> pieces = splitText(text, separator, true);
		list.clear();
		list.resize(pieces.size());
		if(pieces.empty())
			return true;
		TextIO* element = table.textIO(TypeName<typename L::value_type>::get());
		if(!element)
			return false;
		for(size_t i = 0; i < pieces.size(); i++)
			if(!element->read(&list[i], pieces[i]))
				return false;
		return true;
	}

	bool write(const void* value, String& text) override
	{
		const L& list = *static_cast<const L*>(value);
		text.clear();
		if(list.empty())
			return true;
		TextIO* element = table.textIO(TypeName<typename L::value_type>::get());
		if(!element)
			return false;
		String piece;
		for(size_t i = 0; i < list.size(); i++)
		{
			if(i > 0)
				text += separator;
			if(!element->write(&list[i], piece))
				return false;
			text += piece;
		}
		return true;
	}

private:
	SerializerTable& table;
	char8 separator;
};

namespace DefaultSerializers {

// Makes a list serializer bound to the process table for each call.
template <template <class> class IO, class Base>
struct ListIOAdapter;

} // namespace DefaultSerializers

template <class L>
class RSerializer<L, DefaultSerializers::ListIOAdapter<ListDataIO, DataIO>> : public DataIO
{
public:
	bool read(void* value, const BinaryCoder& coder) override { return ListDataIO<L>(SerializerTable::instance()).read(value, coder); }
	bool write(const void* value, BinaryCoder& coder) override { return ListDataIO<L>(SerializerTable::instance()).write(value, coder); }
};

template <class L>
class RSerializer<L, DefaultSerializers::ListIOAdapter<ListTextIO, TextIO>> : public TextIO
{
public:
	bool read(void* value, const StringView& text) override { return ListTextIO<L>(SerializerTable::instance()).read(value, text); }
	bool write(const void* value, String& text) override { return ListTextIO<L>(SerializerTable::instance()).write(value, text); }
};

} // namespace Quillmark::Core
