/*
 * Makes a new GTK control object for each create call and hands it out through its toolkit-neutral
 * interface. The factory keeps no pointer to what it makes, so the caller's reference decides how
 * long a control lives. Style, orientation and options go straight to the control's constructor
 * without a check here.
 */
#include "platform/gtk3/Gtk3ControlFactory.h"

#include "platform/gtk3/Gtk3Button.h"
#include "platform/gtk3/Gtk3ListBox.h"
#include "platform/gtk3/Gtk3ProgressBar.h"
#include "platform/gtk3/Gtk3TextEditField.h"
#include "platform/gtk3/Gtk3TextEditor.h"

namespace Quillmark::UI::Platform::Gtk3 {

// The out pointer is tested first because both outcomes, answer and refuse, are handed it.
tresult Gtk3ControlFactory::queryInterface(const FUID& iid, void** object)
{
	if(!object)
		return ResultInvalidArgument;
	if(iid == IControlFactory::iid || iid == FUnknown::iid)
		return answer(static_cast<IControlFactory*>(this), object);
	return refuse(object);
}

ITextButton* Gtk3ControlFactory::createTextButton()
{
	return new Gtk3TextButton;
}

ICheckBox* Gtk3ControlFactory::createCheckBox()
{
	return new Gtk3CheckBox;
}

IRadioButton* Gtk3ControlFactory::createRadioButton()
{
	return new Gtk3RadioButton;
}

IProgressBar* Gtk3ControlFactory::createProgressBar()
{
	return new Gtk3ProgressBar;
}

ITextEditField* Gtk3ControlFactory::createTextEditField(TextEditFieldStyle style)
{
	return new Gtk3TextEditField(style);
}

IScrollBar* Gtk3ControlFactory::createScrollBar(Orientation orientation)
{
	return new Gtk3ScrollBar(orientation);
}

IListBox* Gtk3ControlFactory::createListBox()
{
	return new Gtk3ListBox;
}

ITextEditor* Gtk3ControlFactory::createTextEditor(int32 options)
{
	return new Gtk3TextEditor(options);
}

IControlFactory* createGtk3ControlFactory()
{
	return new Gtk3ControlFactory;
}

} // namespace Quillmark::UI::Platform::Gtk3
