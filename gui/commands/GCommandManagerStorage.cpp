// The stored key assignments and macros of the command manager: the attribute form kept in the
// "Key Commands" file of the user's settings (and in the dialog's presets), the binary form of
// "Key Commands.bin", and the start-up load and exit save of the file.

#include "gui/commands/GCommandManager.h"

#include "archive/FArchive.h"
#include "archive/FAttributes.h"
#include "archive/FNewArchive.h"
#include "archive/FXmlArchive.h"
#include "base/OneTimeProcedure.h"
#include "components/FGlobalDefaultPool.h"
#include "core/AlertDialog.h"
#include "files/FNFileSystem.h"
#include "files/FNPath.h"
#include "files/FStream.h"

#include <cstring>
#include <string>
#include <utility>

namespace Quillmark {

namespace GCommandManagerDetail {
String translated(const char8* text);
}

namespace GCommandStorageDetail {

constexpr const char16* kFileName = u"Key Commands";
constexpr const char8* kRootName = "KeyCommands";
// Reading, the file shared with other readers.
constexpr int32 kOpenForReading = 5;

bool sameName(const String& text, const char8* other)
{
	return std::strcmp(text.text8(), other ? other : "") == 0;
}

// The name a command is stored under: its alias category when it has one.
const char8* groupNameOf(const GCommand& command)
{
	return command.getAliasCategory().isEmpty() ? command.getCategory().text8() : command.getAliasCategory().text8();
}

bool registerFileCallbacks()
{
	FGlobalDefaultPool::addLoadCallback(&GCommandManager::loadKeyCommandFiles);
	FGlobalDefaultPool::addSaveCallback(&GCommandManager::saveKeyCommandFile);
	return true;
}

OneTimeProcedure registerCallbacks(&registerFileCallbacks, "GCommandManager key-command files", 0);

} // namespace GCommandStorageDetail

// ---- look-up through alias categories ----

const char8* GCommandManager::resolveAlias(const char8* category, const char8* name) const
{
	GCommandCategory* alias = findAliasCategory(category);
	GCommand* record = alias ? alias->findCommand(name) : nullptr;
	return record ? record->getCategory().text8() : nullptr;
}

GCommand* GCommandManager::findCommandResolvingAlias(const char8* category, const char8* name)
{
	if(GCommand* command = findCommand(category, name))
		return command;
	const char8* real = resolveAlias(category, name);
	return real ? findCommand(real, name) : nullptr;
}

// ---- attribute form ----

bool GCommandManager::writeCommand(FAttributes& target, GCommand& command)
{
	if(command.getName().isEmpty())
		return false;
	target.setString8("Name", command.getName().text8());
	std::vector<GKeyCommand*> keys;
	if(!collectKeys(command.getCategory().text8(), command.getName().text8(), keys))
		return true;
	for(GKeyCommand* keyCommand : keys)
	{
		String text = keyCommand->getKey().makeDisplayString(false);
		text.toWideString();
		if(keys.size() < 2)
			target.setString16("Key", text.text16());
		else
			target.addToStringList16("Key", text.text16());
	}
	return true;
}

bool GCommandManager::writeCategories(FAttributes& target)
{
	std::vector<std::pair<std::string, std::vector<GCommand*>>> groups;
	for(GCommandCategory* category : categories)
		for(GCommand* command : category->getCommands())
		{
			const char8* groupName = GCommandStorageDetail::groupNameOf(*command);
			auto group = std::find_if(groups.begin(), groups.end(), [groupName](const auto& entry) { return entry.first == groupName; });
			if(group == groups.end())
				group = groups.insert(groups.end(), {std::string(groupName), {}});
			group->second.push_back(command);
		}
	for(auto& [groupName, commands] : groups)
	{
		auto* set = new FAttributes;
		set->setString8("Name", groupName.c_str());
		for(GCommand* command : commands)
		{
			auto* entry = new FAttributes;
			if(writeCommand(*entry, *command))
				set->addToSubList("Commands", entry);
			else
				entry->release();
		}
		target.addToSubList("Categories", set);
	}
	return true;
}

bool GCommandManager::writeMacros(FAttributes& target, const std::vector<GCommand*>& macros)
{
	if(!areMacrosEnabled())
		return true;
	for(GCommand* command : macros)
	{
		auto* macro = castTo<GMacroCommand>(command);
		if(!macro || macro->getName().isEmpty())
			continue;
		auto* set = new FAttributes;
		set->setString("Name", macro->getName());
		for(GCommand* step : macro->getSteps())
		{
			if(!step)
				continue;
			auto* entry = new FAttributes;
			entry->setString8("Category", GCommandStorageDetail::groupNameOf(*step));
			entry->setString("Name", step->getName());
			set->addToSubList("Commands", entry);
		}
		target.addToSubList("Macros", set);
	}
	return true;
}

bool GCommandManager::writeAllMacros(FAttributes& target)
{
	if(!areMacrosEnabled())
		return true;
	GCommandCategory* category = findCategory("Macro");
	if(!category)
		return true;
	return writeMacros(target, category->getCommands());
}

bool GCommandManager::writeAttributes(FAttributes& target)
{
	writeCategories(target);
	writeAllMacros(target);
	return target.count() > 0;
}

bool GCommandManager::readMacros(FAttributes& source)
{
	if(!areMacrosEnabled())
		return true;
	std::vector<std::pair<IPtr<GMacroCommand>, IPtr<FAttributes>>> read;
	while(FAttributes* element = source.nextFromSubList("Macros"))
	{
		IPtr<FAttributes> held = owned(element);
		String name;
		// A macro without a name is never written back: one stored so is skipped too.
		if(!element->getString("Name", name) || name.isEmpty())
			continue;
		// A text holds one width at a time: the two forms are taken from two copies.
		const std::string name8 = String(name).text8();
		name.toWideString();
		read.emplace_back(owned(new GMacroCommand(name8.c_str(), name.text16())), held);
	}
	if(read.empty())
		return true;

	GCommandCategory* category = findCategory("Macro");
	// Menu items name their macros without holding them: the macros a stored one replaces live
	// until the menus no longer show them.
	std::vector<IPtr<GCommand>> replaced;
	if(!category)
	{
		category = new GCommandCategory("Macro");
		categories.push_back(category);
	}
	else
		for(const auto& entry : read)
			while(GCommand* existing = category->findCommand(entry.first->getName().text8()))
			{
				replaced.emplace_back(existing);
				category->removeCommand(existing);
			}

	for(auto& [macro, element] : read)
	{
		macro->addRef();
		category->addCommand(macro);
		while(FAttributes* step = element->nextFromSubList("Commands"))
		{
			IPtr<FAttributes> heldStep = owned(step);
			String stepCategory;
			String stepName;
			step->getString("Category", stepCategory);
			step->getString("Name", stepName);
			if(GMacroCommand::isUndoOrRedo(stepCategory.text8(), stepName.text8()))
				continue;
			GCommand* command = findCommandResolvingAlias(stepCategory.text8(), stepName.text8());
			// A step that would make the macro run itself is dropped like Undo and Redo.
			if(command && command != macro.get() && GMacroCommand::checkStep(macro, command) == 0)
				macro->appendStep(command);
		}
	}
	if(!replaced.empty())
		refillMacroMenus();
	return true;
}

bool GCommandManager::readCategories(FAttributes& source)
{
	const bool pendingAtStart = countPendingKeyCommands() != 0;
	while(FAttributes* group = source.nextFromSubList("Categories"))
	{
		IPtr<FAttributes> heldGroup = owned(group);
		String groupName;
		if(!group->getString("Name", groupName))
			continue;
		if(!areMacrosEnabled() && GCommandStorageDetail::sameName(groupName, "Macro"))
			continue;
		while(FAttributes* entry = group->nextFromSubList("Commands"))
		{
			IPtr<FAttributes> heldEntry = owned(entry);
			String name;
			if(!entry->getString("Name", name))
				continue;
			GCommand* command = findCommandResolvingAlias(groupName.text8(), name.text8());
			const String category = command ? command->getCategory() : groupName;
			if(command)
				removeKeysOf(category.text8(), name.text8());

			std::vector<String> texts;
			if(const char16* single = entry->getString16("Key"))
				texts.emplace_back(single);
			else
				for(String text; entry->nextFromStringList("Key", text);)
					texts.push_back(text);
			for(String& text : texts)
			{
				text.toWideString();
				UKeyCode key;
				key.fromString(text.text16(), false);
				// A text naming no key stands for nothing, and modifiers alone are no key stroke
				// (their text would be written back empty); nor is a key that its own text would
				// bring back as another.
				if((key.character == 0 && key.virtualKey == 0) || !GKeyCommand::isKeptByText(key))
					continue;
				auto* keyCommand = new GKeyCommand(category.text8(), name.text8(), key);
				if(command)
				{
					if(GKeyCommand* taken = findKeyCommand(keyCommand->getKey()))
					{
						deferUpdate(kChanged);
						removeKeyCommand(taken);
					}
					insertKeyCommand(keyCommand);
				}
				else if(!pendingAtStart)
					addPendingKeyCommand(keyCommand);
				else
					keyCommand->release();
			}
		}
	}
	return true;
}

bool GCommandManager::readAttributes(FAttributes& source)
{
	readMacros(source);
	readCategories(source);
	if(areMacrosEnabled())
		refillMacroMenus();
	updateMenuKeys();
	deferUpdate(kChanged);
	return true;
}

// ---- binary form ----

bool GCommandManager::read(FArchive& archive)
{
	FStream* stream = archive.getStream();
	int32 count = 0;
	if(!stream || !stream->readInt32(count) || count <= 0)
		return true;
	for(int32 index = 0; index < count; ++index)
	{
		auto* record = new GKeyCommand(nullptr, nullptr, UKeyCode());
		const GKeyCommand::RecordRead result = record->readRecord(archive);
		// A record of a key that no key command holds has its known length: it alone is
		// dropped, and the records after it still apply.
		if(result == GKeyCommand::RecordRead::kKeyNotHeld)
		{
			record->release();
			continue;
		}
		if(result != GKeyCommand::RecordRead::kRead)
		{
			record->release();
			String message = GCommandManagerDetail::translated("Could not read keycommands");
			message.toWideString();
			Alert::showError(message.text16());
			return false;
		}
		const char8* category = record->getCategory().text8();
		const char8* name = record->getName().text8();
		const UKeyCode& key = record->getKey();
		// Modifiers alone are no key stroke: the key file has no text for them, and no key
		// assignment takes them.
		if(!key.isEmpty() && key.character == 0 && key.virtualKey == 0)
		{
			record->release();
			continue;
		}
		const bool hasKey = !key.isEmpty();
		if(findCommand(category, name))
		{
			if(hasKey)
			{
				if(GKeyCommand* taken = findKeyCommand(record->getKey()))
					removeKeyCommand(taken);
				insertKeyCommand(record);
			}
			else
			{
				removeKeysOf(category, name);
				record->release();
			}
		}
		else if(hasKey)
			addPendingKeyCommand(record);
		else
			record->release();
	}
	// The array is sorted by command: the first key of each run is the one its menu items show.
	const std::vector<GKeyCommand*> assigned = getKeyCommands();
	const GKeyCommand* previous = nullptr;
	for(GKeyCommand* keyCommand : assigned)
	{
		const bool first = !previous || previous->compare(keyCommand) != 0;
		previous = keyCommand;
		if(first)
			if(GCommand* command = findCommand(keyCommand->getCategory().text8(), keyCommand->getName().text8()))
				setMenuKey(command, keyCommand->getKey());
	}
	return archive.checkResult() == FArchive::kOk;
}

bool GCommandManager::write(FArchive& archive)
{
	FStream* stream = archive.getStream();
	if(!stream)
		return false;
	std::vector<GKeyCommand*> keyed;
	for(GKeyCommand* keyCommand : getKeyCommands())
	{
		GCommandCategory* category = findCategory(keyCommand->getCategory().text8());
		if(category && category->findCommand(keyCommand->getName().text8()))
			keyed.push_back(keyCommand);
	}
	std::vector<IPtr<GKeyCommand>> keyless;
	for(GCommandCategory* category : categories)
		for(GCommand* command : category->getCommands())
			if(!hasKeyCommand(category->getName().text8(), command->getName().text8()))
				keyless.push_back(owned(new GKeyCommand(category->getName().text8(), command->getName().text8(), UKeyCode())));
	if(!stream->writeInt32(int32(keyed.size() + keyless.size())))
		archive.setError(FArchive::kValueUnreadable);
	for(GKeyCommand* keyCommand : keyed)
		keyCommand->write(archive);
	for(auto& keyCommand : keyless)
		keyCommand->write(archive);
	return archive.checkResult() == FArchive::kOk;
}

// ---- the key-command file ----

void GCommandManager::loadKeyCommandFiles()
{
	GCommandManager& manager = instance();
	if((manager.getFlags() & kUseKeyCommandFiles) == 0)
		return;
	if(FXmlArchive::loadFromFile(GCommandStorageDetail::kFileName, GCommandStorageDetail::kRootName, &manager))
		return;
	FNFileSystem* files = FNFileSystem::instance();
	if(!files)
		return;
	// A stream keeps a reference on its path: the path lives on the heap.
	auto* path = new FNPath(u"Key Commands.bin", FNPath::kResourcesFolder, FPath::kFile, nullptr, false);
	FStream* stream = files->openFile(path, GCommandStorageDetail::kOpenForReading, nullptr);
	path->release();
	if(!stream)
		return;
	{
		FNewArchive archive(stream, false);
		// The file ships with the installation, which the user cannot change: a damaged one
		// is reported and left where it is.
		manager.read(archive);
	}
	files->closeFile(stream);
}

void GCommandManager::saveKeyCommandFile()
{
	if((instance().getFlags() & kUseKeyCommandFiles) != 0)
		saveKeyCommandsOf(&instance());
}

void GCommandManager::saveKeyCommandsOf(CmObject* object)
{
	if(!object)
		return;
	FXmlArchive::saveToFile(GCommandStorageDetail::kFileName, GCommandStorageDetail::kRootName, object, false);
}

} // namespace Quillmark
