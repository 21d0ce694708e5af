#include "gui/commands/GCommandManager.h"

#include "base/FMessage.h"
#include "base/OneTimeProcedure.h"
#include "components/Translator.h"
#include "gui/commands/ICommandMenus.h"
#include "gui/commands/keycommandsdialog/GCommandEditController.h"
#include "gui/preferences/PreferenceManager.h"
#include "base/FMessenger.h"
#include "base/UpdateHandler.h"
#include "base/IApplicationEventHook.h"
#include "gui/app/UController.h"
#include "gui/app/UDesktop.h"
#include "gui/views/Informer.h"
#include "gui/window/UWindow.h"
#include <limits>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <string>

namespace Quillmark {

SW_DEFINE_CLASS(GCommandManager, CmObject)

namespace GCommandManagerDetail {

bool same(const String& text, const char8* other)
{
	return std::strcmp(text.text8(), other ? other : "") == 0;
}

bool isEmptyText(const char8* text)
{
	return !text || !*text;
}

// The manager made first is the process-wide one.
GCommandManager*& staticManager()
{
	static GCommandManager* manager = nullptr;
	return manager;
}

// The key of a command's entry in the key tables: category and name apart.
std::string ownerKey(const char8* category, const char8* name)
{
	std::string key(category ? category : "");
	key.push_back('\0');
	key.append(name ? name : "");
	return key;
}

String translated(const char8* text)
{
	String source(text);
	if(Translator* translator = Translator::instance())
		if(const char16* result = translator->translate16(source.text16()))
			return String(result);
	return String(source.text16());
}

// The letter upper case, as menus show keys.
UKeyCode menuKey(const UKeyCode& key)
{
	UKeyCode shown(key);
	if(ConstString::isCharLower(shown.character))
		shown.character = ConstString::toUpper16(shown.character);
	return shown;
}

struct ProcessRecords
{
	IPtr<GCommand> lastCommand = owned(new GCommand);
	int16 stepCounter = -1;
};

ProcessRecords& records()
{
	static ProcessRecords state;
	return state;
}

bool makeTheManager()
{
	GCommandManager::instance();
	return true;
}

// Made at start-up rather than by a static initialiser, which a static library may drop.
OneTimeProcedure startManager(&makeTheManager, "GCommandManager", 0);

// A handler of a plain interface, kept in the handler list.
class ActionHandlerEntry : public CmObject
{
public:
	SW_OBJECT_CLASS_NAMED("GActionCommandHandler", CmObject)

	explicit ActionHandlerEntry(IActionHandler* handler) : handler(handler) {}
	CmObject* clone() const override { return new ActionHandlerEntry(handler); }

	int32 notify(FMessage* message) override
	{
		if(!message || !handler)
			return 0;
		const bool check = message->nameEquals("CanInterpret");
		if(!check && !message->nameEquals("Interpret"))
			return 0;
		auto* action = castTo<GAction>(message->getObject(GAction::kActionAttribute));
		if(!action)
			return 0;
		return handler->interpretAction(action->getCategory().text8(), action->getName().text8(), check);
	}

	IActionHandler* handler;
};

// A plug-in's handler, held while it is in the list.
class PlugHandlerEntry : public CmObject
{
public:
	SW_OBJECT_CLASS_NAMED("GPlugCommandHandler", CmObject)

	explicit PlugHandlerEntry(FUnknown* unknown) : unknown(unknown) {}
	CmObject* clone() const override { return new PlugHandlerEntry(unknown.get()); }

	static int32 mapResult(tresult result) { return result == 0 ? 1 : result == 4 ? -1 : 0; }

	int32 notify(FMessage* message) override
	{
		if(!message || !unknown)
			return 0;
		auto* action = castTo<GAction>(message->getObject(GAction::kActionAttribute));
		const bool check = message->nameEquals("CanInterpret");
		if(check || message->nameEquals("Interpret"))
		{
			IPlugCommandHandler* handler = nullptr;
			if(!action || unknown->queryInterface(IPlugCommandHandler::iid, reinterpret_cast<void**>(&handler)) != ResultOk ||
			   !handler)
				return 0;
			IPtr<IPlugCommandHandler> held = owned(handler);
			return mapResult(held->interpretCommand(action->getCategory().text8(), action->getName().text8(), check));
		}
		if(message->nameEquals("EditorCanInterpret"))
		{
			IPlugCommandHandler2* second = nullptr;
			if(!action || unknown->queryInterface(IPlugCommandHandler2::iid, reinterpret_cast<void**>(&second)) != ResultOk ||
			   !second)
				return 0;
			IPtr<IPlugCommandHandler2> held = owned(second);
			return held->canInterpretCommand(action->getCategory().text8(), action->getName().text8()) == 0 ? 1 : 0;
		}
		return 0;
	}

