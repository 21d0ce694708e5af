#include "gui/commands/keycommandsdialog/UQwertyViewController.h"

#include "base/values/IntValue.h"
#include "gui/app/UController.h"
#include "gui/commands/GCommandManager.h"
#include "gui/lists/tree/ColumnTreeContext.h"
#include "gui/skin/FViewNode.h"
#include "gui/view/UView.h"
#include "ui/platform/IEventHandler.h"
#include "ui/platform/IFactory.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace Quillmark {

namespace UQwertyDetail {

struct NamedTag
{
	const char8* name;
	int32 tag;
};

// In the order the values are added.
constexpr NamedTag kSpecialKeys[] = {
    {"escape", 6},    {"f1", 40},        {"f2", 41},        {"f3", 42},      {"f4", 43},        {"f5", 44},
    {"f6", 45},       {"f7", 46},        {"f8", 47},        {"f9", 48},      {"f10", 49},       {"f11", 50},
    {"f12", 51},      {"print", 18},     {"scroll", 53},    {"pause", 5},    {"insert", 21},    {"delete", 22},
    {"home", 10},     {"end", 9},        {"pageup", 15},    {"pagedown", 16}, {"up", 12},       {"down", 14},
    {"left", 11},     {"right", 13},     {"numlock", 52},   {"enter", 19},   {"decimal", 38},   {"add", 35},
    {"divide", 39},   {"multiply", 34},  {"subtract", 37},  {"numpad0", 24}, {"numpad1", 25},   {"numpad2", 26},
    {"numpad3", 27},  {"numpad4", 28},   {"numpad5", 29},   {"numpad6", 30}, {"numpad7", 31},   {"numpad8", 32},
    {"numpad9", 33},  {"tab", 2},        {"space", 7},      {"back", 1},     {"shift", 54},     {"control", 55},
    {"alternate", 56}, {"key1", 129},    {"key2", 130},     {"key3", 131},   {"key4", 132},     {"key5", 133},
    {"key6", 134},    {"key7", 135},     {"key8", 136},     {"key9", 137},   {"key0", 128}};

constexpr int32 kTypewriterKeys = 40;

// The physical keys of the keyboard map, in the order of their tags.
std::vector<KeyboardPosition> mapPositions()
{
	std::vector<KeyboardPosition> positions{{1, 0}, {1, 11}, {1, 12}};
	for(int32 row = 2; row <= 4; ++row)
		for(int32 column = 1; column <= 13; ++column)
			positions.push_back({row, column});
	return positions;
}

char16 platformCharacter(uint32 code)
{
	UI::Platform::IEventHandler* handler = UI::Platform::getEventHandler();
	return handler ? handler->translateVirtualKey(code) : 0;
}

} // namespace UQwertyDetail

UQwertyViewController::UQwertyViewController(int32 flags, const char8* templateName)
: flags(flags), filterValue(owned(new Binding::IntValue(0, 1))), keyboardMap(owned(new PUniversalMap)),
  keys(owned(new UValueContainer)), templateName(templateName ? templateName : "QwertyKeyboardBase")
{
	if(flags & kInstallHook)
		UController::instance().addKeyboardHook(this);
	FUnknown* owner = static_cast<IController*>(this);
	for(const UQwertyDetail::NamedTag& entry : UQwertyDetail::kSpecialKeys)
		keys->addValue(owner, entry.tag, entry.name);
	for(int32 index = 0; index < UQwertyDetail::kTypewriterKeys; ++index)
	{
		char8 name[20];
		std::snprintf(name, sizeof name, "my_qwertykey%02d", int(index));
		keys->addValue(owner, kFirstMapTag + index, name);
	}
	const std::vector<KeyboardPosition> positions = UQwertyDetail::mapPositions();
	for(size_t index = 0; index < positions.size(); ++index)
	{
		char16 character = KeyboardPosition::getCharacter(positions[index]);
		if(ConstString::isCharUpper(character))
			character = ConstString::toLower16(character);
		keyboardMap->mapCharacter(character, kFirstMapTag + int32(index));
	}
}

UQwertyViewController::~UQwertyViewController()
{
	if(flags & kInstallHook)
		UController::instance().removeKeyboardHook(this);
}

tresult UQwertyViewController::queryInterface(const FUID& iid, void** obj)
{
	if(iid == IKeyboardHook::iid)
	{
		addRef();
		*obj = static_cast<IKeyboardHook*>(this);
		return ResultOk;
	}
	return FController::queryInterface(iid, obj);
}

Binding::Value* UQwertyViewController::getValue(const char8* name)
{
	if(!name)
		return nullptr;
	if(Binding::Value* value = keys->getValue(name))
		return value;
	char8* end = nullptr;
	const unsigned long code = std::strtoul(name, &end, 16);
	if(*name && end && *end == 0 && code != 0 && code <= 0xFF)
	{
		const char16 character = UQwertyDetail::platformCharacter(uint32(code));
		if(character != 0)
		{
			const int32 tag = kFirstPlatformTag + int32(code);
			if(Binding::Value* made = keys->findValue(tag))
				return made;
			const char16 text[2] = {character, 0};
			String label(text);
			return keys->addValue(static_cast<IController*>(this), tag, label.text8());
		}
	}
	if(std::strcmp(name, "filterCommands") == 0)
		return filterValue;
	return nullptr;
}

bool UQwertyViewController::getFlag(const char8* name)
{
	if(!name)
		return false;
	if(std::strcmp(name, "showTypewriterKeys") == 0)
		return (flags & kShowTypewriterKeys) != 0;
	if(std::strcmp(name, "showCursorKeys") == 0)
		return (flags & kShowCursorKeys) != 0;
	if(std::strcmp(name, "showNumberPadKeys") == 0)
		return (flags & kShowNumberPadKeys) != 0;
	if(std::strcmp(name, "showFunctionKeys") == 0)
		return (flags & kShowFunctionKeys) != 0;
	return false;
}

