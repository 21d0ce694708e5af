/*
 * Turns preferences into key commands and runs them when the command manager asks. addPreference
 * files a preference under a command name and registers that name with GCommandManager; notify
 * later receives an action, looks the preference up by the action's name and hands it to
 * runCommand. runCommand chooses the step by accessor type: stepMenuPreference for menus, counting
 * up with a wrap for lists, a flip for bools. The name in the map and the name given to the
 * manager must stay identical, or notify no longer recognises the command.
 */
#include "gui/preferences/KeyCommandHandler.h"

#include "base/FMessage.h"
#include "base/String.h"
#include "base/ToUtf8String.h"
#include "components/TranslatedString.h"
#include "components/Translator.h"
#include "gui/commands/GCommandManager.h"
#include "gui/menus/UKeyCode.h"
#include "gui/menus/UMenu.h"
#include "gui/preferences/IPreference.h"
#include "gui/undo/GAction.h"
#include "gui/views/Informer.h"

namespace Quillmark::Preferences {

namespace KeyCommandHandlerDetail {

const TranslatedString& activatedText()
{
	// A local static is built on the first call and lives on, so the returned reference stays
	// valid.
	static const TranslatedString text(u"Activated: %s", "Preferences");
	return text;
}

const TranslatedString& deactivatedText()
{
	static const TranslatedString text(u"Deactivated: %s", "Preferences");
	return text;
}

std::string toUtf8(std::u16string_view text)
{
	return utf16ToUtf8(text.data(), text.size());
}

std::u16string translated(std::u16string_view text)
{
	// The copy gives translate16 a terminated string, which a view does not promise. It is also
	// the result when there is no translator or no translation.
	std::u16string source(text);
	if(Translator* translator = Translator::instance())
		if(const char16* result = translator->translate16(source.c_str()))
			return result;
	return source;
}

void show(const std::u16string& text)
{
	UI::Informer::Message message(String(text.c_str()));
	message.addOption2();
	UI::Informer::inform(message);
}

// The translated pattern with its one "%s" replaced by the title.
std::u16string formatted(const TranslatedString& pattern, std::u16string_view title)
{
	std::u16string text = pattern.text() ? pattern.text() : pattern.getDefaultText();
	// With the title "Snap", "Activated: %s" has the mark at 11, and its two units give way to
	// "Activated: Snap". A translation without the mark is shown as it is, without the title.
	size_t at = text.find(u"%s");
	if(at != std::u16string::npos)
		text.replace(at, 2, title);
	return text;
}

// The items of a menu by their flat numbers (inline submenus counted in).
std::vector<UMenuItem*> flatItems(const UMenu& menu)
{
	std::vector<UMenuItem*> items;
	const int32 count = menu.countFlat();
	// A negative count must not reach the size_t cast, where it would become a huge reservation.
	items.reserve(size_t(count > 0 ? count : 0));
	for(int32 index = 0; index < count; ++index)
		items.push_back(menu.getItemByFlatIndex(index));
	return items;
}

// Steps a menu preference to its next choosable entry; false when it has no menu, no int32
// value or an empty menu.
bool stepMenuPreference(IPreference* preference, IPreferenceValueAccessor& accessor, const std::u16string& title)
{
	IPtr<IPreferenceMenuValueAccessor> menuAccessor = queryPreferenceInterface<IPreferenceMenuValueAccessor>(preference);
	if(!menuAccessor)
		return false;
	IPtr<UMenu> menu = menuAccessor->getMenu();
	const Value current = accessor.getValue();
	// The value's type is checked before getInt is used on it below.
	if(!menu || !current.is<int32>())
		return false;
	const std::vector<UMenuItem*> items = flatItems(*menu);
	if(items.empty())
		return false;
	// This choice decides how the value is read and written throughout: as an item's tag, or as
	// its flat position.
	const bool byTag = menuAccessor->getMenuOptions() != 0;
	const int32 count = int32(items.size());
	// Stays -1 when no item carries the current tag, which makes the walk below start at entry 0.
	int32 position = -1;
	if(byTag)
	{
		for(int32 index = 0; index < count; ++index)
			if(items[size_t(index)]->getTag() == current.getInt())
			{
				position = index;
				break;
			}
	}
	else
		position = current.getInt();

	if(position == count - 1)
		accessor.setValue(Value(items.front()->getTag()));
	else
	{
		// A value that names no entry walks from the first one.
		const int32 first = position >= 0 && position < count ? position + 1 : 0;
		// Separators and disabled items are passed over. From position 1 with a separator at 2,
		// the value moves to entry 3. When nothing choosable follows, the value is left as it was.
		for(int32 index = first; index < count; ++index)
		{
			UMenuItem* item = items[size_t(index)];
			if(item->isSeparator() || !item->isEnabled())
				continue;
			accessor.setValue(Value(byTag ? item->getTag() : index));
			break;
		}
	}

	// Read back rather than assumed, so the notice names the entry the preference holds now.
	const Value now = accessor.getValue();
	UMenuItem* shown = nullptr;
	if(now.is<int32>())
	{
		if(byTag)
		{
			for(UMenuItem* item : items)
				if(item->getTag() == now.getInt())
				{
					shown = item;
					break;
				}
		}
		else if(now.getInt() >= 0 && now.getInt() < count)
			shown = items[size_t(now.getInt())];
	}
	// A value that matches no entry gives no notice, yet the command still counts as handled.
	if(shown)
		show(title + u": " + std::u16string(shown->getTitle().text16() ? shown->getTitle().text16() : u""));
	return true;
}

} // namespace KeyCommandHandlerDetail

KeyCommandHandler::KeyCommandHandler()
{
	// From here on the manager knows this object by its plain address, so the destructor has to
	// take it out again.
	GCommandManager::instance().addCommandHandler(this);
}

KeyCommandHandler::~KeyCommandHandler()
{
	// Leaves the manager first, so no command can arrive while the preferences are being released.
	GCommandManager::instance().removeCommandHandler(this);
	commands.clear();
}

void KeyCommandHandler::addPreference(IPreference* preference, std::u16string_view category,
                                      std::string_view commandName, std::string_view keys)
{
	using namespace KeyCommandHandlerDetail;
	if(category.empty() || !preference)
		return;
	IPtr<IPreferenceValueAccessor> accessor = queryPreferenceInterface<IPreferenceValueAccessor>(preference);
	if(!accessor)
		return;
	const int32 kind = accessor->getAccessorType();
	// Range and custom value preferences are turned away here, as runCommand has no step for them.
	if(kind != IPreferenceValueAccessor::kStandard && kind != IPreferenceValueAccessor::kMenu &&
	   kind != IPreferenceValueAccessor::kList)
		return;
	// The name is built from untranslated texts and so is the same in each language, while the
	// title is for display and has its category translated. Category "Editing" and name "Snap"
	// give "Editing - Snap".
	std::string name = !commandName.empty() ? std::string(commandName)
	                                        : toUtf8(category) + " - " + toUtf8(preference->getName());
	std::u16string title = translated(category) + u" - " + std::u16string(preference->getTitle());
	// Leaving before addCommand keeps the manager from getting a second command under a name whose
	// preference would not change.
	if(commands.count(name))
		return;
	// The map holds a reference, so a filed preference lives at least as long as its entry.
	commands.emplace(name, IPtr<IPreference>(preference));
	GCommandManager& manager = GCommandManager::instance();
	UKeyCode key;
	if(!keys.empty())
	{
		String text;
		text.fromUTF8(std::string(keys).c_str());
		key.fromString(text.text16(), false);
	}
	// Without key text a null key is passed, and the command is registered with no key of its own.
	manager.addCommand(kCategory, name.c_str(), title.c_str(), keys.empty() ? nullptr : &key, nullptr);
}

IPreference* KeyCommandHandler::findPreference(const std::string& commandName) const
{
	auto found = commands.find(commandName);
	return found == commands.end() ? nullptr : found->second.get();
}

int32 KeyCommandHandler::notify(FMessage* message)
{
	if(!message)
		return 0;
	// Both messages take the same path up to the lookup, so a command is recognised by the same
	// test that later finds it.
	const bool check = message->nameEquals("CanInterpret");
	if(!check && !message->nameEquals("Interpret"))
		return 0;
	auto* action = castTo<GAction>(message->getObject(GAction::kActionAttribute));
	if(!action || action->getCategory().compare(ConstString(kCategory), kCaseSensitive) != 0)
		return 0;
	IPreference* preference = findPreference(toUtf8String(action->getName()));
	if(!preference)
		return 0;
	// The question is answered without touching the preference; only "Interpret" may change the
	// value.
	if(check)
		return 1;
	return runCommand(preference) ? 1 : 0;
}

bool KeyCommandHandler::runCommand(IPreference* preference)
{
	using namespace KeyCommandHandlerDetail;
	// Holds the preference for the whole run, whatever setValue sets off.
	IPtr<IPreference> keep(preference);
	IPtr<IPreferenceValueAccessor> accessor = queryPreferenceInterface<IPreferenceValueAccessor>(preference);
	if(!accessor)
		return false;
	// Copied because the view is valid only while the preference's texts do not change, and the
	// notice is built after setValue.
	const std::u16string title(preference->getTitle());
	switch(accessor->getAccessorType())
	{
	case IPreferenceValueAccessor::kMenu: return stepMenuPreference(preference, *accessor, title);
	case IPreferenceValueAccessor::kList:
	{
		Value current = accessor->getValue();
		if(!current.is<int32>())
			return false;
		IPtr<IPreferenceRangeValueAccessor> range = queryPreferenceInterface<IPreferenceRangeValueAccessor>(preference);
		if(!range)
			return false;
		// Steps by one and wraps at the top: with a range of 0 to 2, the value goes 0, 1, 2 and
		// back to 0.
		if(current == range->getMaximum())
			accessor->setValue(range->getMinimum());
		else
			accessor->setValue(Value(current.getInt() + 1));
		IPtr<IPreferenceListValueAccessor> list = queryPreferenceInterface<IPreferenceListValueAccessor>(preference);
		// Asked after the value was set, so it is the new entry's text; without a list accessor
		// the notice ends after the colon.
		std::u16string item = list ? std::u16string(list->getSelectedItem()) : std::u16string();
		show(title + u": " + item);
		return true;
	}
	case IPreferenceValueAccessor::kStandard:
	{
		Value current = accessor->getValue();
		// A plain preference may hold another type, and only a bool can be switched.
		if(!current.is<bool>())
			return false;
		const bool now = !current.getBool();
		accessor->setValue(Value(now));
		show(formatted(now ? activatedText() : deactivatedText(), title));
		return true;
	}
	default: return false;
	}
}

} // namespace Quillmark::Preferences
