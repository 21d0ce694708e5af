#include "gui/commands/GCommand.h"

#include "archive/FArchive.h"
#include "base/CmString.h"
#include "base/FMessage.h"
#include "base/FMessenger.h"
#include "components/Translator.h"
#include "files/FStream.h"
#include "base/values/Value.h"
#include "gui/undo/GAction.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <set>

namespace Quillmark {

SW_DEFINE_CLASS(GCommand, CmObject)
SW_DEFINE_CLASS(GMacroCommand, GCommand)
SW_DEFINE_CLASS(GKeyCommand, CmObject)
SW_DEFINE_CLASS(GCommandCategory, CmObject)

namespace GCommandDetail {

const char8* text8(const String& text)
{
	return text.text8();
}

bool equals(const String& text, const char8* other)
{
	return std::strcmp(text.text8(), other ? other : "") == 0;
}

// The name's translation, or the name itself without a translator.
String translatedTitle(const char8* name)
{
	String text(name);
	if(Translator* translator = Translator::instance())
		if(const char16* translated = translator->translate16(text.text16()))
			return String(translated);
	return String(text.text16());
}

struct Installed
{
	ICommandManager* manager = nullptr;
	NoCommandManager none;
};

Installed& installed()
{
	static Installed state;
	return state;
}

std::map<std::u16string, std::u16string>& displayNames()
{
	static std::map<std::u16string, std::u16string> names;
	return names;
}

std::u16string toKey(const String& text)
{
	String wide(text);
	return std::u16string(wide.text16());
}

// Key records keep the category and the name in the framework's counted text form (8-bit, or
// UTF-8 marked with the byte-order mark); a count that is negative or runs past the end of the
// data is refused before anything is read.
bool readCountedText(FStream* stream, String& out)
{
	int32 count = 0;
	// Longer records are refused: the length comes from the file.
	if(!stream->readInt32(count) || count < 0 || count >= 50001)
		return false;
	const int64 position = stream->tell();
	const int64 end = stream->seek(0, 2);
	stream->seek(position - 4, 0);
	if(position < 4 || end < position || int64(count) > end - position)
		return false;
	return readStringFromStream(out, stream);
}

// Whether XML 1.0 carries the character in an attribute value as itself: controls and the two
// non-characters at the plane's end are no XML characters at all (not even as references), and
// an XML reader turns a tab or a line break in an attribute into a blank.
bool isAttributeCharacter(char16 c)
{
	return c >= 0x20 && !(c >= 0xD800 && c <= 0xDFFF) && c != 0xFFFE && c != 0xFFFF;
}

// The key file keeps a key as its text, which holds the four modifiers and the keys with a name
// of their own, in characters its XML can carry: a key that its text would bring back as another
// (an undefined modifier bit, a virtual key without a name or with another's, a capital whose
// lower case reads back as another capital) or not at all (a lone surrogate, a control
// character, U+FFFE and U+FFFF) is no key the user can have assigned. A record of modifiers
// alone has no text at all; its reader drops it.
bool keptByText(const UKeyCode& key)
{
	const UKeyCode stored = GKeyCommand::makeStoredKey(key);
	if(stored.character == 0 && stored.virtualKey == 0)
		return true;
	if(stored.character >= 0xD800 && stored.character <= 0xDFFF)
		return false;
	const String text = stored.makeDisplayString(false);
	const char16* wide = text.text16();
	for(const char16* c = wide; c && *c; c++)
		if(!isAttributeCharacter(*c))
			return false;
	UKeyCode back;
	back.fromString(wide, false);
	return GKeyCommand::makeRawKey(back) == GKeyCommand::makeRawKey(stored);
}

} // namespace GCommandDetail

// ---- GCommand ----

GCommand::GCommand() = default;

GCommand::GCommand(const char8* category, const char8* name, const char16* title, const UKeyCode* key,
                   const char8* aliasCategory)
: category(category ? category : ""), name(name ? name : ""), aliasCategory(aliasCategory ? aliasCategory : "")
{
	if(title && *title)
		this->title.assign(title);
	else if(name && *name)
		this->title = GCommandDetail::translatedTitle(name);
	if(key && key->getRaw() != 0)
		keys.push_back(*key);
}

GCommand::GCommand(const GCommand& other)
: CmObject(other), category(other.category), name(other.name), title(other.title),
  aliasCategory(other.aliasCategory), keys(other.keys), flags(other.flags)
{
}

namespace {

// A request to run the command may wait in the messenger, which holds no reference to it: a
// command taken away meanwhile, whether it ends or something else still holds it, must not be
// reached by the next round.
void removeWaitingRequests(GCommand* command)
{
	if(FMessenger* messenger = FMessenger::instance())
		messenger->removeMessages(static_cast<CmObject*>(command));
}

} // namespace

GCommand::~GCommand()
{
	removeWaitingRequests(this);
}

int32 GCommand::compare(const CmObject* other) const
{
	auto* command = const_cast<CmObject*>(other);
	if(!command || !command->isTypeOf(kClassName, true))
		return 0;
	return name.compare(static_cast<const GCommand*>(other)->name) == 0 ? 0 : 1;
}

void GCommand::update(CmObject* changed, int32 message)
{
	auto* value = castTo<Binding::Value>(changed);
	if(value && value->getValue() != 0)
		execute(0);
}

int32 GCommand::notify(FMessage* message)
{
	if(!message)
		return 0;
	if(message->nameEquals("MenuSelect"))
	{
		execute(int32(message->getInt("Key")));
		return 1;
	}
	if(message->nameEquals("MenuCanSelect"))
		return canExecute(message) ? 1 : -1;
	return 0;
}

bool GCommand::canExecute(FMessage* menuMessage)
{
	IPtr<GAction> action = owned(new GAction(category.text8(), name.text8()));
	if(menuMessage)
		if(CmObject* item = menuMessage->getObject("MenuItem"))
			action->setObject("CommandMenuItem", item, 0);
	return action->interpret(false) > 0;
}

bool GCommand::canDeactivate() const
{
	if(!(flags & kDeactivatable))
		return false;
	static const char8* const fileCommands[] = {"Print", "Close", "New", "Open", "Save", "Save As", "Revert", "Quit"};
	static const char8* const editCommands[] = {"Undo", "Redo", "Cut", "Copy", "Paste", "Preferences", "Key Commands"};
	auto listed = [this](const char8* categoryName, const auto& names) {
		if(!GCommandDetail::equals(category, categoryName))
			return false;
		return std::any_of(std::begin(names), std::end(names),
		                   [this](const char8* entry) { return GCommandDetail::equals(name, entry); });
	};
	return !listed("File", fileCommands) && !listed("Edit", editCommands);
}

void GCommand::ensureTitle()
{
	if(title.isEmpty())
		title.assign(String(name).text16());
}

void GCommand::copyFrom(const GCommand& other)
{
	if(&other == this)
		return;
	category = other.category;
	name = other.name;
	title = other.title;
	aliasCategory = other.aliasCategory;
	keys = other.keys;
	flags = other.flags;
}

bool GCommand::removeKey(const UKeyCode& key)
{
	auto it = std::find_if(keys.begin(), keys.end(), [&key](const UKeyCode& entry) { return entry.getRaw() == key.getRaw(); });
	if(it == keys.end())
		return false;
	keys.erase(it);
	return true;
}

UKeyCode GCommand::getKey(int32 index) const
{
	return index >= 0 && index < int32(keys.size()) ? keys[size_t(index)] : UKeyCode();
}

void GCommand::setActive(bool state)
{
	if(state || !canDeactivate())
		flags |= kActive;
	else
		flags &= ~kActive;
}

int32 GCommand::execute(int32 key)
{
	IPtr<GCommand> keep(this);
	return getCommandManager()->executeCommand(this, key);
}

void GCommand::makeId(const String& category, const String& name, String& out)
{
	out.append(category);
	out.append("|");
	out.append(name);
}

std::string GCommand::makeId(const char8* category, const char8* name)
{
	if(!category || !*category || !name || !*name)
		return {};
	return std::string(category) + "|" + name;
}

// ---- GMacroCommand ----

GMacroCommand::GMacroCommand(const char8* name, const char16* title) : GCommand("Macro", name, title)
{
}

GMacroCommand::GMacroCommand(const GMacroCommand& other) : GCommand(other), steps(other.steps)
{
	for(GCommand* step : steps)
		step->addRef();
}

GMacroCommand::~GMacroCommand()
{
	std::vector<GCommand*> doomed;
	doomed.swap(steps);
	for(GCommand* step : doomed)
		step->release();
}

bool GMacroCommand::canExecute(FMessage* menuMessage)
{
	return !steps.empty() && steps.front()->canExecute(nullptr);
}

void GMacroCommand::appendStep(GCommand* step)
{
	if(!step)
		return;
	step->addRef();
	steps.push_back(step);
}

void GMacroCommand::insertStep(GCommand* step, int32 index)
{
	if(!step)
		return;
	if(index < 0 || index >= int32(steps.size()))
	{
		appendStep(step);
		return;
	}
	step->addRef();
	steps.insert(steps.begin() + index, step);
}

void GMacroCommand::removeStepAt(int32 index)
{
	if(index < 0 || index >= int32(steps.size()))
		return;
	GCommand* step = steps[size_t(index)];
	steps.erase(steps.begin() + index);
	step->release();
}

void GMacroCommand::removeStep(GCommand* step)
{
	auto it = std::find(steps.begin(), steps.end(), step);
	if(it != steps.end())
		removeStepAt(int32(it - steps.begin()));
}

void GMacroCommand::removeAllOccurrences(GCommand* step)
{
	while(containsStep(step))
		removeStep(step);
}

bool GMacroCommand::containsStep(GCommand* step) const
{
	return step && std::find(steps.begin(), steps.end(), step) != steps.end();
}

GCommand* GMacroCommand::getStep(int32 index) const
{
	return index >= 0 && index < int32(steps.size()) ? steps[size_t(index)] : nullptr;
}

void GMacroCommand::addStep(const char8* category, const char8* name, const char16* title)
{
	if(GCommand* command = getCommandManager()->addCommand(category, name, title))
		appendStep(command);
}

void GMacroCommand::copyStepsFrom(GMacroCommand* other)
{
	if(!other || other == this)
		return;
	std::vector<GCommand*> source = other->steps;
	for(GCommand* step : source)
	{
		IPtr<GCommand> keep(step);
		addStep(step->getCategory().text8(), step->getName().text8(), String(step->getTitle()).text16());
	}
}

bool GMacroCommand::containsDeep(GMacroCommand* macro, GCommand* candidate)
{
	if(!macro || !candidate || !candidate->isMacro())
		return false;
	// Steps may form cycles already; each macro is looked into once.
	std::set<GMacroCommand*> seen;
	std::vector<GMacroCommand*> pending{static_cast<GMacroCommand*>(candidate)};
	while(!pending.empty())
	{
		GMacroCommand* next = pending.back();
		pending.pop_back();
		if(!seen.insert(next).second)
			continue;
		for(GCommand* step : next->steps)
		{
			if(step == macro)
				return true;
			if(step->isMacro())
				pending.push_back(static_cast<GMacroCommand*>(step));
		}
	}
	return false;
}

int32 GMacroCommand::checkStep(GMacroCommand* macro, GCommand* candidate)
{
	if(!candidate)
		return 0;
	if(isUndoOrRedo(candidate->getCategory().text8(), candidate->getName().text8()))
		return 1;
	if(containsDeep(macro, candidate))
		return 2;
	return 0;
}

bool GMacroCommand::isUndoOrRedo(const char8* category, const char8* name)
{
	if(!category || !name || std::strcmp(category, "Edit") != 0)
		return false;
	return std::strcmp(name, "Undo") == 0 || std::strcmp(name, "Redo") == 0;
}

// ---- GKeyCommand ----

GKeyCommand::GKeyCommand(const char8* category, const char8* name, const UKeyCode& key)
: key(makeStoredKey(key)), category(category ? category : ""), name(name ? name : "")
{
	rawKey = makeRawKey(this->key);
	GCommand::makeId(this->category, this->name, identifier);
}

UKeyCode GKeyCommand::makeStoredKey(const UKeyCode& key)
{
	UKeyCode stored(key);
	if(stored.character < 0x80 && stored.character >= u'A' && stored.character <= u'Z')
		stored.character = char16(stored.character - u'A' + u'a');
	else if(stored.character >= 0x80 && ConstString::isCharUpper(stored.character))
		stored.character = ConstString::toLower16(stored.character);
	return stored;
}

// From the stored key: a capital whose lower case upper-cases to another capital (the Kelvin
// sign, the Ohm sign) finds the key command that it made.
int32 GKeyCommand::makeRawKey(const UKeyCode& key)
{
	UKeyCode normal = makeStoredKey(key);
	normal.normalize();
	return int32(normal.getRaw());
}

bool GKeyCommand::isKeptByText(const UKeyCode& key)
{
	return GCommandDetail::keptByText(key);
}

bool GKeyCommand::isEqual(const CmObject* other) const
{
	auto* object = const_cast<CmObject*>(other);
	if(!object || !object->isTypeOf(kClassName, true))
		return false;
	auto* keyCommand = static_cast<const GKeyCommand*>(other);
	return category.compare(keyCommand->category) == 0 && name.compare(keyCommand->name) == 0;
}

int32 GKeyCommand::compare(const CmObject* other) const
{
	auto* object = const_cast<CmObject*>(other);
	if(!object || !object->isTypeOf(kClassName, true))
		return 0;
	auto* keyCommand = static_cast<const GKeyCommand*>(other);
	int32 result = std::strcmp(category.text8(), keyCommand->category.text8());
	if(result == 0)
		result = std::strcmp(name.text8(), keyCommand->name.text8());
	return result < 0 ? -1 : result > 0 ? 1 : 0;
}

bool GKeyCommand::read(FArchive& archive)
{
	if(readRecord(archive) == RecordRead::kKeyNotHeld)
		archive.setError(FArchive::kValueUnreadable);
	return archive.checkResult() == FArchive::kOk;
}

GKeyCommand::RecordRead GKeyCommand::readRecord(FArchive& archive)
{
	FStream* stream = archive.getStream();
	if(!stream)
		return RecordRead::kDamaged;
	String readCategory;
	String readName;
	uint8 bytes[3] = {};
	if(!GCommandDetail::readCountedText(stream, readCategory) || !GCommandDetail::readCountedText(stream, readName) ||
	   !stream->readInt8u(bytes[0]) || !stream->readInt8u(bytes[1]) || !stream->readInt8u(bytes[2]))
	{
		archive.setError(FArchive::kValueUnreadable);
		return RecordRead::kDamaged;
	}
	const bool wideCharacter = (bytes[2] & 0x80) != 0;
	UKeyCode stored;
	stored.character = wideCharacter ? char16(bytes[0] | (bytes[1] << 8)) : char16(bytes[0]);
	stored.virtualKey = wideCharacter ? 0 : bytes[1];
	stored.modifiers = uint8(bytes[2] & 0x7F);
	// Held as the constructor holds it, so that the key file written next brings it back.
	stored = makeStoredKey(stored);
	if(!GCommandDetail::keptByText(stored))
		return RecordRead::kKeyNotHeld;
	category = readCategory;
	name = readName;
	key = stored;
	rawKey = makeRawKey(key);
	return archive.checkResult() == FArchive::kOk ? RecordRead::kRead : RecordRead::kDamaged;
}

bool GKeyCommand::write(FArchive& archive)
{
	FStream* stream = archive.getStream();
	if(!stream)
		return false;
	// The record holds a wide character or a virtual key, not both: a key with both (a non-Latin
	// layout's character on a Latin or named key) goes as its virtual key, which is all its
	// normal form and its text keep, in the form every reader of the record knows.
	const bool wideCharacter = key.character >= 256 && key.virtualKey == 0;
	const uint8 b0 = key.character >= 256 && !wideCharacter ? uint8(0) : uint8(key.character & 0xFF);
	const uint8 b1 = wideCharacter ? uint8(key.character >> 8) : key.virtualKey;
	const uint8 b2 = uint8((key.modifiers & 0x7F) | (wideCharacter ? 0x80 : 0));
	if(!writeStringToStream(category, stream) || !writeStringToStream(name, stream) ||
	   !stream->writeInt8u(b0) || !stream->writeInt8u(b1) || !stream->writeInt8u(b2))
		archive.setError(FArchive::kValueUnreadable);
	return archive.checkResult() == FArchive::kOk;
}

CmObject* GKeyCommand::clone() const
{
	auto* copy = new GKeyCommand;
	copy->key = key;
	copy->rawKey = rawKey;
	copy->category = category;
	copy->name = name;
	copy->identifier = identifier;
	return copy;
}

// ---- GCommandCategory ----

GCommandCategory::GCommandCategory(const char8* name) : name(name ? name : "")
{
	if(name && *name)
		title = GCommandDetail::translatedTitle(name);
}

GCommandCategory::GCommandCategory(const GCommandCategory& other)
: CmObject(other), name(other.name), title(other.title), commands(other.commands), extra(other.extra)
{
	for(GCommand* command : commands)
		command->addRef();
}

GCommandCategory::~GCommandCategory()
{
	std::vector<GCommand*> doomed;
	doomed.swap(commands);
	for(GCommand* command : doomed)
		command->release();
}

int32 GCommandCategory::compare(const CmObject* other) const
{
	auto* object = const_cast<CmObject*>(other);
	if(!object || !object->isTypeOf(kClassName, true))
		return 0;
	int32 result = std::strcmp(name.text8(), static_cast<const GCommandCategory*>(other)->name.text8());
	return result < 0 ? -1 : result > 0 ? 1 : 0;
}

void GCommandCategory::addCommand(GCommand* command)
{
	if(command)
		commands.push_back(command);
}

bool GCommandCategory::removeCommand(GCommand* command)
{
	auto it = std::find(commands.begin(), commands.end(), command);
	if(it == commands.end())
		return false;
	commands.erase(it);
	removeWaitingRequests(command);
	command->release();
	return true;
}

GCommand* GCommandCategory::getCommandAt(int32 index) const
{
	return index >= 0 && index < int32(commands.size()) ? commands[size_t(index)] : nullptr;
}

GCommand* GCommandCategory::findCommand(const char8* commandName) const
{
	for(GCommand* command : commands)
		if(GCommandDetail::equals(command->getName(), commandName))
			return command;
	return nullptr;
}

// ---- process-wide manager ----

ICommandManager* getCommandManager()
{
	auto& state = GCommandDetail::installed();
	return state.manager ? state.manager : &state.none;
}

void setCommandManager(ICommandManager* manager)
{
	GCommandDetail::installed().manager = manager;
}

std::optional<std::pair<std::string, std::string>> splitCommandId(const char8* text)
{
	if(!text)
		return std::nullopt;
	std::string id(text);
	const size_t bar = id.find('|');
	if(bar == std::string::npos || bar == 0 || bar + 1 == id.size() || id.find('|', bar + 1) != std::string::npos)
		return std::nullopt;
	return std::make_pair(id.substr(0, bar), id.substr(bar + 1));
}

void setDisplayName(const String& key, const String& text)
{
	GCommandDetail::displayNames().emplace(GCommandDetail::toKey(key), GCommandDetail::toKey(text));
}

void setDisplayName(const String& category, const String& title, const String& text)
{
	String key(category);
	key.append(title);
	setDisplayName(key, text);
}

const char16* getDisplayName(const String& key)
{
	auto& names = GCommandDetail::displayNames();
	auto it = names.find(GCommandDetail::toKey(key));
	if(it == names.end())
		return nullptr;
	if(Translator* translator = Translator::instance())
		if(const char16* translated = translator->translate16(it->second.c_str()))
			return translated;
	return it->second.c_str();
}

} // namespace Quillmark