UView* UQwertyViewController::verifyView(UView* view, FViewNode* node)
{
	if(!view || !node || view->getName().compare(ConstString("??")) != 0)
		return view;
	// A skin control is bound to the value its node is named after.
	Binding::Value* value = keys->getValue(node->getName());
	const char16 character = value ? keyboardMap->getCharacter(value->getTag()) : 0;
	if(character != 0)
	{
		const char16 text[2] = {character, 0};
		view->setName(text);
	}
	return view;
}

bool UQwertyViewController::keyTag(const UKeyCode& key, int32& tag) const
{
	if((key.virtualKey >= 1 && key.virtualKey <= 77) || (key.virtualKey >= 128 && key.virtualKey <= 137))
	{
		tag = key.virtualKey;
		return true;
	}
	int32 found = 0;
	if(keyboardMap->lookup(key, found) && found >= kFirstMapTag && found <= 3999)
	{
		tag = found;
		return true;
	}
	return false;
}

Binding::Value* UQwertyViewController::findKeyValue(const UKeyCode& key)
{
	int32 tag = 0;
	return keyTag(key, tag) ? keys->findValue(tag) : nullptr;
}

UKeyCode UQwertyViewController::keyCodeForValue(Binding::Value* value)
{
	UKeyCode key;
	if(!value)
		return key;
	const int32 tag = value->getTag();
	if(tag >= kFirstPlatformTag)
		key.character = UQwertyDetail::platformCharacter(uint32(tag - kFirstPlatformTag));
	else if(tag >= 1 && tag <= 77)
		key.virtualKey = uint8(tag);
	else if(tag >= 128 && tag <= 137)
		key.character = char16(tag - 80);
	else if(tag >= kFirstMapTag && tag <= 3999)
		key.character = keyboardMap->getCharacter(tag);
	if(keys->getNamedValue("shift"))
		key.modifiers |= 1;
	if(keys->getNamedValue("control"))
		key.modifiers |= 4;
	if(keys->getNamedValue("alternate"))
		key.modifiers |= 2;
	return key;
}

bool UQwertyViewController::onKeyDown(const UKeyCode& key)
{
	Binding::Value* value = findKeyValue(key);
	if(!value)
		return false;
	value->setValue(1);
	showKeyCommand(key);
	return consumeKeys;
}

bool UQwertyViewController::onKeyUp(const UKeyCode& key)
{
	Binding::Value* value = findKeyValue(key);
	if(!value)
		return false;
	value->setValue(0);
	resetMarks();
	return consumeKeys;
}

void UQwertyViewController::showKeyCommand(const UKeyCode& key)
{
	const KeyboardViewChangeEvent event{0, &key};
	const auto told = listeners;
	for(auto* listener : told)
		listener->onChange(event);
	GKeyCommand* keyCommand = GCommandManager::instance().findKeyCommand(key);
	if(!keyCommand)
		return;
	markedCommands.emplace_back(keyCommand);
	markKeys();
	if(commandTree && filterValue->getValue() == 1)
	{
		String name(keyCommand->getName());
		name.toWideString();
		commandTree->applyFilter(name.text16(), int64(name.length()));
	}
}

void UQwertyViewController::markKeys()
{
	const int32 count = keys->getValueCount();
	for(int32 index = 0; index < count; ++index)
		if(Binding::Value* value = keys->getValueAt(index))
			if(value->getTag() < count)
				value->setValue(0);
	for(const IPtr<GKeyCommand>& keyCommand : markedCommands)
		if(!keyCommand->getName().isEmpty())
			if(Binding::Value* value = findKeyValue(keyCommand->getKey()))
				value->setValue(1);
}

void UQwertyViewController::clearMarks()
{
	const auto marked = markedCommands;
	for(const IPtr<GKeyCommand>& keyCommand : marked)
		if(Binding::Value* value = findKeyValue(keyCommand->getKey()))
			value->setValue(0);
}

void UQwertyViewController::resetMarks()
{
	clearMarks();
	markedCommands.clear();
}

void UQwertyViewController::disableCommandKeys(const std::vector<GKeyCommand*>& keyCommands)
{
	for(int32 index = 0; index < keys->getValueCount(); ++index)
		if(Binding::Value* value = keys->getValueAt(index))
			value->setEnabled(true);
	for(GKeyCommand* keyCommand : keyCommands)
		if(keyCommand && !keyCommand->getName().isEmpty())
			if(Binding::Value* value = findKeyValue(keyCommand->getKey()))
				value->setEnabled(false);
}

void UQwertyViewController::update(CmObject* sender, int32 message)
{
	auto* value = castTo<Binding::Value>(sender);
	if(message != kChanged || !value || !keys->containsValue(value))
		return;
	if(value->getValue() != 0)
		showKeyCommand(keyCodeForValue(value));
	else
		resetMarks();
}

void UQwertyViewController::setCommandTree(TreeView::ColumnTreeContext* tree)
{
	commandTree = tree;
}

void UQwertyViewController::addListener(Core::ITChangeListener<KeyboardViewChangeEvent, true>* listener)
{
	if(listener && std::find(listeners.begin(), listeners.end(), listener) == listeners.end())
		listeners.push_back(listener);
}

void UQwertyViewController::removeListener(Core::ITChangeListener<KeyboardViewChangeEvent, true>* listener)
{
	std::erase(listeners, listener);
}

} // namespace Quillmark
