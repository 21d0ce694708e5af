#include "gui/menus/UKeyCode.h"

#include "base/OneTimeProcedure.h"
#include "components/Translator.h"
#include "ui/platform/IEventHandler.h"
#include "ui/platform/IFactory.h"

#include <string>

namespace Quillmark {

namespace KeyCodeDetail {

const char8* const keyNames[UKeyCode::kLastNamedKey] = {
    "Backspace", "Tab", "Clear", "Return", "Pause", "Esc", "Space", "Next", "End", "Home", "Left Arrow",
    "Up Arrow", "Right Arrow", "Down Arrow", "PgUp", "PgDown", "Select", "Print", "Enter", "Print Screen",
    "Insert", "Del", "Help", "Pad0", "Pad1", "Pad2", "Pad3", "Pad4", "Pad5", "Pad6", "Pad7", "Pad8", "Pad9",
    "Pad *", "Pad +", "Separator", "Pad -", "Pad .", "Pad /", "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8",
    "F9", "F10", "F11", "F12", "NumLock", "Scroll", "Shift", "Command", "Option", "Equals", "AppKey", "Play",
    "Stop", "Prev", "Next", "VolUp", "VolDown", "F13", "F14", "F15", "F16", "F17", "F18", "F19", "F20",
    "F21", "F22", "F23", "F24", "Super"};

// Display order of the modifiers.
const uint8 displayOrder[4] = {UKeyCode::kCommand, UKeyCode::kControl, UKeyCode::kOption, UKeyCode::kShift};

// The translated names; empty until the start-up procedure has run.
struct TranslatedNames
{
	std::u16string keys[UKeyCode::kLastNamedKey];
	std::u16string modifiers[4];
	bool filled = false;
};

TranslatedNames& translatedNames()
{
	static TranslatedNames names;
	return names;
}

std::u16string widen(const char8* text)
{
	String converted;
	converted.fromUTF8(text);
	const char16* wide = converted.text16();
	return wide ? std::u16string(wide) : std::u16string();
}

std::u16string toStd(const ConstString& text)
{
	String copy(text);
	const char16* wide = copy.text16();
	return wide ? std::u16string(wide) : std::u16string();
}

char16 upper(char16 c)
{
	return ConstString::toUpper16(c);
}

char16 lower(char16 c)
{
	return ConstString::toLower16(c);
}

// The virtual key of an upper-cased character: digits and capital letters (plain ASCII) and
// the space; 0 for every other character.
uint8 derivedKey(char16 u)
{
	if((u >= u'0' && u <= u'9') || (u >= u'A' && u <= u'Z'))
		return static_cast<uint8>(u + 80);
	if(u == u' ')
		return UKeyCode::kSpace;
	return 0;
}

bool isLetterOrDigit(char16 c)
{
	return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
}

std::u16string keyName(uint32 key, bool translated)
{
	if(key < 1 || key > UKeyCode::kLastNamedKey)
		return {};
	if(translated)
		return translatedNames().keys[key - 1];
	return widen(keyNames[key - 1]);
}

std::u16string modifierName(uint8 bit, bool translated)
{
	if(!translated)
		return toStd(UKeyCode::makeModifierString(bit));
	for(int i = 0; i < 4; i++)
		if(displayOrder[i] == bit)
			return translatedNames().modifiers[i];
	return {};
}

bool contains(const std::u16string& text, const std::u16string& part)
{
	return !part.empty() && text.find(part) != std::u16string::npos;
}

// Keys of the grid, row by row; 254 where the keyboard has none.
const uint8 keyboardGrid[5][18] = {
    {254, 254, 254, 254, 254, 254, 254, 254, 254, 254, 254, 254, 254, 254, 254, 254, 254, 254},
    {254, 18, 19, 20, 21, 23, 22, 26, 28, 25, 29, 27, 24, 254, 254, 254, 254, 254},
    {48, 12, 13, 14, 15, 17, 16, 32, 34, 31, 35, 33, 30, 254, 254, 254, 254, 254},
    {254, 254, 1, 2, 3, 5, 4, 38, 40, 37, 41, 39, 254, 254, 254, 254, 254, 254},
    {254, 6, 7, 8, 9, 11, 45, 46, 43, 47, 254, 254, 254, 254, 254, 254, 254, 254}};

const OneTimeProcedure initProcedure(&UKeyCode::initKeyNames, "UKeyCode", 50);

} // namespace KeyCodeDetail

UKeyCode& UKeyCode::normalize()
{
	char16 u = KeyCodeDetail::upper(character);
	char16 l = KeyCodeDetail::lower(character);
	character = u;
	if(virtualKey == 0)
		virtualKey = KeyCodeDetail::derivedKey(u);
	if(virtualKey != 0)
		character = 0;
	else if(modifiers == kShift && u != 0 && u == l)
		modifiers = 0;
	return *this;
}

bool UKeyCode::operator==(const UKeyCode& other) const
{
	UKeyCode a = *this, b = other;
	a.normalize();
	b.normalize();
	return a.virtualKey == b.virtualKey && a.character == b.character && a.modifiers == b.modifiers;
}

String UKeyCode::makeDisplayString(bool translated, bool modifiersOnly) const
{
	char16 u = KeyCodeDetail::upper(character);
	char16 l = KeyCodeDetail::lower(character);
	uint8 key = virtualKey ? virtualKey : KeyCodeDetail::derivedKey(u);
	std::u16string text;
	bool anyModifier = false;
	bool impliedShift = key == 0 && modifiers == kShift && u != 0 && u == l;
	if(!impliedShift)
		for(uint8 bit : KeyCodeDetail::displayOrder)
			if(modifiers & bit)
			{
				if(anyModifier)
					text += u'+';
				text += KeyCodeDetail::modifierName(bit, translated);
				anyModifier = true;
			}
	if(modifiersOnly)
		return String(text.c_str());
	if(anyModifier)
		text += u'+';
	if(key != 0)
	{
		char16 c = key >= kFirstCharacterKey ? char16(key - 80) : key == kSpace ? u' ' : 0;
		if(c != 0 && KeyCodeDetail::isLetterOrDigit(c))
			text += c;
		else
			text += KeyCodeDetail::keyName(key, translated);
	}
	else if(u != 0)
		text += u;
	else
		text.clear();
	return String(text.c_str());
}

void UKeyCode::getDisplayString(String& text, bool translated, bool modifiersOnly) const
{
	text = makeDisplayString(translated, modifiersOnly);
}

void UKeyCode::fromString(const char16* textIn, bool translated)
{
	*this = UKeyCode();
	std::u16string text = textIn ? std::u16string(textIn) : std::u16string();
	if(text.empty())
		return;
	if(translated)
	{
		for(int i = 0; i < 4; i++)
			if(KeyCodeDetail::contains(text, KeyCodeDetail::translatedNames().modifiers[i]))
				modifiers |= KeyCodeDetail::displayOrder[i];
	}
	else
		modifiers = static_cast<uint8>(parseModifiers(String(text.c_str())));

	std::u16string keyPart = text;
	if(modifiers != 0)
	{
		size_t plus = text.rfind(u'+');
		if(plus == std::u16string::npos)
			modifiers = 0;
		else if(plus + 1 == text.size())
		{
			size_t before = plus == 0 ? std::u16string::npos : text.rfind(u'+', plus - 1);
			keyPart = before == std::u16string::npos ? text : text.substr(before + 1);
		}
		else
			keyPart = text.substr(plus + 1);
	}

	for(uint32 key = 1; key <= kLastNamedKey; key++)
	{
		std::u16string name = KeyCodeDetail::keyName(key, translated);
		if(!name.empty() && name == keyPart)
		{
			virtualKey = static_cast<uint8>(key);
			if(!translated && key == kSpace)
				character = u' ';
			return;
		}
	}
	if(keyPart.size() == 1)
	{
		character = keyPart[0];
		virtualKey = KeyCodeDetail::derivedKey(KeyCodeDetail::upper(character));
	}
}

String UKeyCode::makeModifierString(uint32 modifiers)
{
	static const struct
	{
		uint32 bit;
		const char8* name;
	} order[] = {{kShift, "Shift"}, {kCommand, "Command"}, {kOption, "Option"}, {kControl, "Control"}};
	String text;
	for(const auto& entry : order)
		if(modifiers & entry.bit)
		{
			if(!text.isEmpty())
				text.append(u"+");
			text.append(entry.name);
		}
	text.toWideString();
	return text;
}

uint32 UKeyCode::parseModifiers(const ConstString& text)
{
	uint32 bits = 0;
	if(text.contains(ConstString("Shift")))
		bits |= kShift;
	if(text.contains(ConstString("Alt")) || text.contains(ConstString("Option")))
		bits |= kOption;
	if(text.contains(ConstString("Ctrl")) || text.contains(ConstString("Command")))
		bits |= kCommand;
	if(text.contains(ConstString("Meta")) || text.contains(ConstString("Control")))
		bits |= kControl;
	return bits;
}

const char8* UKeyCode::getKeyName(uint32 virtualKey)
{
	return virtualKey >= 1 && virtualKey <= kLastNamedKey ? KeyCodeDetail::keyNames[virtualKey - 1] : nullptr;
}

bool UKeyCode::initKeyNames()
{
	KeyCodeDetail::TranslatedNames& names = KeyCodeDetail::translatedNames();
	if(names.filled)
		return true;
	auto translate = [](std::u16string text) {
		text += u"[Key]";
		if(Translator* translator = Translator::instance())
			if(const char16* translated = translator->translate16(text.c_str()))
				text = translated;
		size_t mark = text.find(u"[Key]");
		if(mark != std::u16string::npos && mark > 0)
			text.resize(mark);
		return text;
	};
	for(uint32 i = 0; i < kLastNamedKey; i++)
		names.keys[i] = translate(KeyCodeDetail::widen(KeyCodeDetail::keyNames[i]));
	for(int i = 0; i < 4; i++)
		names.modifiers[i] = translate(KeyCodeDetail::toStd(makeModifierString(KeyCodeDetail::displayOrder[i])));
	names.filled = true;
	return true;
}

uint32 KeyboardPosition::getPlatformKey(const KeyboardPosition& position)
{
	if(position.row < 0 || position.row > 4 || position.column < 0 || position.column > 17)
		return 0;
	return KeyCodeDetail::keyboardGrid[position.row][position.column];
}

char16 KeyboardPosition::getCharacter(const KeyboardPosition& position)
{
	uint32 key = getPlatformKey(position);
	UI::Platform::IEventHandler* handler = UI::Platform::getEventHandler();
	if(!handler)
		return 0;
	char16 c = handler->translateVirtualKey(key);
	return ConstString::isCharAlpha(c) ? ConstString::toLower16(c) : c;
}

} // namespace Quillmark
