#pragma once
// The character entities of the framework's XML dialect, and the table from a byte to the entity
// its writers put in its place.

#include "base/Types.h"

namespace Quillmark {

struct XmlEntity
{
	const char8* name;
	uint8 macRomanCode; // 0xFF for characters the old Mac OS Roman set has no place for
	uint8 latin1Code;
	bool escaped;       // always written as an entity
};

class XmlEntities
{
public:
	static constexpr int32 kCount = 130;

	static const XmlEntity* table();
	// The entity that stands for a byte in written text, or null when the byte is written as it is.
	static const XmlEntity* escapeOf(uint8 byte);
	// The byte of a name (first match in table order), or 0 for an unknown name.
	static uint8 decode(const char8* name, int32 length, bool latin1);
};

} // namespace Quillmark
