#pragma once
// The GTK platform's maker of native controls: GTK buttons, progress and scroll bars, list
// boxes and text controls, each a new object with one reference for the caller. Its own count
// is independent of the controls it made.

#include "ui/platform/IControlFactory.h"
#include "ui/platform/IWindowPeer.h"

namespace Quillmark::UI::Platform::Gtk3 {

class Gtk3ControlFactory : public CountedPlatformObject<IControlFactory>
{
public:
	tresult queryInterface(const FUID& iid, void** object) override;

	ITextButton* createTextButton() override;
	ICheckBox* createCheckBox() override;
	IRadioButton* createRadioButton() override;
	IProgressBar* createProgressBar() override;
	ITextEditField* createTextEditField(TextEditFieldStyle style) override;
	IScrollBar* createScrollBar(Orientation orientation) override;
	IListBox* createListBox() override;
	ITextEditor* createTextEditor(int32 options) override;
	tresult reserved() override { return ResultNotImplemented; }
};

// A factory with one reference for the caller.
IControlFactory* createGtk3ControlFactory();

} // namespace Quillmark::UI::Platform::Gtk3