	IPtr<FUnknown> unknown;
};

} // namespace GCommandManagerDetail

// ---- construction ----

GCommandManager::GCommandManager()
{
	GCommandManager*& first = GCommandManagerDetail::staticManager();
	if(first)
		return;
	first = this;
	setCommandManager(this);
	handlers.push_back(this);
	setActionDispatcher(this);
}

GCommandManager::~GCommandManager()
{
	if(getCommandManager() == static_cast<ICommandManager*>(this))
		setCommandManager(nullptr);
	if(getActionDispatcher() == static_cast<IActionDispatcher*>(this))
		setActionDispatcher(nullptr);
	if(GCommandManagerDetail::staticManager() == this)
		GCommandManagerDetail::staticManager() = nullptr;
	std::vector<CmObject*> list;
	list.swap(handlers);
	for(CmObject* handler : list)
		if(handler->isTypeOf("GActionCommandHandler", false) || handler->isTypeOf("GPlugCommandHandler", false))
			handler->release();
	clearKeyCommands();
	for(GCommandCategory* category : categories)
		category->release();
	for(GCommandCategory* category : aliasCategories)
		category->release();
}

GCommandManager& GCommandManager::instance()
{
	static GCommandManager manager;
	return manager;
}

tresult GCommandManager::queryInterface(const FUID& iid, void** obj)
{
	if(iid == IActionManager::iid || iid == IActionManager2::iid)
	{
		*obj = static_cast<IActionManager2*>(this);
		return ResultOk;
	}
	return CmObject::queryInterface(iid, obj);
}

// ---- registration ----

GCommandCategory* GCommandManager::findCategory(const char8* name) const
{
	for(GCommandCategory* category : categories)
		if(GCommandManagerDetail::same(category->getName(), name))
			return category;
	return nullptr;
}

GCommandCategory* GCommandManager::findAliasCategory(const char8* name) const
{
	for(GCommandCategory* category : aliasCategories)
		if(GCommandManagerDetail::same(category->getName(), name))
			return category;
	return nullptr;
}

GCommand* GCommandManager::addCommand(const char8* category, const char8* name, const char16* title)
{
	return addCommand(category, name, title, nullptr, nullptr);
}

GCommand* GCommandManager::addCommand(const char8* category, const char8* name, const char16* title,
                                      const UKeyCode* key, const char8* aliasCategory)
{
	if(GCommandManagerDetail::isEmptyText(category) || GCommandManagerDetail::isEmptyText(name))
		return nullptr;
	const bool hasKey = key && key->getRaw() != 0;
	if(GCommand* existing = findCommand(category, name))
	{
		if(hasKey)
		{
			existing->appendKey(*key);
			assignKey(category, name, *key);
		}
		return existing;
	}
	GCommand* command = registerCommand(new GCommand(category, name, title, key, aliasCategory));
	if(!GCommandManagerDetail::isEmptyText(aliasCategory))
	{
		GCommandCategory* alias = findAliasCategory(aliasCategory);
		if(!alias)
		{
			alias = new GCommandCategory(aliasCategory);
			aliasCategories.push_back(alias);
		}
		alias->addCommand(new GCommand(category, name, title, key, aliasCategory));
	}
	if(hasKey && command && !assignKey(category, name, *key))
		command->removeKey(*key);
	return command;
}

void GCommandManager::registerCommands(const CommandRecord* records, int32 count)
{
	if(isLocked() || !records || count <= 0)
		return;
	for(int32 index = 0; index < count; ++index)
	{
		const CommandRecord& record = records[index];
		String title;
		if(record.title)
			title = GCommandManagerDetail::translated(record.title);
		const UKeyCode key(char16(int16(record.character)), record.virtualKey, record.modifiers);
		addCommand(record.category, record.name, record.title ? title.text16() : nullptr, &key, record.aliasCategory);
	}
}

GCommand* GCommandManager::registerCommand(GCommand* command)
{
	if(!command)
		return nullptr;
	if(isLocked())
	{
		command->release();
		return nullptr;
	}
	const char8* categoryName = command->getCategory().text8();
	GCommandCategory* category = findCategory(categoryName);
	if(!category)
	{
		category = new GCommandCategory(categoryName);
		categories.push_back(category);
	}
	category->addCommand(command);

	auto waiting = pending.find(GCommandManagerDetail::ownerKey(command->getCategory().text8(), command->getName().text8()));
	if(waiting != pending.end())
	{
		const std::vector<GKeyCommand*> stored = std::move(waiting->second);
		pending.erase(waiting);
		pendingCount -= int32(stored.size());
		for(GKeyCommand* entry : stored)
		{
			if(GKeyCommand* taken = findKeyCommand(entry->getKey()))
				removeKeyCommand(taken);
			assignKey(entry->getCategory().text8(), entry->getName().text8(), entry->getKey());
			entry->release();
		}
	}
	deferUpdate(kChanged);
	return command;
}

GCommand* GCommandManager::addMacro(const char8* name, const char16* title)
{
	if(!areMacrosEnabled() || isLocked() || findCommand("Macro", name))
		return nullptr;
	GCommand* macro = registerCommand(new GMacroCommand(name, title));
	if(!macro)
		return nullptr;
	refillMacroMenus();
	return macro;
}

tresult GCommandManager::removeCommand(const char8* category, const char8* name)
{
	GCommandCategory* owner = findCategory(category);
	if(!owner)
		return 0;
	if(GCommand* command = findCommand(category, name))
	{
		// Kept alive until the macros have let it go.
		IPtr<GCommand> keep(command);
		removeKeysOf(category, name);
		if(GCommandCategory* home = findCategory(command->getCategory().text8()))
			home->removeCommand(command);
		if(GCommandCategory* macros = findCategory("Macro"))
			for(GCommand* entry : macros->getCommands())
				if(entry->isMacro())
					static_cast<GMacroCommand*>(entry)->removeStep(command);
		deferUpdate(kChanged);
	}
	if(GCommandManagerDetail::same(owner->getName(), "Macro") && areMacrosEnabled())
		refillMacroMenus();
	return 0;
}

bool GCommandManager::addCategory(const char8* name)
{
	if(GCommandManagerDetail::isEmptyText(name) || isLocked() || findCategory(name))
		return false;
	categories.push_back(new GCommandCategory(name));
	return true;
}

void GCommandManager::removeCategory(const char8* name)
{
	GCommandCategory* category = findCategory(name);
	if(!category)
		return;
	std::erase(categories, category);
	// Its commands leave with it, also those that something else still holds.
	while(GCommand* command = category->getCommandAt(0))
		category->removeCommand(command);
	category->release();
}

void GCommandManager::removeAllCommands()
{
	clearKeyCommands();
	while(!categories.empty())
	{
		GCommandCategory* category = categories.front();
		while(GCommand* command = category->getCommandAt(0))
		{
			const std::string categoryName = category->getName().text8();
			const std::string commandName = command->getName().text8();
			const int32 before = category->getCommandCount();
			removeCommand(categoryName.c_str(), commandName.c_str());
			// A command filed under a name it cannot be found by leaves all the same.
			if(category->getCommandCount() == before)
				category->removeCommand(command);
		}
		std::erase(categories, category);
		category->release();
	}
	for(GCommandCategory* alias : aliasCategories)
		alias->release();
	aliasCategories.clear();
}

void GCommandManager::setCommandTitle(const char8* category, const char8* name, const char16* title)
{
	GCommandCategory* owner = findCategory(category);
	GCommand* command = owner ? owner->findCommand(name) : nullptr;
	if(!command)
		return;
	std::vector<GKeyCommand*> keys;
	collectKeys(category, name, keys);
	command->setName(String(title ? title : u""));
	command->setTitle(String(title ? title : u""));
	command->setFlags(command->getFlags() & ~GCommand::kDeactivatable);
	if(!keys.empty())
		setMenuKey(command, keys.front()->getKey());
}

// ---- look-up ----

GCommand* GCommandManager::findCommandDirect(const char8* category, const char8* name) const
{
	GCommandCategory* owner = findCategory(category);
	return owner ? owner->findCommand(name) : nullptr;
}

GCommand* GCommandManager::findCommand(const char8* category, const char8* name)
{
	if(!findCategory(category))
		return nullptr;
	if(GCommand* command = findCommandDirect(category, name))
		return command;
	// One step through the alias records: a record whose real category is itself an alias
	// must not send the look-up round in circles.
	if(GCommandCategory* alias = findAliasCategory(category))
		if(GCommand* record = alias->findCommand(name))
			return findCommandDirect(record->getCategory().text8(), name);
	return nullptr;
}

GCommand* GCommandManager::findAnywhere(const char8* category, const char8* name)
{
	if(GCommand* command = findCommand(category, name))
		return command;
	if(GCommandCategory* alias = findAliasCategory(category))
		if(GCommand* record = alias->findCommand(name))
			return findCommandDirect(record->getCategory().text8(), name);
	return nullptr;
}

// ---- keys ----

bool GCommandManager::assignKey(const char8* category, const char8* name, const UKeyCode& key)
{
	if(isLocked())
		return false;
	if(key.character == 0 && key.virtualKey == 0)
		return true;
	// Both stored forms keep a key as its text: a key that comes back from it as another key
	// (or as none) would take another command's key, or lose the keys stored after it.
	if(!GKeyCommand::isKeptByText(key))
		return false;
	if(findKeyCommand(key))
		return false;
	deferUpdate(kChanged);
	insertKeyCommand(new GKeyCommand(category, name, key));
	return true;
}

void GCommandManager::insertKeyCommand(GKeyCommand* keyCommand)
{
	if(GKeyCommand* holder = keyCommandOf(keyCommand->getRawKey()))
	{
		// Held already: the caller's reference is one too many.
		if(holder == keyCommand)
		{
			keyCommand->release();
			return;
		}
		removeKeyCommand(holder);
	}
	const char8* category = keyCommand->getCategory().text8();
	const char8* name = keyCommand->getName().text8();
	auto [entry, made] = keyOwners.try_emplace(GCommandManagerDetail::ownerKey(category, name));
	KeyOwner& owner = entry->second;
	if(made)
	{
		owner.category = category;
		owner.name = name;
	}
	owner.keys.push_back(keyCommand);
	keyIndex[keyCommand->getRawKey()] = {keyCommand, &owner, std::prev(owner.keys.end())};
	keyCommandsStale = true;
}

GKeyCommand* GCommandManager::keyCommandOf(int32 raw) const
{
	auto found = keyIndex.find(raw);
	return found != keyIndex.end() ? found->second.keyCommand : nullptr;
}

GCommandManager::KeyOwner* GCommandManager::findKeyOwner(const char8* category, const char8* name) const
{
	auto found = keyOwners.find(GCommandManagerDetail::ownerKey(category, name));
	return found != keyOwners.end() ? const_cast<KeyOwner*>(&found->second) : nullptr;
}

const std::vector<GKeyCommand*>& GCommandManager::getKeyCommands() const
{
	if(!keyCommandsStale)
		return keyCommands;
	std::vector<const KeyOwner*> owners;
	owners.reserve(keyOwners.size());
	for(const auto& entry : keyOwners)
		owners.push_back(&entry.second);
	std::sort(owners.begin(), owners.end(), [](const KeyOwner* a, const KeyOwner* b) {
		const int result = a->category.compare(b->category);
		return result != 0 ? result < 0 : a->name < b->name;
	});
	keyCommands.clear();
	keyCommands.reserve(keyIndex.size());
	for(const KeyOwner* owner : owners)
		keyCommands.insert(keyCommands.end(), owner->keys.begin(), owner->keys.end());
	keyCommandsStale = false;
	return keyCommands;
}

GKeyCommand* GCommandManager::findKeyCommand(const UKeyCode& key)
{
	if(GKeyCommand* keyCommand = keyCommandOf(GKeyCommand::makeRawKey(key)))
		return keyCommand;
	countMiss(key);
	return nullptr;
}

bool GCommandManager::collectKeys(const char8* category, const char8* name, std::vector<GKeyCommand*>& out) const
{
	const KeyOwner* owner = findKeyOwner(category, name);
	if(!owner)
		return false;
	out.insert(out.end(), owner->keys.begin(), owner->keys.end());
	return true;
}

bool GCommandManager::hasKeyCommand(const char8* category, const char8* name) const
{
	if(name)
		return findKeyOwner(category, name) != nullptr;
	return std::any_of(keyOwners.begin(), keyOwners.end(),
	                   [category](const auto& entry) { return entry.second.category == (category ? category : ""); });
}

bool GCommandManager::removeKeysOf(const char8* category, const char8* name)
{
	auto found = keyOwners.find(GCommandManagerDetail::ownerKey(category, name));
	if(found == keyOwners.end())
		return false;
	const std::list<GKeyCommand*> removed = std::move(found->second.keys);
	keyOwners.erase(found);
	for(GKeyCommand* keyCommand : removed)
	{
		keyIndex.erase(keyCommand->getRawKey());
		keyCommand->release();
	}
	keyCommandsStale = true;
	return true;
}

GKeyCommand* GCommandManager::unassignKey(const UKeyCode& key)
{
	if(GKeyCommand* keyCommand = findKeyCommand(key))
	{
		deferUpdate(kChanged);
		removeKeyCommand(keyCommand);
	}
	return nullptr;
}

void GCommandManager::removeKeyCommand(GKeyCommand* keyCommand)
{
	if(!keyCommand)
		return;
	// Only a key command that is held is in the index under its raw key.
	auto found = keyIndex.find(keyCommand->getRawKey());
	if(found == keyIndex.end() || found->second.keyCommand != keyCommand)
		return;
	KeyOwner* owner = found->second.owner;
	owner->keys.erase(found->second.at);
	keyIndex.erase(found);
	if(owner->keys.empty())
		keyOwners.erase(GCommandManagerDetail::ownerKey(owner->category.c_str(), owner->name.c_str()));
	keyCommandsStale = true;
	keyCommand->release();
}

bool GCommandManager::clearKeyCommands()
{
	std::unordered_map<std::string, KeyOwner> owners;
	owners.swap(keyOwners);
	keyIndex.clear();
	keyCommands.clear();
	keyCommandsStale = false;
	std::unordered_map<std::string, std::vector<GKeyCommand*>> waiting;
	waiting.swap(pending);
	pendingCount = 0;
	for(auto& entry : owners)
		for(GKeyCommand* keyCommand : entry.second.keys)
			keyCommand->release();
	for(auto& entry : waiting)
		for(GKeyCommand* keyCommand : entry.second)
			keyCommand->release();
	return true;
}

bool GCommandManager::resetToDefaultKeys()
{
	clearKeyCommands();
	for(GCommandCategory* category : categories)
		for(GCommand* command : category->getCommands())
			for(const UKeyCode& key : command->getKeys())
				assignKey(category->getName().text8(), command->getName().text8(), key);
	return true;
}

void GCommandManager::addPendingKeyCommand(GKeyCommand* keyCommand)
{
	if(!keyCommand)
		return;
	pending[GCommandManagerDetail::ownerKey(keyCommand->getCategory().text8(), keyCommand->getName().text8())].push_back(keyCommand);
	pendingCount++;
}

void GCommandManager::setLocked(bool state)
{
	flags = state ? flags | kLocked : flags & ~kLocked;
}

void GCommandManager::setMacrosEnabled(bool state)
{
	flags = state ? flags | kMacrosEnabled : flags & ~kMacrosEnabled;
}

void GCommandManager::setAdditionalKeysOption(bool state)
{
	flags = state ? flags | kAdditionalKeysOption : flags & ~kAdditionalKeysOption;
}

void GCommandManager::showKeyCommandsPreferences()
{
	Preferences::IManager* manager = Preferences::getManager();
	if(!manager)
		return;
	Preferences::Path path;
	// The tree files untranslated level texts and translates them for display.
	path.setCategory(std::u16string_view(u"Key Commands")).setPage(std::u16string_view(u"Commands & Macros"));
	manager->show(path);
}

// ---- records ----

GCommand* GCommandManager::getLastCommand()
{
	return GCommandManagerDetail::records().lastCommand;
}

void GCommandManager::setLastCommand(GCommand* command)
{
	GCommand* record = getLastCommand();
	if(!command || command == record)
		return;
	record->copyFrom(*command);
}

int16 GCommandManager::getMacroStepCounter()
{
	return GCommandManagerDetail::records().stepCounter;
}

} // namespace Quillmark

