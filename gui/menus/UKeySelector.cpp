/*
 * Turns single keys into a type-ahead search over the items a target offers. handleKey() tests the
 * items against the text typed so far plus the new character, and stores the character only after
 * a match. A first match registers the selector with the controller, whose "Idle" messages reach
 * notify(), which drops the text after the pause and unregisters again.
 */
#include "gui/menus/UKeySelector.h"

#include "base/ConstString.h"
#include "base/FMessage.h"
#include "core/ProcessClock.h"
#include "gui/app/UController.h"
#include "gui/menus/UKeyCode.h"

#include <cwctype>

namespace Quillmark {

namespace UKeySelectorDetail {

// The numeric keypad's virtual keys never type ahead.
constexpr uint8 kFirstKeypadKey = 24;
constexpr uint8 kLastKeypadKey = 39;

char8 foldedByte(char16 character)
{
	// Only the low byte of the lower-case character is kept, so the typed text holds one byte for
	// each key.
	return char8(ConstString::toLower16(character) & 0xFF);
}

} // namespace UKeySelectorDetail

UKeySelector::UKeySelector(IKeySelector* target) : target(target)
{
	typedText.reserve(128);
}

UKeySelector::UKeySelector(const UKeySelector& other) : CmObject(other), target(other.target)
{
	typedText.reserve(128);
}

UKeySelector::~UKeySelector()
{
	if(listening)
		UController::instance().removeListener(this);
}

void UKeySelector::stop()
{
	if(listening)
	{
		UController::instance().removeListener(this);
		listening = false;
	}
	typedText.clear();
	lastKeyTime = -1;
}

bool UKeySelector::matches(const String& text, size_t length, char8 character) const
{
	const int32 count = text.length();
	// The text must be longer than what was typed, since the new character is compared at position
	// length: after "ab", an item needs at least three characters.
	if(count <= int32(length))
		return false;
	const char16* units = text.text16();
	if(UKeySelectorDetail::foldedByte(units[length]) != character)
		return false;
	for(size_t i = 0; i < length; i++)
		if(UKeySelectorDetail::foldedByte(units[i]) != UKeySelectorDetail::foldedByte(char16(uint8(typedText[i]))))
			return false;
	return true;
}

int32 UKeySelector::handleKey(const UKeyCode& key)
{
	using namespace UKeySelectorDetail;
	// Keypad keys are passed back without ending a search in progress, unlike the refusals below.
	if(key.virtualKey >= kFirstKeypadKey && key.virtualKey <= kLastKeypadKey)
		return 0;
	const char16 character = key.character;
	const bool printable = character != 0 && std::iswprint(wint_t(character));
	// Any modifier, Shift included, ends the search. A space is refused only as the first
	// character, so "new f" can still be typed.
	if(key.modifiers != 0 || !target || !printable || (typedText.empty() && ConstString::isCharSpace(character)))
	{
		stop();
		return 0;
	}
	const char8 wanted = foldedByte(character);

	int32 start = -1;
	int64 context = 0;
	String text;
	if(!target->getCurrentItem(start, context, text))
		return 0;

	const size_t length = typedText.size();
	int32 index = start;
	bool found = false;
	// An index equal to the start means there is no other item; -2 then skips the walk. With text
	// already typed the start item itself is tested first, so a longer prefix can stay on it.
	if(length == 0)
	{
		// A new search begins after the current item.
		if(!target->getNextItem(index, context, text) || index == start)
			index = -2;
	}
	if(index != -2)
	{
		// A walk whose items never lead back to its start (a hidden start item of a tree)
		// ends where it first came back to itself.
		const int32 firstVisited = index;
		while(true)
		{
			if(matches(text, length, wanted))
			{
				found = true;
				break;
			}
			if(!target->getNextItem(index, context, text) || index == start || index == firstVisited)
				break;
		}
	}
	if(!found)
	{
		// A miss uses up the key but leaves the typed text and its time as they were, so the next
		// key continues from the last match.
		target->selectItem(-1, context);
		return 1;
	}
	if(!listening)
	{
		UController::instance().addListener(this);
		listening = true;
	}
	lastKeyTime = int32(Time::getProcessMilliseconds());
	typedText.push_back(wanted);
	// A match on the start item passes -1, which leaves the selection unchanged.
	target->selectItem(index == start ? -1 : index, context);
	return 1;
}

int32 UKeySelector::notify(FMessage* message)
{
	if(!message || !message->nameEquals("Idle"))
		return 0;
	if(lastKeyTime != -1)
	{
		// The process clock's milliseconds wrap: compare the distance, not the times.
		const int32 elapsed = int32(uint32(Time::getProcessMilliseconds()) - uint32(lastKeyTime));
		if(elapsed > kForgetMilliseconds)
		{
			lastKeyTime = -1;
			typedText.clear();
		}
	}
	// Unregisters in the same idle round that forgot the text; the next match registers again.
	if(lastKeyTime == -1 && listening)
	{
		UController::instance().removeListener(this);
		listening = false;
	}
	return 1;
}

} // namespace Quillmark
