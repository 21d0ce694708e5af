// The controller's own preference: how long the pointer may move a little after a press before
// the move starts a drag.

#include "gui/app/UController.h"

#include "components/TranslatedString.h"
#include "gui/preferences/PreferenceManager.h"
#include "gui/preferences/StandardPreferenceTexts.h"

namespace Quillmark {

namespace UControllerPreferencesDetail {

// Built on the first call and shared afterwards, so it does not depend on the order in which
// static objects of different files are initialized.
const TranslatedString& dragDelayText()
{
	static const TranslatedString text(u"Drag Delay", "UController");
	return text;
}

// Both values are milliseconds. The registered range runs from 0 to the maximum, and the default
// lies inside it.
constexpr int32 kDefaultDragDelay = 200;
constexpr int32 kMaximumDragDelay = 500;

} // namespace UControllerPreferencesDetail

// The lambda puts the path together once and later calls return the same object. Registration and
// preferenceValueChanged both read it, so the name compared is the name registered.
const Preferences::Path& UController::dragDelayPath()
{
	using Preferences::PreferenceText;
	static const Preferences::Path path = [] {
		Preferences::Path made;
		made.setCategory(Preferences::preferenceText(PreferenceText::accessibility))
		    .setPage(Preferences::preferenceText(PreferenceText::mouseAndZoom))
		    .setSection(Preferences::preferenceText(PreferenceText::mouseBehavior))
		    .setName(UControllerPreferencesDetail::dragDelayText());
		return made;
	}();
	return path;
}

void UController::registerDragDelayPreference()
{
	using namespace UControllerPreferencesDetail;
	Preferences::IManager* manager = Preferences::getManager();
	// Without a manager nothing is registered and dragDelay keeps the value it has.
	if(!manager)
		return;
	Preferences::Definition definition{Preferences::Value(kDefaultDragDelay)};
	definition.setRange(Preferences::Value(int32(0)), Preferences::Value(kMaximumDragDelay));
	definition.defaultsGroup = Preferences::SettingsNames::kApplicationSection;
	definition.defaultsKey = Preferences::SettingsNames::kDragDelay;
	definition.listener = this;
	manager->addPreference(definition, dragDelayPath());
}

// Takes a value only if it holds an int32 and comes under the drag delay's name: 350 under that
// name sets dragDelay to 350, while another type or name changes nothing.
void UController::preferenceValueChanged(std::u16string_view name, const Preferences::Value& value)
{
	const int32* milliseconds = value.getIf<int32>();
	if(milliseconds && name == std::u16string_view(dragDelayPath().getName()))
		dragDelay = *milliseconds;
}

} // namespace Quillmark
