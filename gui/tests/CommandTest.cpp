// Commands, macros, key commands and their binary record, and the registry of the command
// manager: registration with keys and aliases, stored assignments, key look-up, removal.

#include "CommandTestSupport.h"

#include "archive/FSimpleArchive.h"
#include "base/values/IntValue.h"
#include "files/FMemoryStream.h"

#include <map>
#include <random>

namespace Quillmark {

using namespace CommandTesting;

TEST_F(CommandFixture, CommandTitlesKeysAndDeactivation)
{
	GCommand save("File", "Save");
	EXPECT_STREQ(String(save.getTitle()).text8(), "Save");
	GCommand nameless("File", nullptr);
	EXPECT_TRUE(nameless.getTitle().isEmpty());
	const UKeyCode none;
	GCommand keyless("Edit", "Copy", u"Copy it", &none);
	EXPECT_EQ(keyless.countKeys(), 0);

	const struct
	{
		const char* category;
		const char* name;
		bool deactivatable;
	} cases[] = {{"Edit", "Key Commands", false}, {"Edit", "Select All", true}, {"File", "Quit", false},
	             {"File", "Save As", false},      {"Edit", "Undo", false},      {"View", "Save", true}};
	for(const auto& entry : cases)
		EXPECT_EQ(GCommand(entry.category, entry.name).canDeactivate(), entry.deactivatable) << entry.name;
	save.setActive(false);
	EXPECT_TRUE(save.isActive());
	GCommand selectAll("Edit", "Select All");
	selectAll.setActive(false);
	EXPECT_FALSE(selectAll.isActive());
	selectAll.setFlags(GCommand::kActive);
	EXPECT_FALSE(selectAll.canDeactivate());
	// Only names are compared, and only with commands.
	EXPECT_EQ(save.compare(&selectAll), 1);
	EXPECT_EQ(save.compare(nullptr), 0);
}

TEST_F(CommandFixture, IdentifiersSplitAtExactlyOneInnerBar)
{
	const struct
	{
		const char* text;
		bool splits;
	} cases[] = {{"Edit|Copy", true}, {"Edit|", false}, {"|Copy", false}, {"EditCopy", false}, {"a|b|c", false}};
	for(const auto& entry : cases)
		EXPECT_EQ(splitCommandId(entry.text).has_value(), entry.splits) << entry.text;
	auto pair = splitCommandId("Edit|Copy");
	EXPECT_EQ(pair->first, "Edit");
	EXPECT_EQ(pair->second, "Copy");
	EXPECT_EQ(GCommand::makeId("Edit", ""), "");
	EXPECT_EQ(GCommand::makeId("Edit", "Copy"), "Edit|Copy");
}

TEST_F(CommandFixture, MenuMessagesAndBoundValuesRunTheCommand)
{
	Log log;
	LogHandler handler("h", log, 0);
	manager.addCommandHandler(&handler);
	IPtr<GCommand> command = owned(new GCommand("Edit", "Copy"));
	IPtr<FMessage> canSelect = owned(new FMessage("MenuCanSelect"));
	EXPECT_EQ(command->notify(canSelect), -1);
	IPtr<FMessage> select = owned(new FMessage("MenuSelect"));
	EXPECT_EQ(command->notify(select), 1);
	IPtr<FMessage> other = owned(new FMessage("Other"));
	EXPECT_EQ(command->notify(other), 0);

	Binding::IntValue value(0, 1);
	command->update(&value, 0);
	value.setValue(1);
	command->update(&value, 0);
	EXPECT_EQ(log, (Log{"h? Edit/Copy", "h: Edit/Copy", "h: Edit/Copy"}));
	manager.removeCommandHandler(&handler);
}

TEST_F(CommandFixture, KeyCommandsKeepLowerCaseAndCompareByCommand)
{
	GKeyCommand shifted("Edit", "Copy", UKeyCode(u'A', 0, UKeyCode::kCommand));
	EXPECT_EQ(shifted.getKey().character, u'a');
	UKeyCode upper(u'A', 0, UKeyCode::kCommand);
	upper.normalize();
	EXPECT_EQ(shifted.getRawKey(), int32(upper.getRaw()));
	EXPECT_STREQ(String(shifted.getIdentifier()).text8(), "Edit|Copy");
	GKeyCommand other("Edit", "Copy", UKeyCode(u'q', 0, 0));
	EXPECT_TRUE(shifted.isEqual(&other));
	GKeyCommand later("Edit", "Paste", UKeyCode(u'v', 0, 0));
	EXPECT_LT(shifted.compare(&later), 0);
	EXPECT_GT(later.compare(&shifted), 0);
}

TEST_F(CommandFixture, BinaryRecordsCarryWideCharactersInTheFlagBit)
{
	const struct
	{
		char16 character;
		uint8 virtualKey;
		uint8 bytes[3];
		char16 readCharacter;
		uint8 readVirtualKey;
	} cases[] = {{u'\u00E9', 9, {0xE9, 9, 0x04}, u'\u00E9', 9},
	             {u'\u4E2D', 0, {0x2D, 0x4E, 0x84}, u'\u4E2D', 0},
	             // The record holds one of the two: a key with both is its virtual key.
	             {u'\u4E2D', 9, {0, 9, 0x04}, 0, 9}};
	for(const auto& entry : cases)
	{
		IPtr<FMemoryStream> stream = owned(new FMemoryStream);
		GKeyCommand written("Ed", "Go", UKeyCode(entry.character, entry.virtualKey, UKeyCode::kCommand));
		{
			FSimpleArchive archive(stream, 1);
			ASSERT_TRUE(written.write(archive));
		}
		// Two counted texts of 3 bytes each, then the key.
		ASSERT_EQ(stream->getSize(), 4 + 3 + 4 + 3 + 3);
		const uint8* key = stream->getData() + 14;
		EXPECT_EQ(key[0], entry.bytes[0]);
		EXPECT_EQ(key[1], entry.bytes[1]);
		EXPECT_EQ(key[2], entry.bytes[2]);
		stream->rewind();
		GKeyCommand read;
		FSimpleArchive reader(stream, 0);
		ASSERT_TRUE(read.read(reader));
		EXPECT_EQ(read.getKey().character, entry.readCharacter);
		EXPECT_EQ(read.getKey().virtualKey, entry.readVirtualKey);
		EXPECT_EQ(read.getKey(), written.getKey());
		EXPECT_TRUE(read.isEqual(&written));
	}
}

TEST_F(CommandFixture, DamagedRecordsFailWithoutReadingOn)
{
	const struct
	{
		const char* name;
		std::vector<uint8> bytes;
	} cases[] = {
	    {"negative count", {0xFF, 0xFF, 0xFF, 0xFF}},
	    {"count beyond the data", {0xFF, 0xFF, 0xFF, 0x7F, 'a'}},
	    {"short key", {2, 0, 0, 0, 'a', 0, 2, 0, 0, 0, 'b', 0, 1}},
	    {"empty", {}},
	};
	for(const auto& entry : cases)
	{
		std::vector<uint8> data = entry.bytes;
		IPtr<FMemoryStream> stream = owned(new FMemoryStream(data.data(), int64(data.size())));
		FSimpleArchive reader(stream, 0);
		GKeyCommand read;
		EXPECT_FALSE(read.read(reader)) << entry.name;
	}
}

TEST_F(CommandFixture, MacroStepsAreHeldAndCyclesAreFound)
{
	manager.setMacrosEnabled(true);
	GCommand* step = manager.addCommand("Edit", "Copy", nullptr, nullptr, nullptr);
	auto* first = static_cast<GMacroCommand*>(manager.addMacro("First", u"First"));
	auto* second = static_cast<GMacroCommand*>(manager.addMacro("Second", u"Second"));
	ASSERT_NE(first, nullptr);
	EXPECT_EQ(manager.addMacro("First", nullptr), nullptr);
	EXPECT_FALSE(first->canExecute(nullptr));
	first->appendStep(step);
	first->appendStep(step);
	second->appendStep(step);
	// Removing the command takes its first occurrence out of every macro; the second stays
	// and is still alive.
	manager.removeCommand("Edit", "Copy");
	EXPECT_EQ(first->getStepCount(), 1);
	EXPECT_EQ(second->getStepCount(), 0);
	EXPECT_STREQ(first->getStep(0)->getName().text8(), "Copy");
	EXPECT_EQ(manager.findCommand("Edit", "Copy"), nullptr);

	// first -> nested -> second: adding first to second closes a cycle.
	IPtr<GMacroCommand> nested = owned(new GMacroCommand("Nested", nullptr));
	nested->appendStep(second);
	first->appendStep(nested);
	EXPECT_EQ(GMacroCommand::checkStep(second, first), 2);
	EXPECT_EQ(GMacroCommand::checkStep(second, step), 0);
	IPtr<GCommand> undo = owned(new GCommand("Edit", "Undo"));
	EXPECT_EQ(GMacroCommand::checkStep(second, undo), 1);
	// Macros that already form a cycle are looked into once each.
	second->appendStep(first);
	IPtr<GMacroCommand> outsider = owned(new GMacroCommand("Outsider", nullptr));
	EXPECT_FALSE(GMacroCommand::containsDeep(outsider, first));

	// Positions outside the steps: insert appends, removal does nothing.
	const int32 before = first->getStepCount();
	first->insertStep(undo, 99);
	EXPECT_EQ(first->getStep(before), undo.get());
	first->removeStepAt(-1);
	first->removeStepAt(99);
	EXPECT_EQ(first->getStepCount(), before + 1);
	// Cyclic macros hold each other; break the ring so that they can go.
	second->removeAllOccurrences(first);
}

TEST_F(CommandFixture, RegistrationAssignsDefaultKeysOnce)
{
	const UKeyCode copyKey = ctrl(u'c');
	GCommand* copy = manager.addCommand("Edit", "Copy", nullptr, &copyKey, nullptr);
	ASSERT_NE(copy, nullptr);
	EXPECT_EQ(manager.addCommand("Edit", "Copy", nullptr, &copyKey, nullptr), copy);
	EXPECT_EQ(copy->countKeys(), 2);
	EXPECT_EQ(manager.getKeyCommands().size(), 1u);

	// A second command with the same default key does not get it.
	GCommand* duplicate = manager.addCommand("Edit", "Duplicate", nullptr, &copyKey, nullptr);
	EXPECT_EQ(duplicate->countKeys(), 0);
	ASSERT_NE(manager.findKeyCommand(UKeyCode(u'C', 0, UKeyCode::kControl)), nullptr);

	// Modifiers alone are no key; while locked nothing is assigned.
	EXPECT_TRUE(manager.assignKey("Edit", "Copy", UKeyCode(0, 0, UKeyCode::kShift)));
	EXPECT_EQ(manager.getKeyCommands().size(), 1u);
	manager.setLocked(true);
	EXPECT_FALSE(manager.assignKey("Edit", "Copy", ctrl(u'k')));
	EXPECT_EQ(manager.addCommand("Edit", "Locked", nullptr, nullptr, nullptr), nullptr);
	const CommandRecord records[] = {{"View", "Zoom", 'z', 0, UKeyCode::kControl, "Zoom", nullptr, nullptr}};
	manager.registerCommands(records, 1);
	manager.setLocked(false);
	EXPECT_EQ(manager.findCommand("View", "Zoom"), nullptr);
	manager.registerCommands(records, 1);
	ASSERT_NE(manager.findCommand("View", "Zoom"), nullptr);
	EXPECT_TRUE(manager.hasKeyCommand("View", "Zoom"));
	EXPECT_TRUE(manager.hasKeyCommand("View", nullptr));

	// User keys go with a reset to the defaults.
	EXPECT_TRUE(manager.assignKey("Edit", "Duplicate", ctrl(u'd')));
	EXPECT_TRUE(manager.resetToDefaultKeys());
	EXPECT_FALSE(manager.hasKeyCommand("Edit", "Duplicate"));
	EXPECT_TRUE(manager.hasKeyCommand("Edit", "Copy"));
	EXPECT_EQ(manager.unassignKey(ctrl(u'c')), nullptr);
	EXPECT_FALSE(manager.hasKeyCommand("Edit", "Copy"));
}

TEST_F(CommandFixture, StoredAssignmentsWaitForTheirCommandAndWin)
{
	const UKeyCode key = ctrl(u'x');
	manager.addCommand("Edit", "Cut", nullptr, &key, nullptr);
	manager.addPendingKeyCommand(new GKeyCommand("Tools", "Scissors", key));
	EXPECT_EQ(manager.countPendingKeyCommands(), 1);
	EXPECT_FALSE(manager.hasKeyCommand("Tools", "Scissors"));
	manager.addCommand("Tools", "Scissors", nullptr, nullptr, nullptr);
	EXPECT_EQ(manager.countPendingKeyCommands(), 0);
	EXPECT_TRUE(manager.hasKeyCommand("Tools", "Scissors"));
	EXPECT_FALSE(manager.hasKeyCommand("Edit", "Cut"));
}

// Keys assigned, taken, removed and applied from waiting assignments in a random order: the key
// list is sorted by category, then name, and each command's keys stay in the order they came.
TEST_F(CommandFixture, TheKeyListStaysSortedByCommandWithEachCommandsKeysInTheOrderTheyCame)
{
	using Owner = std::pair<std::string, std::string>;
	// "A"/"bz" before "Ab"/"c": categories compare first, whatever the names.
	const std::vector<Owner> owners = {{"Ab", "c"}, {"A", "bz"}, {"B", "x"}, {"A", "a"}, {"Ab", "a"}};
	for(const Owner& owner : owners)
		manager.addCommand(owner.first.c_str(), owner.second.c_str(), nullptr);
	std::map<Owner, std::vector<int32>> model;
	std::map<int32, Owner> holder;
	auto keyOf = [](int number) { return UKeyCode(char16(0x4E00 + number), 0, UKeyCode::kControl); };
	auto take = [&](int32 raw) {
		if(auto held = holder.find(raw); held != holder.end())
		{
			std::erase(model[held->second], raw);
			holder.erase(held);
		}
	};
	auto check = [&](const std::string& step) {
		std::vector<std::string> expected;
		for(const auto& [owner, raws] : model)
			for(int32 raw : raws)
				expected.push_back(owner.first + "/" + owner.second + " " + std::to_string(raw));
		std::vector<std::string> listed;
		for(GKeyCommand* entry : manager.getKeyCommands())
			listed.push_back(std::string(entry->getCategory().text8()) + "/" + entry->getName().text8() + " " +
			                 std::to_string(entry->getRawKey()));
		ASSERT_EQ(listed, expected) << step;
		for(const Owner& owner : owners)
		{
			std::vector<GKeyCommand*> found;
			EXPECT_EQ(manager.collectKeys(owner.first.c_str(), owner.second.c_str(), found), !model[owner].empty()) << step;
			EXPECT_EQ(manager.hasKeyCommand(owner.first.c_str(), owner.second.c_str()), !model[owner].empty()) << step;
			std::vector<int32> raws;
			for(GKeyCommand* entry : found)
				raws.push_back(entry->getRawKey());
			EXPECT_EQ(raws, model[owner]) << step;
		}
	};
	std::mt19937 random(11);
	for(int step = 0; step < 600; ++step)
	{
		const Owner& owner = owners[random() % owners.size()];
		const UKeyCode key = keyOf(int(random() % 40));
		const int32 raw = GKeyCommand::makeRawKey(key);
		const std::string label = std::to_string(step) + ": " + owner.first + "/" + owner.second;
		switch(random() % 8)
		{
		case 0:
			manager.unassignKey(key);
			take(raw);
			break;
		case 1:
			manager.removeKeysOf(owner.first.c_str(), owner.second.c_str());
			for(int32 held : model[owner])
				holder.erase(held);
			model[owner].clear();
			break;
		case 2:
			// A key read from a stored form takes its key from the command that has it.
			if(GKeyCommand* taken = manager.findKeyCommand(key))
				manager.removeKeyCommand(taken);
			take(raw);
			[[fallthrough]];
		default:
			if(manager.assignKey(owner.first.c_str(), owner.second.c_str(), key))
			{
				model[owner].push_back(raw);
				holder[raw] = owner;
			}
			else
				EXPECT_TRUE(holder.count(raw)) << label;
			break;
		}
		if(step % 20 == 0)
			check(label);
	}
	check("the random steps");

	// Waiting keys of a command registered later take their keys, in the order they were read:
	// a key read twice goes where it was read last.
	const int waiting[] = {3, 17, 3, 25};
	for(int number : waiting)
		manager.addPendingKeyCommand(new GKeyCommand("A", "late", keyOf(number)));
	manager.addPendingKeyCommand(new GKeyCommand("A", "later", keyOf(5)));
	EXPECT_EQ(manager.countPendingKeyCommands(), 5);
	manager.addCommand("A", "late", nullptr);
	EXPECT_EQ(manager.countPendingKeyCommands(), 1);
	for(int number : waiting)
	{
		const int32 raw = GKeyCommand::makeRawKey(keyOf(number));
		take(raw);
		model[{"A", "late"}].push_back(raw);
		holder[raw] = {"A", "late"};
	}
	check("the waiting keys");
	manager.clearKeyCommands();
	model.clear();
	check("cleared");
}

TEST_F(CommandFixture, AliasCategoriesAreLookedThroughOnce)
{
	manager.addCommand("Edit", "Cut", nullptr, nullptr, "Old");
	EXPECT_EQ(manager.findCommand("Old", "Cut"), nullptr);
	manager.addCategory("Old");
	EXPECT_NE(manager.findCommand("Old", "Cut"), nullptr);

	// An alias equal to its own category, filed while locked: the record names an alias
	// category again. The look-up ends.
	manager.setLocked(true);
	EXPECT_EQ(manager.addCommand("Old", "Paste", nullptr, nullptr, "Old"), nullptr);
	manager.setLocked(false);
	EXPECT_EQ(manager.findCommand("Old", "Paste"), nullptr);
	EXPECT_EQ(manager.performCommand("Old", "Paste"), 1);
}

} // namespace Quillmark
