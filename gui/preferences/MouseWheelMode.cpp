/*
 * Keeps the chosen mouse wheel mode in one atomic and files the list preference that changes it.
 * The preference's onChange writes the mode, and isDisabled and getMode read it without asking the
 * preference manager.
 */
#include "gui/preferences/MouseWheelMode.h"

#include "components/TranslatedString.h"
#include "gui/preferences/PreferenceManager.h"

#include <atomic>

namespace Quillmark::MouseWheelMode {

namespace MouseWheelModeDetail {

std::atomic<int32>& mode()
{
	static std::atomic<int32> current{0};
	return current;
}

const TranslatedString& text(int32 index)
{
	// The order matters: entries 0 to 2 match the Mode values, and initializePreference picks the
	// others by index.
	static const TranslatedString texts[] = {
	    {u"Enable", "MouseWheelMode"},
	    {u"Disable in Scrollable Areas", "MouseWheelMode"},
	    {u"Disable", "MouseWheelMode"},
	    {u"Change Parameters via Mouse Wheel", "MouseWheelMode"},
	    {u"Accessibility", "Preferences"},
	    {u"Mouse & Zoom", "Preferences"},
	    {u"Mouse Behavior", "Preferences"},
	};
	return texts[index];
}

} // namespace MouseWheelModeDetail

void initializePreference()
{
	using namespace MouseWheelModeDetail;
	Preferences::IManager* manager = Preferences::getManager();
	if(!manager)
		return;
	// The mode held at this moment becomes the definition's starting value.
	Preferences::Definition definition{Preferences::Value(mode().load())};
	for(int32 index = 0; index < 3; ++index)
		definition.items.emplace_back(text(index).text());
	definition.onChange = [](const Preferences::Value& value) {
		// A value of another type is ignored and the mode stays.
		if(const int32* chosen = value.getIf<int32>())
			mode() = *chosen;
	};
	definition.defaultsGroup = "GApplication";
	definition.defaultsKey = "Mouse Wheel Mode";
	definition.keyCommandName = "Controls - Mouse Wheel Mode (Changing Parameters via Mouse Wheel)";
	Preferences::Path path;
	path.setCategory(text(4)).setPage(text(5)).setSection(text(6)).setName(text(3));
	manager->addPreference(definition, path);
}

bool isDisabled(bool inScrollableArea)
{
	const int32 current = MouseWheelModeDetail::mode();
	// Mode 1 gives true inside a scrollable area and false outside it.
	return current == kDisable || (current == kDisableInScrollableAreas && inScrollableArea);
}

int32 getMode()
{
	return MouseWheelModeDetail::mode();
}

} // namespace Quillmark::MouseWheelMode
