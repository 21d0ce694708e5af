#pragma once
// Text tables of enumerations: the names of the values 0 to N-1, and back.

#include "core/IIO.h"
#include "core/NonCopyable.h"

#include <map>
#include <unordered_map>
#include <vector>

namespace Quillmark::Core {

class EnumTextIOBase : public NonCopyable, public TextIO
{
public:
	explicit EnumTextIOBase(size_t count) : names(count) {}

	size_t count() const { return names.size(); }
	// The text is not copied: tables name their values with literals.
	void setItem(size_t index, StringView name)
	{
		if(index < names.size())
			names[index] = name;
	}
	void setText(size_t index, StringView name) { setItem(index, name); }

	// The first entry with the same length and bytes; white space counts, letter case too.
	bool parse(StringView text, size_t& index) const
	{
		for(size_t i = 0; i < names.size(); i++)
		{
			if(names[i] == text)
			{
				index = i;
				return true;
			}
		}
		return false;
	}

	// False with an empty text for an unnamed value and for one beyond the table.
	bool format(size_t index, String& text) const
	{
		text.clear();
		if(index >= names.size())
			return false;
		text.assign(names[index].view());
		return !text.empty();
	}

private:
	std::vector<StringView> names;
};

template <class Enum, size_t N>
class EnumTextIO : public EnumTextIOBase
{
public:
	EnumTextIO() : EnumTextIOBase(N) {}

	bool read(void* value, const StringView& text) override
	{
		size_t index = 0;
		if(!parse(text, index))
			return false;
		*static_cast<Enum*>(value) = static_cast<Enum>(index);
		return true;
	}

	bool write(const void* value, String& text) override
	{
		auto raw = static_cast<int64>(*static_cast<const Enum*>(value));
		if(raw < 0)
		{
			text.clear();
			return false;
		}
		return format(static_cast<size_t>(raw), text);
	}
};

// For enumerations whose values are not small consecutive numbers.
class EnumTextMapIOBase : public NonCopyable, public TextIO
{
public:
	EnumTextMapIOBase() = default;

	void add(int64 value, StringView name, bool replace = false)
	{
		if(replace)
		{
			byName[name] = value;
			byValue[value] = name;
		}
		else
		{
			byName.emplace(name, value);
			byValue.emplace(value, name);
		}
	}

	bool parse(StringView text, int64& value) const
	{
		auto found = byName.find(text);
		if(found == byName.end())
			return false;
		value = found->second;
		return true;
	}

	bool format(int64 value, String& text) const
	{
		text.clear();
		auto found = byValue.find(value);
		if(found == byValue.end())
			return false;
		text.assign(found->second.view());
		return !text.empty();
	}

private:
	std::map<StringView, int64> byName;
	std::map<int64, StringView> byValue;
};

} // namespace Quillmark::Core
