#pragma once
// A radio group without geometry of its own: the UI layout engine arranges its buttons, side by
// side in a plain flow. The AppUI layer makes it for its radio-group containers.

#include "gui/controls/RadioGroup.h"

namespace Quillmark {

class URadioGroupContainer : public RadioGroup
{
public:
	SW_OBJECT_CLASS(URadioGroupContainer, RadioGroup)

	// With a value, the value's range follows the choices once the group is attached.
	URadioGroupContainer(const char16* title, Binding::IntValue* value);
	// The view core does not copy layouts: the copy gets a flow of its own.
	URadioGroupContainer(const URadioGroupContainer& other);

	CmObject* clone() const override { return new URadioGroupContainer(*this); }

private:
	void installFlow();
};

} // namespace Quillmark