namespace Quillmark {

namespace GCommandDispatchDetail {

bool same(const String& text, const char8* other)
{
	return std::strcmp(text.text8(), other ? other : "") == 0;
}

String translatedNotice(const char8* pattern, const String& first, const String* second)
{
	String text(pattern);
	if(Translator* translator = Translator::instance())
		if(const char16* result = translator->translate16(text.text16()))
			text = String(result);
	String a(first);
	text.replace(u"%s", a.text16(), false);
	if(second)
	{
		String b(*second);
		text.replace(u"%s", b.text16(), false);
	}
	return text;
}

bool mayShowNotice(const UKeyCode& key)
{
	return UController::instance().getMouseButtons() == 0 && key.character != 0 && key.virtualKey != 6;
}

String wideCopy(const String& text)
{
	String wide(text);
	wide.text16();
	return wide;
}

int16 stepCounterAfter(int16 counter)
{
	// The counter is a delivery delay; it stops at the largest value rather than wrapping.
	return counter > std::numeric_limits<int16>::max() - 2 ? std::numeric_limits<int16>::max() : int16(counter + 2);
}

// Asks the views, windows, handlers and the application in turn.
template <class Call>
int32 askWindow(UWindow* window, Call call)
{
	if(!window || !window->isTypeOf("UWindow", true))
		return 0;
	IPtr<UWindow> keep(window);
	return call(window);
}

} // namespace GCommandDispatchDetail

// ---- dispatch ----

bool GCommandManager::isHandler(CmObject* handler) const
{
	return std::find(handlers.begin(), handlers.end(), handler) != handlers.end();
}

int32 GCommandManager::dispatch(FMessage* message)
{
	if(!message)
		return 0;
	IPtr<FMessage> keepMessage(message);
	UDesktop* desktop = UDesktop::getInstance();
	IPtr<UDesktop> keepDesktop(desktop);
	if(desktop)
	{
		if(UView* focus = desktop->getDesktopFocusView())
			if(auto* action = castTo<GAction>(message->getObject(GAction::kActionAttribute)))
			{
				const std::string id = GCommand::makeId(action->getCategory().text8(), action->getName().text8());
				if(!id.empty())
				{
					IPtr<UView> keepFocus(focus);
					const bool handled = message->nameEquals("CanInterpret") ? focus->findActionEnabled(1, id.c_str())
					                                                          : focus->performNearestAction(1, id.c_str());
					if(handled)
						return 1;
				}
			}
		UWindow* active = desktop->getActiveWindow();
		int32 result = GCommandDispatchDetail::askWindow(active, [message](UWindow* window) { return window->notify(message); });
		if(result != 0)
			return result;
		UWindow* main = desktop->getMainWindow();
		if(main != active)
		{
			result = GCommandDispatchDetail::askWindow(main, [message](UWindow* window) { return window->notify(message); });
			if(result != 0)
				return result;
		}
	}
	if(int32 result = sendToHandlers(message))
		return result;
	if(CmObject* application = UController::instance().getApplication())
	{
		IPtr<CmObject> keep(application);
		return application->notify(message);
	}
	return 0;
}

int32 GCommandManager::sendToHandlers(FMessage* message)
{
	// Handlers may add and remove handlers (themselves included) while they answer: walk what
	// was there, hold each one while it answers and skip those that left meanwhile.
	std::vector<CmObject*> walk = handlers;
	for(CmObject* handler : walk)
	{
		if(!isHandler(handler))
			continue;
		IPtr<CmObject> keep(handler);
		if(int32 result = handler->notify(message))
			return result;
	}
	return 0;
}

bool GCommandManager::dispatchEditorAction(FMessage* message)
{
	CmObject* action = message ? message->getObject(GAction::kActionAttribute) : nullptr;
	if(!action)
		return false;
	IPtr<FMessage> probe = owned(new FMessage("EditorCanInterpret"));
	probe->setObject(GAction::kActionAttribute, action, 0);
	std::vector<CmObject*> walk = handlers;
	for(CmObject* handler : walk)
	{
		if(!isHandler(handler))
			continue;
		IPtr<CmObject> keep(handler);
		if(handler->notify(probe) > 0)
			return handler->notify(message) > 0;
	}
	return false;
}

int32 GCommandManager::notify(FMessage* message)
{
	if(!message)
		return 0;
	auto* action = castTo<GAction>(message->getObject(GAction::kActionAttribute));
	const bool perform = message->nameEquals("Interpret");
	if((perform || message->nameEquals("CanInterpret")) && action &&
	   GCommandDispatchDetail::same(action->getName(), "Toggle Alternate Key Commands"))
	{
		if(!perform)
			return 1;
		return GCommandEditController::loadNextAlternateSet() ? 1 : -1;
	}
	if(message->nameEquals("PerformAction"))
	{
		if(action)
		{
			IPtr<GAction> keep(action);
			action->interpret(true);
		}
		return 1;
	}
	return 0;
}

} // namespace Quillmark

