#include "gui/controls/URadioGroupContainer.h"

#include "gui/skin/FLayoutEnvironment.h"
#include "ui/layout/IManager.h"

namespace Quillmark {

namespace URadioGroupContainerDetail {

// The layout manager's flow kind, with the defaults of no preset: a horizontal run without
// gaps or spacings.
constexpr int32 kFlowLayout = 6;

} // namespace URadioGroupContainerDetail

URadioGroupContainer::URadioGroupContainer(const char16* title, Binding::IntValue* value)
: RadioGroup(Rect(), title, value, 0)
{
	if(value)
		setRangeOnAttach(1);
	installFlow();
}

URadioGroupContainer::URadioGroupContainer(const URadioGroupContainer& other) : RadioGroup(other)
{
	installFlow();
}

void URadioGroupContainer::installFlow()
{
	// Asking keeps the skin's layout environment, and with it the view gateway, in the program.
	static const bool environmentInstalled = FLayoutEnvironment::isInstalled();
	(void)environmentInstalled;
	if(UI::Layout::IManager* manager = UI::Layout::getManager())
		manager->createLayoutWithPreset(URadioGroupContainerDetail::kFlowLayout, {UI::Layout::kViewType, this},
		                                UI::kPresetUnset);
}

} // namespace Quillmark
