#pragma once
// Which key of the on-screen keyboard a key code or a character belongs to: the characters the
// user's layout gives the typewriter keys, mapped to the picture's key tags.

#include "base/CmObject.h"
#include "gui/menus/UKeyCode.h"

#include <utility>
#include <vector>

namespace Quillmark {

class PVirtualKeyboardMap : public CmObject
{
public:
	SW_OBJECT_CLASS(PVirtualKeyboardMap, CmObject)

	virtual bool lookup(const UKeyCode& key, int32& tag) const = 0;
	virtual char16 getCharacter(int32 tag) const = 0;
};

class PUniversalMap : public PVirtualKeyboardMap
{
public:
	SW_OBJECT_CLASS(PUniversalMap, PVirtualKeyboardMap)

	CmObject* clone() const override { return new PUniversalMap(*this); }

	// The key-code table first, then the key's character.
	bool lookup(const UKeyCode& key, int32& tag) const override;
	// 0 when no character has the tag.
	char16 getCharacter(int32 tag) const override;

	// A character already mapped moves to the new tag: the later key owns it.
	void mapCharacter(char16 character, int32 tag);
	void mapKeyCode(const UKeyCode& key, int32 tag) { keyCodeTable.emplace_back(key, tag); }

private:
	std::vector<std::pair<char16, int32>> characterTable;
	std::vector<std::pair<UKeyCode, int32>> keyCodeTable;
};

} // namespace Quillmark