namespace Quillmark {

// ---- execution ----

int32 GCommandManager::executeCommand(GCommand* command, int32 key)
{
	if(!command)
		return -1;
	IPtr<GCommand> keep(command);
	return command->isMacro() ? executeMacro(command, key) : executeSingle(command, key);
}

int32 GCommandManager::executeSingle(GCommand* command, int32 key)
{
	const bool isDialogCommand = GCommandDispatchDetail::same(command->getCategory(), "Edit") &&
	                             (GCommandDispatchDetail::same(command->getName(), "Key Commands") ||
	                              GCommandDispatchDetail::same(command->getName(), "Preferences"));
	if(!isDialogCommand)
		setLastCommand(command);
	if(!command->isActive())
		return -1;
	if(IApplicationEventHook* hook = gApplicationEventHook)
	{
		String category = GCommandDispatchDetail::wideCopy(command->getCategory());
		String name = GCommandDispatchDetail::wideCopy(command->getName());
		String title = GCommandDispatchDetail::wideCopy(command->getTitle());
		hook->onCommandPerformed(category.text16(), name.text16(), title.text16());
	}
	IPtr<GAction> action = owned(new GAction(command->getCategory().text8(), command->getName().text8()));
	String description = GCommandDispatchDetail::wideCopy(command->getTitle().isEmpty() ? command->getName() : command->getTitle());
	action->setDescription(description.text16());
	if(key != 0)
		action->setKeyCommand(key);
	FMessenger* messenger = FMessenger::instance();
	if(UController::instance().isInIdle() && messenger)
	{
		auto* message = new FMessage("PerformAction");
		message->setObject(GAction::kActionAttribute, action.detach(), 1);
		const int16 counter = GCommandManagerDetail::records().stepCounter;
		messenger->postMessage(static_cast<CmObject*>(this), message, false, counter >= 2 ? counter : 1);
		return 1;
	}
	return action->interpret(true);
}

int32 GCommandManager::executeMacro(GCommand* command, int32 key)
{
	auto* macro = static_cast<GMacroCommand*>(command);
	UDesktop* desktop = UDesktop::getInstance();
	if((desktop && desktop->findWindowByType(UWindow::kModalWindow)) || macro->isEmpty())
		return 0;
	// A macro that reaches itself through its steps would run for ever.
	if(runningMacros.count(macro))
		return -1;
	UndoRedo::IMacroManager* macros = getDefaultMacroManager();
	if(!macros)
		return -1;
	runningMacros.insert(macro);
	const bool begun = macros->beginGlobalMacro();
	int16& counter = GCommandManagerDetail::records().stepCounter;
	counter = 1;
	UController& controller = UController::instance();
	const bool wasBusy = controller.setBusyFlag(true);
	int32 answer = 0;
	std::vector<IPtr<GCommand>> steps(macro->getSteps().begin(), macro->getSteps().end());
	for(const IPtr<GCommand>& step : steps)
	{
		answer = step->execute(key);
		counter = GCommandDispatchDetail::stepCounterAfter(counter);
		if(answer == -1)
			break;
		controller.doIdle(false);
	}
	counter = -1;
	controller.setBusyFlag(wasBusy);
	runningMacros.erase(macro);
	if(!begun)
		return answer;
	macro->ensureTitle();
	String title = GCommandDispatchDetail::wideCopy(macro->getTitle());
	return macros->endGlobalMacro(title.text16()) ? 1 : answer;
}

// ---- keys ----

bool GCommandManager::handleKey(const UKeyCode& key)
{
	if(key.virtualKey == UKeyCode::kShiftKey || key.virtualKey == UKeyCode::kCommandKey ||
	   key.virtualKey == UKeyCode::kOptionKey)
		return false;
	GKeyCommand* keyCommand = keyCommandOf(GKeyCommand::makeRawKey(key));
	if(!keyCommand)
		return false;
	GCommand* command = findCommand(keyCommand->getCategory().text8(), keyCommand->getName().text8());
	if(!command)
		return true;
	IPtr<GCommand> keep(command);
	if(command->execute(int32(key.getRaw())) == 0)
	{
		countFailure(command, key);
		return false;
	}
	if(UpdateHandler* updates = UpdateHandler::instance(false))
		updates->triggerDeferredUpdates(nullptr);
	return true;
}

void GCommandManager::countFailure(GCommand* command, const UKeyCode& key)
{
	if(command != lastFailing.get())
	{
		lastFailing = command;
		failCount = 0;
		return;
	}
	if(++failCount < 5)
		return;
	failCount = 0;
	if(!GCommandDispatchDetail::mayShowNotice(key))
		return;
	String title(command->getTitle());
	String text = GCommandDispatchDetail::translatedNotice(
	    "The Key Combination <%s> assigned to the Command <%s> is not currently available",
	    key.makeDisplayString(true), &title);
	UI::Informer::inform(UI::Informer::Message(text).addOption1());
}

void GCommandManager::countMiss(const UKeyCode& key)
{
	const int32 raw = GKeyCommand::makeRawKey(key);
	if(raw != lastMissingKey)
	{
		lastMissingKey = raw;
		missCount = 0;
		return;
	}
	if(++missCount < 10000)
		return;
	missCount = 0;
	if(!GCommandDispatchDetail::mayShowNotice(key))
		return;
	String text = GCommandDispatchDetail::translatedNotice("The Key Combination <%s> is not assigned to a Command",
	                                                       key.makeDisplayString(true), nullptr);
	UI::Informer::inform(UI::Informer::Message(text).addOption2().setPlacement4());
}

// ---- handlers ----

void GCommandManager::addActionHandler(IActionHandler* handler)
{
	if(handler)
		handlers.push_back(new GCommandManagerDetail::ActionHandlerEntry(handler));
}

void GCommandManager::removeActionHandler(IActionHandler* handler)
{
	for(auto it = handlers.begin(); it != handlers.end(); ++it)
		if(auto* entry = dynamic_cast<GCommandManagerDetail::ActionHandlerEntry*>(*it); entry && entry->handler == handler)
		{
			handlers.erase(it);
			entry->release();
			return;
		}
}

bool GCommandManager::addCommandHandler(CmObject* handler)
{
	if(!handler)
		return false;
	if(!isHandler(handler))
		handlers.push_back(handler);
	return true;
}

void GCommandManager::removeCommandHandler(CmObject* handler)
{
	auto it = std::find(handlers.begin(), handlers.end(), handler);
	if(it != handlers.end())
		handlers.erase(it);
}

tresult GCommandManager::addPlugCommandHandler(FUnknown* handler)
{
	if(handler)
		handlers.push_back(new GCommandManagerDetail::PlugHandlerEntry(handler));
	return 0;
}

tresult GCommandManager::removePlugCommandHandler(FUnknown* handler)
{
	for(auto it = handlers.begin(); it != handlers.end(); ++it)
		if(auto* entry = dynamic_cast<GCommandManagerDetail::PlugHandlerEntry*>(*it); entry && entry->unknown.get() == handler)
		{
			handlers.erase(it);
			entry->release();
			return 0;
		}
	return 1;
}

// ---- plug-ins ----

tresult GCommandManager::addCommand(const char8* category, const char8* name)
{
	GCommand* command = addCommand(category, name, nullptr, nullptr, nullptr);
	if(!command)
		return 1;
	command->setFlags(command->getFlags() & ~GCommand::kDeactivatable);
	return 0;
}

tresult GCommandManager::performCommand(const char8* category, const char8* name)
{
	GCommand* command = findAnywhere(category, name);
	if(UController::instance().canExecuteNow() || !FMessenger::instance())
	{
		IPtr<GCommand> target = command ? IPtr<GCommand>(command) : owned(new GCommand(category, name));
		const int32 result = target->execute(0);
		return result == 1 ? 0 : result == -1 ? 4 : 1;
	}
	auto* message = new FMessage("MenuSelect");
	GCommand* receiver = command;
	if(command)
		message->setObject("Command", command, 0);
	else
	{
		receiver = new GCommand(category, name);
		message->setObject("Command", receiver, 1);
	}
	FMessenger::instance()->postMessage(static_cast<CmObject*>(receiver), message, false, 0);
	return 0;
}

tresult GCommandManager::canPerformCommand(const char8* category, const char8* name)
{
	GCommand* command = findAnywhere(category, name);
	IPtr<GCommand> target = command ? IPtr<GCommand>(command) : owned(new GCommand(category, name));
	return target->canExecute(nullptr) ? 0 : 1;
}

tresult GCommandManager::getCategoryName(int32 index, const char8** out)
{
	if(!out || index < 0 || index >= int32(categories.size()))
		return 2;
	*out = categories[size_t(index)]->getName().text8();
	return 0;
}

int32 GCommandManager::getCategoryIndex(const char8* name)
{
	for(size_t index = 0; index < categories.size(); ++index)
		if(GCommandDispatchDetail::same(categories[index]->getName(), name))
			return int32(index);
	return -1;
}

tresult GCommandManager::getCategoryTitle(int32 index, const char8** out)
{
	if(!out || index < 0 || index >= int32(categories.size()))
		return 2;
	String title(categories[size_t(index)]->getTitle());
	categoryTitleBuffer = title.text8();
	*out = categoryTitleBuffer.c_str();
	return 0;
}

int32 GCommandManager::getCommandCount(int32 categoryIndex)
{
	if(categoryIndex < 0 || categoryIndex >= int32(categories.size()))
		return -1;
	return categories[size_t(categoryIndex)]->getCommandCount();
}

tresult GCommandManager::getCommandName(int32 categoryIndex, int32 commandIndex, const char8** out)
{
	if(!out || categoryIndex < 0 || categoryIndex >= int32(categories.size()))
		return 2;
	GCommand* command = categories[size_t(categoryIndex)]->getCommandAt(commandIndex);
	if(!command)
		return 2;
	*out = command->getName().text8();
	return 0;
}

tresult GCommandManager::getCommandTitle(int32 categoryIndex, int32 commandIndex, const char8** out)
{
	if(!out || categoryIndex < 0 || categoryIndex >= int32(categories.size()))
		return 2;
	GCommand* command = categories[size_t(categoryIndex)]->getCommandAt(commandIndex);
	if(!command)
		return 2;
	String title(command->getTitle());
	commandTitleBuffer = title.text8();
	*out = commandTitleBuffer.c_str();
	return 0;
}

int32 GCommandManager::getCommandIndex(int32 categoryIndex, const char8* name)
{
	if(!name || categoryIndex < 0 || categoryIndex >= int32(categories.size()))
		return 2;
	const auto& commands = categories[size_t(categoryIndex)]->getCommands();
	for(size_t index = 0; index < commands.size(); ++index)
		if(GCommandDispatchDetail::same(commands[index]->getName(), name))
			return int32(index);
	return -1;
}

tresult GCommandManager::getLastCommand(const char8** category, const char8** name)
{
	if(!category || !name)
		return 2;
	GCommand* record = getLastCommand();
	if(record->getCategory().isEmpty() && record->getName().isEmpty())
		return 1;
	lastCategoryBuffer = record->getCategory().text8();
	lastNameBuffer = record->getName().text8();
	*category = lastCategoryBuffer.c_str();
	*name = lastNameBuffer.c_str();
	return 0;
}

tresult GCommandManager::getCategoryTitle16(int32 index, const char16** out)
{
	if(!out || index < 0 || index >= int32(categories.size()))
		return 2;
	categoryTitle16 = categories[size_t(index)]->getTitle();
	*out = categoryTitle16.text16();
	return 0;
}

tresult GCommandManager::getCommandTitle16(int32 categoryIndex, int32 commandIndex, const char16** out)
{
	if(!out || categoryIndex < 0 || categoryIndex >= int32(categories.size()))
		return 2;
	GCommand* command = categories[size_t(categoryIndex)]->getCommandAt(commandIndex);
	if(!command)
		return 2;
	commandTitle16 = command->getTitle();
	*out = commandTitle16.text16();
	return 0;
}

// ---- menus and key texts ----

CmObject* GCommandManager::createMacroMenu()
{
	ICommandMenus* menus = getCommandMenus();
	if(!areMacrosEnabled() || !menus)
		return nullptr;
	CmObject* menu = menus->createMenu(GCommandManagerDetail::translated("Macros"), 0x404);
	if(!menu)
		return nullptr;
	macroMenus.push_back(menu);
	fillMacroMenu(menu);
	return menu;
}

bool GCommandManager::removeMacroMenu(CmObject* menu)
{
	auto it = std::find(macroMenus.begin(), macroMenus.end(), menu);
	if(it == macroMenus.end())
		return false;
	macroMenus.erase(it);
	return true;
}

void GCommandManager::refillMacroMenus()
{
	std::vector<CmObject*> menus = macroMenus;
	for(CmObject* menu : menus)
		fillMacroMenu(menu);
}

void GCommandManager::fillMacroMenu(CmObject* menu)
{
	ICommandMenus* menus = getCommandMenus();
	if(!menu || !menus)
		return;
	menus->removeAllItems(menu);
	if(!areMacrosEnabled())
		return;
	GCommandCategory* category = findCategory("Macro");
	if(!category)
		return;
	for(GCommand* macro : category->getCommands())
	{
		String title(macro->getTitle());
		int32 before = -1;
		for(int32 index = 0, count = menus->countItems(menu); index < count; ++index)
		{
			String itemTitle = menus->getItemTitle(menu, index);
			if(!itemTitle.isEmpty() && itemTitle.compare(title, kCaseInsensitive) > 0)
			{
				before = index;
				break;
			}
		}
		const int32 at = menus->insertCommandItem(menu, before, title, macro);
		if(at < 0)
			continue;
		std::vector<GKeyCommand*> keys;
		if(collectKeys("Macro", macro->getName().text8(), keys))
			menus->setItemKey(menu, at, GCommandManagerDetail::menuKey(keys.front()->getKey()));
	}
}

void GCommandManager::collectAllMenus(std::vector<CmObject*>& out)
{
	if(ICommandMenus* menus = getCommandMenus())
		menus->collectMenuBarMenus(out);
}

namespace GCommandDispatchDetail {

// Every menu and submenu once, breadth first: a menu that holds itself is not walked again.
template <class Visit>
void walkMenus(ICommandMenus& menus, Visit visit)
{
	std::vector<CmObject*> queue;
	GCommandManager::collectAllMenus(queue);
	std::set<CmObject*> seen;
	for(size_t next = 0; next < queue.size(); ++next)
	{
		CmObject* menu = queue[next];
		if(!menu || !seen.insert(menu).second)
			continue;
		for(int32 index = 0, count = menus.countItems(menu); index < count; ++index)
		{
			if(CmObject* submenu = menus.getItemSubmenu(menu, index))
				queue.push_back(submenu);
			else
				visit(menu, index);
		}
	}
}

} // namespace GCommandDispatchDetail

void GCommandManager::setMenuKey(GCommand* command, const UKeyCode& key)
{
	ICommandMenus* menus = getCommandMenus();
	if(!menus || !command)
		return;
	const UKeyCode shown = GCommandManagerDetail::menuKey(key);
	GCommandDispatchDetail::walkMenus(*menus, [&](CmObject* menu, int32 index) {
		if(menus->getItemCommand(menu, index) == command)
			menus->setItemKey(menu, index, shown);
	});
}

void GCommandManager::updateMenuKeys()
{
	ICommandMenus* menus = getCommandMenus();
	if(!menus)
		return;
	GCommandDispatchDetail::walkMenus(*menus, [&](CmObject* menu, int32 index) {
		auto* command = castTo<GCommand>(menus->getItemCommand(menu, index));
		if(!command)
			return;
		std::vector<GKeyCommand*> keys;
		if(collectKeys(command->getCategory().text8(), command->getName().text8(), keys))
			menus->setItemKey(menu, index, GCommandManagerDetail::menuKey(keys.front()->getKey()));
		else
			menus->setItemKey(menu, index, UKeyCode());
	});
}

bool GCommandManager::getKeyText(const char8* category, const char8* name, String& out) const
{
	std::vector<GKeyCommand*> keys;
	if(!collectKeys(category, name, keys))
		return false;
	out.assign(u"(");
	for(size_t index = 0; index < keys.size(); ++index)
	{
		out.append(keys[index]->getKey().makeDisplayString(true));
		out.append(index + 1 < keys.size() ? u", " : u")");
	}
	return true;
}

bool GCommandManager::getCommandTooltip(const char8* category, const char8* name, const String& text, String& out)
{
	if(!category || !name)
		return false;
	GCommand* command = findCommand(category, name);
	if(!command)
		return false;
	out = text.isEmpty() ? command->getTitle() : text;
	String keyText;
	if(getKeyText(category, name, keyText))
	{
		out.append(u" ");
		out.append(keyText);
	}
	else
		out.append(u" [!]");
	return true;
}

} // namespace Quillmark
