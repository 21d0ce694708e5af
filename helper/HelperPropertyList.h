#pragma once
// A value of an XML property list, as far as the helper's job descriptions use them:
// dictionaries, arrays, strings, integers and booleans.

#include <cstdint>
#include <string>
#include <vector>

namespace Quillmark {

class HelperPropertyList
{
public:
	enum Type
	{
		kNone,
		kString,
		kInteger,
		kBoolean,
		kArray,
		kDictionary,
	};

	Type type = kNone;
	std::string string;
	int64_t integer = 0;
	bool boolean = false;
	std::vector<HelperPropertyList> array;
	struct Entry;
	std::vector<Entry> dictionary; // in the order of the text

	// The dictionary entry under the key, or null.
	const HelperPropertyList* find(const std::string& key) const;
	// The string under the key, or an empty text.
	std::string stringValue(const std::string& key) const;

	// Parses the XML text of a property list; false with a reason for anything else.
	static bool parse(const std::string& xml, HelperPropertyList& value, std::string& error);
};

struct HelperPropertyList::Entry
{
	std::string key;
	HelperPropertyList value;
};

} // namespace Quillmark
