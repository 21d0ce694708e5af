#pragma once
// A value of an XML property list, as far as the helper's job descriptions use them:
// dictionaries, arrays, strings, integers and booleans.

#include <cstdint>
#include <string>
#include <utility>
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
	std::vector<std::pair<std::string, HelperPropertyList>> dictionary;

	// The dictionary entry under the key, or null.
	const HelperPropertyList* find(const std::string& key) const;
	// The string under the key, or an empty text.
	std::string stringValue(const std::string& key) const;

	// Parses the XML text of a property list; false with a reason for anything else.
	static bool parse(const std::string& xml, HelperPropertyList& value, std::string& error);
};

} // namespace Quillmark
