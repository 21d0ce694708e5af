// The stored key assignments: the attribute tree written and read back, the cases of reading a
// stored tree onto registered commands, the binary records, and the loader's order over the
// user's settings folder and the bundle's resources.

#include "CommandTestSupport.h"

#include "archive/FAttributes.h"
#include "archive/FNewArchive.h"
#include "archive/FXmlArchive.h"
#include "core/AlertDialog.h"
#include "TemporaryHome.h"
#include "core/System.h"
#include "core/tests/TemporaryBundle.h"
#include "files/FMemoryStream.h"

#include <expat.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <csignal>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <functional>
#include <sstream>

namespace Quillmark {

using namespace CommandTesting;

namespace KeyCommandStorageTesting {

// The result of fromString() is not checked, so callers should pass texts that name a key.
UKeyCode key(const char16* text)
{
	UKeyCode code;
	code.fromString(text, false);
	return code;
}

// Keys come back as display texts in the order in which collectKeys() finds them. The expectations
// rely on that order: a default key stands before one added later.
std::vector<std::string> keysOf(GCommandManager& manager, const char8* category, const char8* name)
{
	std::vector<GKeyCommand*> found;
	manager.collectKeys(category, name, found);
	std::vector<std::string> texts;
	for(GKeyCommand* entry : found)
		texts.push_back(String(entry->getKey().makeDisplayString(false)).text8());
	return texts;
}

// Parses the text and prints it again, so an expected key has the same display form as the results
// of keysOf(), however modifiers are spelled there.
std::string text(const char16* wide)
{
	return String(key(wide).makeDisplayString(false)).text8();
}

// One stored command: no "Key" with an empty list and single = false, one text with single.
struct Stored
{
	const char8* name;
	std::vector<const char16*> keys;
	// The writer uses a plain text for one key and a list for several, and the reader has to
	// accept both. This picks the form that group() builds.
	bool single = false;
};

// The caller owns the result and normally passes it straight to readTree(). A command without keys
// gets no "Key" attribute at all, which is how a stored tree says that the command has lost its
// keys.
FAttributes* group(const char8* name, const std::vector<Stored>& commands)
{
	auto* set = new FAttributes;
	set->setString8("Name", name);
	for(const Stored& stored : commands)
	{
		auto* entry = new FAttributes;
		entry->setString8("Name", stored.name);
		for(const char16* keyText : stored.keys)
			if(stored.single)
				entry->setString16("Key", keyText);
			else
				entry->addToStringList16("Key", keyText);
		set->addToSubList("Commands", entry);
	}
	return set;
}

// Each step is stored by category and name, in the order given. The category may be an alias such
// as "Old", which the reader has to resolve.
FAttributes* macro(const char16* name, const std::vector<std::pair<const char8*, const char8*>>& steps)
{
	auto* set = new FAttributes;
	set->setString16("Name", name);
	for(auto [category, command] : steps)
	{
		auto* step = new FAttributes;
		step->setString8("Category", category);
		step->setString8("Name", command);
		set->addToSubList("Commands", step);
	}
	return set;
}

// Records the alerts while it is installed.
struct Alerts : Alert::IDialog, Core::ITProvider<Alert::IDialog>
{
	// The provider in place before is kept and put back by the destructor, so instances must end
	// in the reverse order of their creation. A local variable in a test does that by itself.
	Alerts() : previous(Core::currentProvider<Alert::IDialog>) { Core::currentProvider<Alert::IDialog> = this; }
	~Alerts() override { Core::currentProvider<Alert::IDialog> = previous; }
	Alert::IDialog* get() override { return this; }
	Alert::Result run(const Alert::Configuration& configuration) override
	{
		messages.push_back(configuration.message);
		// No window opens: the message has been noted and the caller gets a default result at
		// once.
		return {};
	}
	std::vector<std::u16string> messages;
	Core::ITProvider<Alert::IDialog>* previous;
};

// Edit (Cut Ctrl+X, Copy Ctrl+C, Trim under the alias Old) and File (Close Ctrl+W).
class StorageFixture : public CommandFixture
{
protected:
	// Some tests call this again half way to have the default keys back before they read a stored
	// form. It must therefore stay repeatable within one test.
	void SetUp() override
	{
		CommandFixture::SetUp();
		const UKeyCode cut = ctrl(u'x');
		const UKeyCode copy = ctrl(u'c');
		const UKeyCode close = ctrl(u'w');
		manager.addCommand("Edit", "Cut", u"Cut", &cut, nullptr);
		manager.addCommand("Edit", "Copy", u"Copy", &copy, nullptr);
		// Trim has no default key, so any key found on it was assigned or read. Its alias makes
		// the stored tree name the group "Old" although the command lives in "Edit".
		manager.addCommand("Edit", "Trim", u"Trim", nullptr, "Old");
		manager.addCommand("File", "Close", u"Close", &close, nullptr);
	}
	// Reads the groups (adopted) and the macros (adopted) as one stored tree.
	void readTree(std::vector<FAttributes*> groups, std::vector<FAttributes*> macros = {})
	{
		auto tree = owned(new FAttributes);
		for(FAttributes* set : groups)
			tree->addToSubList("Categories", set);
		// Without macros the tree gets no "Macros" list, which is also what the manager writes
		// while macros are off.
		for(FAttributes* set : macros)
			tree->addToSubList("Macros", set);
		EXPECT_TRUE(manager.readAttributes(*tree));
	}
	std::vector<std::string> keys(const char8* category, const char8* name) { return keysOf(manager, category, name); }
};

// A key-command record as the binary file holds it.
void putRecord(std::string& out, const std::string& category, const std::string& name, uint8 b0, uint8 b1, uint8 b2)
{
	// A text is a four-byte length in the machine's byte order, then the characters with their
	// terminating zero, which the length counts. "Edit" gives 5 and five bytes; an empty text
	// gives 0 and nothing after it.
	auto putText = [&out](const std::string& value) {
		const int32 n = value.empty() ? 0 : int32(value.size() + 1);
		out.append(reinterpret_cast<const char*>(&n), 4);
		if(n)
			out.append(value.c_str(), value.size() + 1);
	};
	putText(category);
	putText(name);
	// The last byte holds the modifiers, and its bit 0x80 changes what the middle byte means.
	// Without the bit the middle byte is the virtual key; with it, the high byte of the character.
	// So 0x14, 0x01, 0x80 | kControl is Control with U+0114.
	out.push_back(char(b0));
	out.push_back(char(b1));
	out.push_back(char(b2));
}

// The count is written as given and need not match the body. A count of 2 before a single record
// makes a file that ends too early.
std::string records(int32 count, const std::string& body)
{
	std::string out(reinterpret_cast<const char*>(&count), 4);
	return out + body;
}

// The text of the key as a key command made of it holds it.
std::string shown(const UKeyCode& key)
{
	return String(GKeyCommand(nullptr, nullptr, key).getKey().makeDisplayString(false)).text8();
}

// Every command's raw keys, one line a command: two managers with the same lines assign the
// same keys.
std::vector<std::string> assignments(GCommandManager& manager)
{
	// Raw keys are compared instead of display texts, because two different keys can share one
	// text. A command without keys still gets its line, such as "Edit/Trim:", so a lost key shows
	// too. Pending keys belong to no registered command and do not appear.
	std::vector<std::string> out;
	for(GCommandCategory* category : manager.getCategories())
		for(GCommand* command : category->getCommands())
		{
			std::string line = std::string(category->getName().text8()) + "/" + command->getName().text8() + ":";
			std::vector<GKeyCommand*> found;
			manager.collectKeys(category->getName().text8(), command->getName().text8(), found);
			for(GKeyCommand* entry : found)
				line += " " + std::to_string(entry->getRawKey());
			out.push_back(line);
		}
	return out;
}

// Copies the bytes out, so that the result outlives the stream.
std::string bytesOf(FMemoryStream& stream)
{
	int64 size = 0;
	stream.getStreamSize(&size);
	return std::string(reinterpret_cast<const char*>(stream.getData()), size_t(size));
}

// "Key Commands.bin" and the key file as the manager writes them, and the manager reading them.
std::string binaryOf(GCommandManager& manager)
{
	FMemoryStream stream;
	FNewArchive archive(&stream, true);
	EXPECT_TRUE(manager.write(archive));
	return bytesOf(stream);
}

bool readBinary(GCommandManager& manager, const std::string& bytes)
{
	// The constructor takes a non-const pointer, hence the cast. The archive on this stream is
	// opened for reading.
	FMemoryStream stream(const_cast<char*>(bytes.data()), int64(bytes.size()));
	FNewArchive archive(&stream, false);
	return manager.read(archive);
}

std::string xmlOf(GCommandManager& manager)
{
	FMemoryStream stream;
	// The name given here becomes the root element, and readXml() has to ask for the same one.
	EXPECT_TRUE(FXmlArchive::saveObject(&stream, "KeyCommands", &manager));
	return bytesOf(stream);
}

bool readXml(GCommandManager& manager, const std::string& bytes)
{
	IPtr<FMemoryStream> stream = owned(new FMemoryStream(const_cast<char*>(bytes.data()), int64(bytes.size())));
	return FXmlArchive::loadObject(stream, "KeyCommands", &manager);
}

} // namespace KeyCommandStorageTesting

using namespace KeyCommandStorageTesting;

TEST_F(StorageFixture, KeysAreStoredAsListTextOrNothingAndReadBackExactly)
{
	// Cut's default Ctrl+X goes first, so that exactly the three keys assigned next are stored.
	manager.removeKeysOf("Edit", "Cut");
	for(char16 letter : {u'a', u'b', u'd'})
		manager.assignKey("Edit", "Cut", ctrl(letter));
	manager.removeKeysOf("File", "Close");
	auto tree = owned(new FAttributes);
	ASSERT_TRUE(manager.writeAttributes(*tree));
	EXPECT_EQ(tree->getAttributes("Macros"), nullptr);

	std::map<std::string, FAttributes*> stored;
	std::vector<std::string> groups;
	// Entries from nextFromSubList() come with a reference. They are kept here to the end of the
	// test, because the map holds bare pointers that are used after the loops.
	std::vector<IPtr<FAttributes>> held;
	while(FAttributes* set = tree->nextFromSubList("Categories"))
	{
		held.push_back(owned(set));
		groups.push_back(set->getString8("Name"));
		while(FAttributes* entry = set->nextFromSubList("Commands"))
		{
			held.push_back(owned(entry));
			stored[entry->getString8("Name")] = entry;
		}
	}
	// Trim goes under its alias category; Close, without keys, stands without "Key".
	EXPECT_EQ(groups, (std::vector<std::string>{"Edit", "Old", "File"}));
	std::vector<std::string> cutKeys;
	for(String entry; stored["Cut"]->nextFromStringList("Key", entry);)
		cutKeys.push_back(entry.text8());
	EXPECT_EQ(cutKeys, (std::vector<std::string>{text(u"Control+A"), text(u"Control+B"), text(u"Control+D")}));
	// A single key is read as plain text, not as a list like Cut's three.
	ASSERT_NE(stored["Copy"]->getString8("Key"), nullptr);
	EXPECT_EQ(std::string(stored["Copy"]->getString8("Key")), text(u"Control+C"));
	EXPECT_FALSE(stored["Close"]->contains("Key"));

	// Brings back the defaults, Ctrl+X for Cut and Ctrl+W for Close. The checks below then show
	// that reading replaces default keys and also takes them away.
	manager.resetToDefaultKeys();
	// The loops above moved the lists to their ends, including Cut's own list of keys. Without
	// rewinding, the reader would start where they stopped.
	tree->rewindAllLists();
	manager.readAttributes(*tree);
	EXPECT_EQ(keys("Edit", "Cut"), (std::vector<std::string>{text(u"Control+A"), text(u"Control+B"), text(u"Control+D")}));
	EXPECT_EQ(keys("Edit", "Copy"), std::vector<std::string>{text(u"Control+C")});
	EXPECT_TRUE(keys("File", "Close").empty());
}

TEST_F(StorageFixture, ReadingAStoredTree)
{
	struct Case
	{
		const char* label;
		std::function<void()> run;
	};
	// Each case starts from the fixture's four commands and their default keys, so the cases do
	// not depend on their order.
	const std::vector<Case> cases = {
	    {"a command without Key loses its default key; unmentioned ones keep theirs",
	     [this] {
		     // Copy stands in the tree without "Key" and loses Ctrl+C. Cut is not in the tree at
		     // all and keeps Ctrl+X.
		     readTree({group("Edit", {{"Copy"}})});
		     EXPECT_TRUE(keys("Edit", "Copy").empty());
		     EXPECT_EQ(keys("Edit", "Cut"), std::vector<std::string>{text(u"Control+X")});
	     }},
	    {"an alias group assigns to the real category and is written under the alias again",
	     [this] {
		     readTree({group("Old", {{"Trim", {u"Control+T"}, true}})});
		     EXPECT_EQ(keys("Edit", "Trim"), std::vector<std::string>{text(u"Control+T")});
		     auto tree = owned(new FAttributes);
		     // Writes the categories alone; this case has no interest in macros.
		     manager.writeCategories(*tree);
		     bool found = false;
		     while(FAttributes* set = tree->nextFromSubList("Categories"))
		     {
			     if(std::string(set->getString8("Name")) == "Old")
				     if(FAttributes* entry = set->nextFromSubList("Commands"))
				     {
					     found = std::string(entry->getString8("Name")) == "Trim" && entry->contains("Key");
					     entry->release();
				     }
			     set->release();
		     }
		     EXPECT_TRUE(found);
	     }},
	    {"a key held by another command moves to the stored one",
	     [this] {
		     readTree({group("File", {{"Close", {u"Control+X"}, true}})});
		     EXPECT_EQ(keys("File", "Close"), std::vector<std::string>{text(u"Control+X")});
		     EXPECT_TRUE(keys("Edit", "Cut").empty());
	     }},
	    {"a text that names no key is skipped, and so are modifiers alone, whose text is written back empty, and a "
	     "lone surrogate, which no key file carries",
	     [this] {
		     readTree({group("Edit", {{"Cut", {u"", u"Bogus+", u"Control+\xDABC"}}, {"Copy", {u"Control+Shift+"}}})});
		     EXPECT_TRUE(keys("Edit", "Cut").empty());
		     EXPECT_TRUE(keys("Edit", "Copy").empty());
		     // If modifiers alone or an empty text had been taken as a key, an empty key code
		     // could now belong to a command.
		     EXPECT_EQ(manager.findKeyCommand(UKeyCode()), nullptr);
	     }},
	    {"keys of an unknown command wait and apply when it registers",
	     [this] {
		     // No command Plug/Later exists yet and nothing else is pending, so the key is kept
		     // and given out when addCommand() registers the command.
		     readTree({group("Plug", {{"Later", {u"Control+L"}, true}})});
		     EXPECT_EQ(manager.countPendingKeyCommands(), 1);
		     manager.addCommand("Plug", "Later", u"Later");
		     EXPECT_EQ(keys("Plug", "Later"), std::vector<std::string>{text(u"Control+L")});
	     }},
	    {"with assignments pending already, further unknown keys are dropped",
	     [this] {
		     manager.addPendingKeyCommand(new GKeyCommand("Plug", "First", ctrl(u'f')));
		     readTree({group("Plug", {{"Later", {u"Control+L"}, true}})});
		     // The one still waiting is Plug/First. Later's key was not added to it.
		     EXPECT_EQ(manager.countPendingKeyCommands(), 1);
	     }},
	    {"macros off: the group Macro is skipped and no Macros are read or written",
	     [this] {
		     readTree({group("Macro", {{"Mine", {u"Control+M"}, true}})}, {macro(u"Mine", {{"Edit", "Cut"}})});
		     EXPECT_EQ(manager.findCategory("Macro"), nullptr);
		     // The group was passed over altogether: its key did not end up among the pending keys
		     // of unknown commands either.
		     EXPECT_EQ(manager.countPendingKeyCommands(), 0);
	     }},
	};
	for(const Case& c : cases)
	{
		SCOPED_TRACE(c.label);
		// The first round ends the set-up that the test framework made, and the framework's own
		// TearDown() later matches the last SetUp() here. The calls stay in pairs.
		TearDown();
		SetUp();
		c.run();
	}
}

TEST_F(StorageFixture, StoredMacroReplacesItsNamesakeWithoutUndoRedoOrItself)
{
	manager.setMacrosEnabled(true);
	manager.addCommand("Edit", "Undo", u"Undo");
	GCommand* old = manager.addMacro("Mine", u"Mine");
	ASSERT_NE(old, nullptr);
	// Keeps the old macro alive after the manager lets go of it. Otherwise the new macro could be
	// allocated at the same address and the comparison of the two pointers would mean nothing.
	IPtr<GCommand> watch(old);
	// A macro stored with an empty name is never written back: it is skipped as one without.
	readTree({group("Macro", {{"Mine", {u"Control+M"}, true}})},
	         {macro(u"", {{"Edit", "Cut"}}),
	          macro(u"Mine", {{"Edit", "Undo"}, {"Old", "Trim"}, {"Macro", "Mine"}, {"Edit", "Redo"}, {"Edit", "Cut"}, {"No", "Such"}})});
	auto* mine = castTo<GMacroCommand>(manager.findCommand("Macro", "Mine"));
	ASSERT_NE(mine, nullptr);
	EXPECT_NE(mine, old);
	std::vector<std::string> steps;
	for(GCommand* step : mine->getSteps())
		steps.push_back(step->getName().text8());
	// Of the six steps two remain, in their stored order. "Old" leads to Edit/Trim, while Undo,
	// Redo, the macro itself and the unknown command are left out.
	EXPECT_EQ(steps, (std::vector<std::string>{"Trim", "Cut"}));
	EXPECT_EQ(keys("Macro", "Mine"), std::vector<std::string>{text(u"Control+M")});
	// One macro means that the old Mine was replaced, not joined, and that the one with the empty
	// name was not created.
	EXPECT_EQ(manager.findCategory("Macro")->getCommandCount(), 1);

	auto tree = owned(new FAttributes);
	manager.writeAttributes(*tree);
	FAttributes* stored = tree->nextFromSubList("Macros");
	ASSERT_NE(stored, nullptr);
	IPtr<FAttributes> heldStored = owned(stored);
	EXPECT_STREQ(stored->getString8("Name"), "Mine");
	FAttributes* first = stored->nextFromSubList("Commands");
	ASSERT_NE(first, nullptr);
	// The step was resolved to Edit/Trim but is written under the alias, as the command's group
	// is.
	EXPECT_STREQ(first->getString8("Category"), "Old");
	first->release();
}

TEST_F(StorageFixture, BinaryRecords)
{
	auto readBytes = [this](const std::string& bytes) {
		FMemoryStream stream(const_cast<char*>(bytes.data()), int64(bytes.size()));
		FNewArchive archive(&stream, false);
		return manager.read(archive);
	};
	Alerts alerts;

	// A file with no records is valid and leaves all keys as they are.
	EXPECT_TRUE(readBytes(records(0, "")));
	EXPECT_EQ(keys("Edit", "Cut"), std::vector<std::string>{text(u"Control+X")});

	// A keyless record removes the keys; a keyed one adds its key; keyed records of unknown
	// commands wait.
	std::string body;
	putRecord(body, "Edit", "Cut", 0, 0, 0);
	putRecord(body, "Plug", "Later", 'l', 0, UKeyCode::kControl);
	putRecord(body, "File", "Close", 0x14, 0x01, 0x80 | UKeyCode::kControl);
	EXPECT_TRUE(readBytes(records(3, body)));
	EXPECT_TRUE(keys("Edit", "Cut").empty());
	EXPECT_EQ(manager.countPendingKeyCommands(), 1);
	std::vector<GKeyCommand*> close;
	manager.collectKeys("File", "Close", close);
	// Close has its default Ctrl+W and the key of the record. A keyed record adds to the keys a
	// command has, unlike an entry in the attribute tree, which replaces them.
	ASSERT_EQ(close.size(), 2u);
	GKeyCommand* wide = manager.findKeyCommand(UKeyCode(char16(0x114), 0, UKeyCode::kControl));
	ASSERT_NE(wide, nullptr);
	EXPECT_STREQ(wide->getName().text8(), "Close");
	// The middle byte 0x01 went into the character and must not be taken for a virtual key as
	// well.
	EXPECT_EQ(wide->getKey().virtualKey, 0);

	// Cut short inside the second record: the first stays applied.
	std::string damaged;
	putRecord(damaged, "Edit", "Copy", 'k', 0, UKeyCode::kControl);
	putRecord(damaged, "Edit", "Cut", 'j', 0, UKeyCode::kControl);
	// The second record has 20 bytes: 9 for "Edit", 8 for "Cut" and 3 for the key. Without the
	// last 8 it ends inside the length of its name.
	damaged.resize(damaged.size() - 8);
	EXPECT_FALSE(readBytes(records(2, damaged)));
	// One message in the whole list also shows that the successful reads above raised no alert.
	EXPECT_EQ(alerts.messages, std::vector<std::u16string>{u"Could not read keycommands"});
	EXPECT_EQ(keys("Edit", "Copy"), (std::vector<std::string>{text(u"Control+C"), text(u"Control+K")}));

	// A string record of 50001 bytes is refused even when the bytes are there.
	std::string huge;
	const int32 n = 50001;
	huge.append(reinterpret_cast<const char*>(&n), 4);
	huge.append(size_t(n), 'a');
	// Completes the record with an empty name, whose length takes four bytes, and three key bytes.
	// The refusal is then not caused by a lack of data.
	huge += std::string(7, '\0');
	EXPECT_FALSE(readBytes(records(1, huge)));
}

// What the binary file assigns is what the key file written at exit assigns again: a record
// whose key the key file cannot hold is dropped, alone, modifiers alone are no key, and a key is
// held as a key command made of it holds it (a capital lowered).
TEST_F(StorageFixture, BinaryRecordsKeepTheirKeysThroughTheKeyFile)
{
	const std::string mark = "\xEF\xBB\xBF";
	struct Case
	{
		const char* label;
		std::string category;
		uint8 b0, b1, b2;
		// The keys that Edit/Cut has after reading. The default key alone means that the record
		// was dropped.
		std::vector<std::string> cut;
	};
	const std::string ctrlX = text(u"Control+X");
	constexpr uint8 kWide = 0x80;
	constexpr uint8 kControl = UKeyCode::kControl;
	// For characters above one byte: the default key, then the key as a key command holds it. The
	// expected text follows the lowering of capitals without a second table of lower-case letters.
	auto withWide = [&](char16 character, uint8 modifiers) {
		return std::vector<std::string>{ctrlX, shown(UKeyCode(character, 0, modifiers))};
	};
	// In the wide cases b0 is the low byte and b1 the high byte of the character: 0x26 and 0x21
	// make U+2126.
	const Case cases[] = {
	    {"Command+A", "Edit", 'a', 0, UKeyCode::kCommand, {ctrlX, text(u"Command+A")}},
	    {"an undefined modifier bit", "Edit", 'a', 0, UKeyCode::kCommand | 0x10, {ctrlX}},
	    {"a virtual key without a name", "Edit", 0, 200, UKeyCode::kCommand, {ctrlX}},
	    {"a virtual key named like an earlier one", "Edit", 0, 62, 0, {ctrlX}},
	    {"the Shift key with Command reads back as Shift+Command", "Edit", 0, UKeyCode::kShiftKey, UKeyCode::kCommand, {ctrlX}},
	    {"a named key", "Edit", 0, UKeyCode::kPageUp, UKeyCode::kCommand, {ctrlX, text(u"Command+PgUp")}},
	    {"modifiers alone are dropped", "Edit", 0, 0, UKeyCode::kCommand, {ctrlX}},
	    {"a category marked as UTF-8 in front", mark + "Edit", 'q', 0, UKeyCode::kControl, {ctrlX, text(u"Control+Q")}},
	    // Capitals whose lower case the key command takes, and which its text brings back as that.
	    {"U+03F4", "Edit", 0xF4, 0x03, kWide | kControl, withWide(0x3F4, kControl)},
	    {"U+1E9E", "Edit", 0x9E, 0x1E, kWide | kControl, withWide(0x1E9E, kControl)},
	    {"U+1E9E with Shift", "Edit", 0x9E, 0x1E, kWide | UKeyCode::kShift, withWide(0x1E9E, UKeyCode::kShift)},
	    {"U+1F88", "Edit", 0x88, 0x1F, kWide | kControl, withWide(0x1F88, kControl)},
	    {"U+1F9F", "Edit", 0x9F, 0x1F, kWide | kControl, withWide(0x1F9F, kControl)},
	    {"U+1FAC", "Edit", 0xAC, 0x1F, kWide, withWide(0x1FAC, 0)},
	    {"U+1FBC", "Edit", 0xBC, 0x1F, kWide | kControl, withWide(0x1FBC, kControl)},
	    {"U+1FCC", "Edit", 0xCC, 0x1F, kWide | kControl, withWide(0x1FCC, kControl)},
	    {"U+1FFC", "Edit", 0xFC, 0x1F, kWide | kControl, withWide(0x1FFC, kControl)},
	    {"U+2126", "Edit", 0x26, 0x21, kWide | kControl, withWide(0x2126, kControl)},
	    {"U+212A with three modifiers", "Edit", 0x2A, 0x21, kWide | 0x07, withWide(0x212A, 0x07)},
	    {"U+212B", "Edit", 0x2B, 0x21, kWide | kControl, withWide(0x212B, kControl)},
	    // Lone surrogates, which the XML text cannot carry.
	    {"U+D800", "Edit", 0x00, 0xD8, kWide | kControl, {ctrlX}},
	    {"U+DBFF", "Edit", 0xFF, 0xDB, kWide, {ctrlX}},
	    {"U+DC00", "Edit", 0x00, 0xDC, kWide | UKeyCode::kShift, {ctrlX}},
	    {"U+DFFF", "Edit", 0xFF, 0xDF, kWide | 0x0F, {ctrlX}},
	    {"U+4E2D, a character without case", "Edit", 0x2D, 0x4E, kWide | kControl, withWide(0x4E2D, kControl)},
	    // Characters that XML does not carry in an attribute as themselves.
	    {"U+0001", "Edit", 0x01, 0, kControl, {ctrlX}},
	    {"U+001F", "Edit", 0x1F, 0, kControl, {ctrlX}},
	    {"a tab", "Edit", 0x09, 0, kControl, {ctrlX}},
	    {"U+FFFE", "Edit", 0xFE, 0xFF, kWide | kControl, {ctrlX}},
	    {"U+FFFF", "Edit", 0xFF, 0xFF, kWide, {ctrlX}},
	    {"U+FFFD, which XML carries", "Edit", 0xFD, 0xFF, kWide | kControl, withWide(0xFFFD, kControl)},
	    // A control character beside a named key is the named key's: its text has no control.
	    {"Backspace with its control character", "Edit", 0x08, UKeyCode::kBackspace, kControl,
	     {ctrlX, text(u"Control+Backspace")}},
	};
	// What Copy must have in every case. Its record comes second in the file, so it shows that a
	// dropped record does not upset the reading of the next one.
	const std::vector<std::string> copy{text(u"Control+C"), text(u"Control+K")};
	Alerts alerts;
	for(const Case& c : cases)
	{
		SCOPED_TRACE(c.label);
		resetCommandManager();
		SetUp();
		// A record after it still reads.
		std::string body;
		putRecord(body, c.category, "Cut", c.b0, c.b1, c.b2);
		putRecord(body, "Edit", "Copy", 'k', 0, UKeyCode::kControl);
		const std::string bytes = records(2, body);
		EXPECT_TRUE(readBinary(manager, bytes));
		EXPECT_EQ(keys("Edit", "Cut"), c.cut);
		EXPECT_EQ(keys("Edit", "Copy"), copy);
		// A record whose key is dropped must not be kept as pending instead.
		EXPECT_EQ(manager.countPendingKeyCommands(), 0);
		// The state after the first reading is the measure for all three forms below. They are
		// written from this same state, before the manager is reset.
		const std::vector<std::string> read = assignments(manager);

		auto tree = owned(new FAttributes);
		manager.writeAttributes(*tree);
		const std::string xml = xmlOf(manager);
		const std::string binary = binaryOf(manager);
		resetCommandManager();
		SetUp();
		tree->rewindAllLists();
		manager.readAttributes(*tree);
		EXPECT_EQ(keys("Edit", "Cut"), c.cut);
		EXPECT_EQ(assignments(manager), read) << "the attribute tree";
		// Fresh commands before each form, so that none of them passes thanks to keys that the one
		// before it brought in.
		SetUp();
		EXPECT_TRUE(readXml(manager, xml));
		EXPECT_EQ(assignments(manager), read) << "the key file";
		SetUp();
		EXPECT_TRUE(readBinary(manager, binary));
		EXPECT_EQ(assignments(manager), read) << "the binary file written again";
	}
	// Dropping a key is no damage to the file: no case raised an alert.
	EXPECT_TRUE(alerts.messages.empty());
}

// Every way a key enters the set refuses a key that a stored form would bring back as another
// or lose, so that writing either form and reading it back gives every command its keys again.
TEST_F(StorageFixture, AKeyThatItsTextWouldChangeIsRefusedWhereAssignedAndBothStoredFormsKeepEveryKey)
{
	struct Case
	{
		const char* label;
		UKeyCode key;
		bool assigned;
	};
	const Case cases[] = {
	    {"virtual key 200, whose text Command+x reads back as Command+X", UKeyCode(0, 200, UKeyCode::kCommand), false},
	    {"an undefined modifier bit", UKeyCode(u'a', 0, UKeyCode::kCommand | 0x10), false},
	    {"a virtual key named like an earlier one", UKeyCode(0, 62, UKeyCode::kControl), false},
	    {"the Shift key with Command", UKeyCode(0, UKeyCode::kShiftKey, UKeyCode::kCommand), false},
	    {"a lone surrogate", UKeyCode(char16(0xDABC), 0, UKeyCode::kControl), false},
	    {"the Ohm sign, held as its lower case", UKeyCode(char16(0x2126), 0, UKeyCode::kControl), true},
	    {"the capital sharp s", UKeyCode(char16(0x1E9E), 0, UKeyCode::kCommand), true},
	    {"Command+Y", UKeyCode(u'y', 0, UKeyCode::kCommand), true},
	    {"a named key", UKeyCode(0, UKeyCode::kPageUp, UKeyCode::kCommand), true},
	};
	for(const Case& c : cases)
	{
		SCOPED_TRACE(c.label);
		SetUp();
		// Close holds Command+X, the key that the text of virtual key 200 names; Copy comes
		// before Cut and Close in the key array.
		ASSERT_TRUE(manager.assignKey("File", "Close", UKeyCode(u'x', 0, UKeyCode::kCommand)));
		EXPECT_EQ(manager.assignKey("Edit", "Copy", c.key), c.assigned);
		// For a refused key the lookup may find nothing or another command, so the check asks
		// whether Copy holds it, not whether the result is null.
		GKeyCommand* held = manager.findKeyCommand(c.key);
		EXPECT_EQ(held && std::string(held->getName().text8()) == "Copy", c.assigned) << "held as assigned";
		// assignKey() refuses a key that another command holds. Reading a stored tree differs
		// here: there the key moves to the stored command.
		if(c.assigned)
			EXPECT_FALSE(manager.assignKey("Edit", "Cut", c.key)) << "a key belongs to one command";
		// Taken after all attempts. For a refused key this is the state without it, which both
		// forms have to bring back unchanged.
		const std::vector<std::string> assigned = assignments(manager);
		const std::string binary = binaryOf(manager);
		const std::string xml = xmlOf(manager);

		SetUp();
		EXPECT_TRUE(readBinary(manager, binary));
		EXPECT_EQ(assignments(manager), assigned) << "Key Commands.bin";
		SetUp();
		EXPECT_TRUE(readXml(manager, xml));
		EXPECT_EQ(assignments(manager), assigned) << "the key file";
	}
}

// What keyboard layouts whose letters are not Latin give: the layout's character on the Latin
// key (or a named one) that the key command is known by. Every stored form brings back that key.
TEST_F(StorageFixture, KeysOfNonLatinLayoutsComeBackFromEveryStoredForm)
{
	// The virtual key of a Latin letter or digit is its character code plus 80: 'A' is 65 and
	// gives 145, '1' is 49 and gives 129. Letters have to be passed as capitals.
	auto latin = [](char16 letterOrDigit) { return uint8(letterOrDigit + 80); };
	struct Case
	{
		const char* label;
		UKeyCode key;
		// The text that names the key when stored. It has the Latin key or the key's name, not the
		// character of the layout.
		const char16* text;
	};
	const Case cases[] = {
	    {"Control+A on a Russian layout, ф", UKeyCode(char16(0x444), latin(u'A'), UKeyCode::kControl), u"Control+A"},
	    {"Control+Shift+A on a Russian layout, Ф", UKeyCode(char16(0x424), latin(u'A'), UKeyCode::kControl | UKeyCode::kShift),
	     u"Control+Shift+A"},
	    {"Command+S on a Greek layout, Σ", UKeyCode(char16(0x3A3), latin(u'S'), UKeyCode::kCommand), u"Command+S"},
	    {"Option+W on a Hebrew layout, ׳", UKeyCode(char16(0x5F3), latin(u'W'), UKeyCode::kOption), u"Option+W"},
	    {"Control+1 on an Armenian layout, ֆ", UKeyCode(char16(0x586), latin(u'1'), UKeyCode::kControl), u"Control+1"},
	    {"Backspace with Ā", UKeyCode(char16(0x100), UKeyCode::kBackspace, 0), u"Backspace"},
	    {"Pad4 with №", UKeyCode(char16(0x2116), UKeyCode::kPad0 + 4, UKeyCode::kShift), u"Shift+Pad4"},
	    {"Control+2 on a French layout, é, which the record held before", UKeyCode(char16(0xE9), latin(u'2'), UKeyCode::kControl),
	     u"Control+2"},
	};
	for(const Case& c : cases)
	{
		SCOPED_TRACE(c.label);
		SetUp();
		ASSERT_TRUE(manager.assignKey("Edit", "Copy", c.key));
		const std::vector<std::string> assigned = assignments(manager);
		auto tree = owned(new FAttributes);
		manager.writeAttributes(*tree);
		const std::string binary = binaryOf(manager);
		const std::string xml = xmlOf(manager);
		// The writing is done by now; these functions just read. They refer to the loop's locals
		// and so must run within the same round.
		const std::pair<const char*, std::function<void()>> forms[] = {
		    {"Key Commands.bin", [&] { EXPECT_TRUE(readBinary(manager, binary)); }},
		    {"the key file", [&] { EXPECT_TRUE(readXml(manager, xml)); }},
		    {"the attribute tree", [&] {
			     tree->rewindAllLists();
			     manager.readAttributes(*tree);
		     }},
		};
		for(const auto& [form, read] : forms)
		{
			SCOPED_TRACE(form);
			// Each form starts from the default keys, so Copy's second key can come from that form
			// alone.
			SetUp();
			read();
			EXPECT_EQ(assignments(manager), assigned);
			// The lookup uses the key as the layout sends it, with its own character, although the
			// stored text may say Control+A. A key press on that layout has to find Copy after the
			// file was read.
			GKeyCommand* held = manager.findKeyCommand(c.key);
			ASSERT_NE(held, nullptr);
			EXPECT_STREQ(held->getName().text8(), "Copy");
			EXPECT_EQ(held->getKey(), c.key);
			EXPECT_EQ(keys("Edit", "Copy"), (std::vector<std::string>{text(u"Control+C"), text(c.text)}));
		}
	}
}

namespace KeyCommandStorageTesting {

// The document as an XML parser reads it: whether it is well-formed (the parser's complaint
// when not) and every "value" attribute.
struct ParsedXml
{
	// Empty when the document is well-formed.
	std::string error;
	std::vector<std::u16string> values;
};

ParsedXml parseWithExpat(const std::string& document)
{
	ParsedXml parsed;
	XML_Parser parser = XML_ParserCreate(nullptr);
	XML_SetUserData(parser, &parsed.values);
	// The parser takes a plain function pointer, so the lambda captures nothing and reaches the
	// vector through the user data set above.
	XML_SetStartElementHandler(parser, [](void* user, const XML_Char*, const XML_Char** attributes) {
		// Names and values alternate in the array, which ends with a null name. The values arrive
		// decoded, so "&lt;" in the file is "<" here and can be compared with the key's text.
		for(; attributes[0]; attributes += 2)
			if(std::strcmp(attributes[0], "value") == 0)
			{
				String value;
				value.fromUTF8(attributes[1]);
				static_cast<std::vector<std::u16string>*>(user)->push_back(value.text16());
			}
	});
	// XML_TRUE marks this as the last piece of the document, so an element left open counts as an
	// error too.
	if(XML_Parse(parser, document.data(), int(document.size()), XML_TRUE) != XML_STATUS_OK)
		parsed.error = std::string(XML_ErrorString(XML_GetErrorCode(parser))) + " at line " +
		               std::to_string(XML_GetCurrentLineNumber(parser));
	// The error code and the line belong to the parser, which is why they are read before it is
	// freed.
	XML_ParserFree(parser);
	return parsed;
}

} // namespace KeyCommandStorageTesting

// The key file is XML 1.0: a key whose text holds a character that XML does not carry as itself
// is refused where it would be assigned, and an XML parser reads every key written as its text.
TEST_F(StorageFixture, TheKeyFileIsXmlThatAnXmlParserReadsAsTheKeysWritten)
{
	struct Case
	{
		const char* label;
		char16 character;
		bool assigned;
	};
	const Case cases[] = {
	    {"U+0001", 0x0001, false},
	    {"U+001F", 0x001F, false},
	    {"a tab, which an attribute turns into a blank", 0x0009, false},
	    {"a line feed", 0x000A, false},
	    {"a carriage return", 0x000D, false},
	    {"U+FFFE", 0xFFFE, false},
	    {"U+FFFF", 0xFFFF, false},
	    {"a less-than sign", u'<', true},
	    {"an ampersand", u'&', true},
	    {"a quotation mark", u'"', true},
	    {"U+007F", 0x007F, true},
	    {"U+FFFD", 0xFFFD, true},
	    {"ф", 0x0444, true},
	};
	// Every accepted key goes to the same command and stays there, so a single key file at the end
	// holds them all.
	std::vector<std::u16string> written;
	for(const Case& c : cases)
	{
		SCOPED_TRACE(c.label);
		const UKeyCode key(c.character, 0, UKeyCode::kControl);
		EXPECT_EQ(manager.assignKey("Edit", "Cut", key), c.assigned);
		EXPECT_EQ(manager.findKeyCommand(key) != nullptr, c.assigned);
		if(c.assigned)
			written.push_back(GKeyCommand(nullptr, nullptr, key).getKey().makeDisplayString(false).text16());
	}
	// A key file of an older writer that holds them brings none of them in.
	for(const Case& c : cases)
		if(!c.assigned)
		{
			SCOPED_TRACE(c.label);
			// Built from single characters because the tested one comes from the table. The final
			// 0 ends the text.
			const char16 stored[] = {u'O', u'p', u't', u'i', u'o', u'n', u'+', c.character, 0};
			readTree({group("File", {{"Close", {stored}, true}})});
			// Close started with Ctrl+W. Its stored entry takes that away, and the refused key
			// does not replace it, so nothing is left.
			EXPECT_TRUE(keys("File", "Close").empty());
		}
	// Includes Close without any key, a state that the key file has to bring back as well.
	const std::vector<std::string> assigned = assignments(manager);

	const std::string xml = xmlOf(manager);
	const ParsedXml parsed = parseWithExpat(xml);
	// Stands before the comparison of keys: after a parse error the list of values would be
	// incomplete, and the document is printed to show where it broke.
	EXPECT_EQ(parsed.error, "") << xml;
	for(const std::u16string& keyText : written)
		EXPECT_NE(std::find(parsed.values.begin(), parsed.values.end(), keyText), parsed.values.end())
		    << String(keyText.c_str()).text8();
	SetUp();
	EXPECT_TRUE(readXml(manager, xml));
	EXPECT_EQ(assignments(manager), assigned);
}

TEST_F(StorageFixture, BinaryWriteReadRoundTripKeepsKeylessRegisteredCommands)
{
	manager.removeKeysOf("Edit", "Copy");
	// A character above one byte, to take the wide form of the key through writing and reading.
	// Cut then has this key and its default Ctrl+X.
	manager.assignKey("Edit", "Cut", UKeyCode(char16(0x3A9), 0, UKeyCode::kControl));
	manager.addPendingKeyCommand(new GKeyCommand("Plug", "Later", ctrl(u'l')));
	FMemoryStream stream;
	{
		FNewArchive archive(&stream, true);
		ASSERT_TRUE(manager.write(archive));
	}
	int64 size = 0;
	stream.getStreamSize(&size);
	const std::string bytes(reinterpret_cast<const char*>(stream.getData()), size_t(size));
	manager.clearKeyCommands();
	// Copy has its default Ctrl+C again at this point. It can lose the key below only through the
	// record that was written for it without one.
	manager.resetToDefaultKeys();
	FMemoryStream in(const_cast<char*>(bytes.data()), int64(bytes.size()));
	FNewArchive archive(&in, false);
	ASSERT_TRUE(manager.read(archive));
	EXPECT_TRUE(keys("Edit", "Copy").empty());
	EXPECT_EQ(keys("Edit", "Cut").size(), 2u);
	EXPECT_NE(manager.findKeyCommand(UKeyCode(char16(0x3A9), 0, UKeyCode::kControl)), nullptr);
	// The key that waited for Plug/Later is not among the pending ones after reading.
	EXPECT_EQ(manager.countPendingKeyCommands(), 0);
}

TEST_F(StorageFixture, MenusShowTheFirstStoredKeyAfterReading)
{
	TestMenus menus;
	setCommandMenus(&menus);
	auto menu = owned(new Menu);
	menus.bar.push_back(menu);
	GCommand* close = manager.findCommand("File", "Close");
	// The item starts with the old default key, so a menu that is not updated would still show W.
	menu->items.push_back({"Close", close, nullptr, ctrl(u'W')});
	readTree({group("File", {{"Close", {u"Control+E", u"Control+R"}}})});
	// Of the two stored keys the menu shows the first, with its letter as a capital.
	EXPECT_EQ(menu->items[0].key.character, u'E');
	EXPECT_EQ(menu->items[0].key.modifiers, UKeyCode::kControl);
	// The menus are a local variable, so the pointer to them has to go before the test ends.
	setCommandMenus(nullptr);
}

// The user's settings folder and the bundle's resources, in a temporary home and bundle.
class KeyCommandFiles : public StorageFixture
{
protected:
	void SetUp() override
	{
		StorageFixture::SetUp();
		home.emplace("KeyCommandFilesTest");
		bundle.emplace();
		// The paths are asked for after the temporary home and bundle are in place, so that the
		// tests read and write there and not in the real folders.
		settings = System::getAppName().preferencesFolder;
		resources = System::getAppName().contentsFolder;
	}
	void TearDown() override
	{
		// Ended in the reverse order of their creation. Holding them as optionals lets SetUp() and
		// TearDown() decide when they begin and end.
		bundle.reset();
		home.reset();
		StorageFixture::TearDown();
	}
	static void put(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }
	static std::string contents(const std::string& path) { return Testing::TemporaryHome::contents(path); }
	std::optional<Testing::TemporaryHome> home;
	std::optional<Testing::TemporaryBundle> bundle;
	std::string settings;
	std::string resources;
};

TEST_F(KeyCommandFiles, TheSettingsFileGoesFirstThenTheBinaryResourceWhichIsKept)
{
	std::string body;
	putRecord(body, "Edit", "Cut", 'q', 0, UKeyCode::kControl);
	put(resources + "/Key Commands.bin", records(1, body));

	// Without the XML file the binary one applies.
	GCommandManager::loadKeyCommandFiles();
	// The binary record adds Ctrl+Q beside the default Ctrl+X.
	EXPECT_EQ(keys("Edit", "Cut"), (std::vector<std::string>{text(u"Control+X"), text(u"Control+Q")}));

	// The file written at exit wins over the binary one from then on.
	manager.removeKeysOf("Edit", "Cut");
	manager.assignKey("Edit", "Cut", ctrl(u'e'));
	GCommandManager::saveKeyCommandFile();
	const std::string written = contents(settings + "/Key Commands.xml");
	EXPECT_NE(written.find("<KeyCommands>"), std::string::npos);
	// Takes Ctrl+E away again, so that it can come back from the saved file alone.
	manager.resetToDefaultKeys();
	GCommandManager::loadKeyCommandFiles();
	// Neither the default key nor Ctrl+Q is there, although the binary file still lies in the
	// resources: it is not read on top of the XML file.
	EXPECT_EQ(keys("Edit", "Cut"), std::vector<std::string>{text(u"Control+E")});

	// A damaged binary file is reported and stays in the installation.
	std::string damaged;
	putRecord(damaged, "Edit", "Copy", 'k', 0, UKeyCode::kControl);
	// The count promises two records but the body has one. That one is applied before the reading
	// fails.
	put(resources + "/Key Commands.bin", records(2, damaged));
	// As long as the XML file exists the binary one has no turn, so it has to go first.
	unlink((settings + "/Key Commands.xml").c_str());
	GCommandManager::loadKeyCommandFiles();
	EXPECT_EQ(keys("Edit", "Copy"), (std::vector<std::string>{text(u"Control+C"), text(u"Control+K")}));
	EXPECT_EQ(access((resources + "/Key Commands.bin").c_str(), F_OK), 0);
}

TEST_F(KeyCommandFiles, AnEmptyTreeIsNotSavedAndAFailingSaveKeepsThePreviousFile)
{
	// Writes the good document that both later saves must leave untouched.
	GCommandManager::saveKeyCommandFile();
	const std::string path = settings + "/Key Commands.xml";
	const std::string before = contents(path);
	ASSERT_FALSE(before.empty());
	// Nothing to write: the file stays.
	manager.removeAllCommands();
	GCommandManager::saveKeyCommandFile();
	EXPECT_EQ(contents(path), before);
	// A write that fails half way (files may not grow beyond a few bytes) keeps the previous
	// document.
	manager.addCommand("Edit", "Paste", u"Paste");
	rlimit saved{};
	getrlimit(RLIMIT_FSIZE, &saved);
	// Without this, the signal for passing the file size limit would end the test program instead
	// of making the write fail.
	auto previousHandler = signal(SIGXFSZ, SIG_IGN);
	rlimit tiny = saved;
	tiny.rlim_cur = 16;
	setrlimit(RLIMIT_FSIZE, &tiny);
	GCommandManager::saveKeyCommandFile();
	// The limit holds for every file of the process, so it is lifted before the result is checked
	// and reported.
	setrlimit(RLIMIT_FSIZE, &saved);
	signal(SIGXFSZ, previousHandler);
	EXPECT_EQ(contents(path), before);
}

} // namespace Quillmark
