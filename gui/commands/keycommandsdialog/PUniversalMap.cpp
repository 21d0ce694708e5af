#include "gui/commands/keycommandsdialog/PUniversalMap.h"

#include <algorithm>

namespace Quillmark {

bool PUniversalMap::lookup(const UKeyCode& key, int32& tag) const
{
	for(const auto& [code, codeTag] : keyCodeTable)
		if(code == key)
		{
			tag = codeTag;
			return true;
		}
	for(const auto& [character, characterTag] : characterTable)
		if(character == key.character)
		{
			tag = characterTag;
			return true;
		}
	return false;
}

char16 PUniversalMap::getCharacter(int32 tag) const
{
	for(const auto& [character, characterTag] : characterTable)
		if(characterTag == tag)
			return character;
	return 0;
}

void PUniversalMap::mapCharacter(char16 character, int32 tag)
{
	std::erase_if(characterTable, [character](const auto& entry) { return entry.first == character; });
	characterTable.emplace_back(character, tag);
}

} // namespace Quillmark
