#pragma once
// The key assignments of every command of a manager, one line per command ("Category/Name: raw
// keys…"), so that two managers compare equal exactly when they assign the same keys; and the
// round trip the key-command fuzz targets end with.

#include "archive/FAttributes.h"
#include "archive/FXmlArchive.h"
#include "files/FMemoryStream.h"
#include "gui/commands/GCommandManager.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace Quillmark::Fuzz {

inline std::vector<std::string> keyAssignments(GCommandManager& manager)
{
	std::vector<std::string> out;
	for(GCommandCategory* category : manager.getCategories())
		for(GCommand* command : category->getCommands())
		{
			std::string line = std::string(category->getName().text8()) + "/" + command->getName().text8() + ":";
			std::vector<GKeyCommand*> keys;
			manager.collectKeys(category->getName().text8(), command->getName().text8(), keys);
			for(GKeyCommand* key : keys)
				line += " " + std::to_string(key->getRawKey());
			out.push_back(line);
		}
	return out;
}

// The manager's state, written as attributes and read into a fresh manager with the same commands,
// assigns the same keys, and so does the key file's text written of it; the process stops where
// it does not. Both managers end empty.
inline void checkAttributesRoundTrip(GCommandManager& manager, void (*registerCommands)(GCommandManager&))
{
	IPtr<FAttributes> tree = owned(new FAttributes);
	manager.writeAttributes(*tree);
	{
		GCommandManager fresh;
		registerCommands(fresh);
		tree->rewindAllLists();
		if(!fresh.readAttributes(*tree) || keyAssignments(fresh) != keyAssignments(manager))
			std::abort();
		fresh.removeAllCommands();
	}
	IPtr<FMemoryStream> text = owned(new FMemoryStream);
	if(FXmlArchive::saveObject(text, "KeyCommands", &manager))
	{
		GCommandManager fresh;
		registerCommands(fresh);
		text->rewind();
		if(!FXmlArchive::loadObject(text, "KeyCommands", &fresh) || keyAssignments(fresh) != keyAssignments(manager))
			std::abort();
		fresh.removeAllCommands();
	}
	manager.removeAllCommands();
	manager.setMacrosEnabled(false);
}

} // namespace Quillmark::Fuzz
