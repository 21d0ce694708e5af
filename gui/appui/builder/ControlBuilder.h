#pragma once
// The builder every control creator of the newer control layer builds through: it makes the
// unified control on its value, lets the creator fill the product, collects the creator's
// authoring errors and hands out the control, or a report control in its place. When it ends it
// gives the control the template attributes that every control type shares (commands, custom
// data, units, posture, auto-size, toast placement, properties with their aux values, rule and
// format), sets the product up and tells the build listeners.

#include "base/FUnknown.h"
#include "gui/appui/core/BuilderBase.h"

#include <cstddef>
#include <string>
#include <vector>

namespace Quillmark {

class UView;

namespace Binding {
class Value;
}

namespace AppUI::Controls {

class ControlBuilder : public BuilderBase
{
public:
	// A new unified control on the value; a null value is made from the parameters (and may
	// stay null). The builder keeps no reference to the value.
	ControlBuilder(const CreatorParams& params, Binding::Value* value);
	ControlBuilder(const CreatorParams& params, std::nullptr_t)
	    : ControlBuilder(params, static_cast<Binding::Value*>(nullptr))
	{
	}
	// A control the caller made; the builder takes over the caller's reference.
	ControlBuilder(const CreatorParams& params, UView* control);
	// Finishes a control still held, then ends the product's building state.
	~ControlBuilder() override;

	// Takes over the caller's reference; a control held before is released.
	void adoptControl(UView* control);

	// The control's bound value; null without a control.
	Binding::Value* getValue() const;
	void setValue(Binding::Value* value);

	void reportError(const char8* text);
	const std::vector<std::string>& getErrors() const { return errors; }

	// The controller's value named by "title-value" (a reference for the caller), or null. When
	// found, the control is rebound to an aux-value proxy that carries it as "title-value".
	IPtr<Binding::Value> bindTitleValue();

	// Asked once: the control with the creator's reference, or, after an error, a report control
	// (may be null) while the control is released. A second call answers the control still held
	// (no further reference), null after an error.
	UView* getControl();
	// Releases the control under construction and forgets it.
	void discard();

	// The template attributes; run by the destructor while a control is held.
	void finish() override;

private:
	UView* control = nullptr; // the creator's reference until handed out
	std::vector<std::string> errors;
	bool handedOut = false;
	bool finished = false;

	void forgetControl();
};

// Width and height in units from "toast-unit-size": one number for both or two separated by
// ','; parts are trimmed of blanks, tabs and line breaks and read in the C locale. False for
// anything else, a part that is not a finite number included.
bool parseToastUnitSize(const std::string& text, double& width, double& height);

} // namespace AppUI::Controls
} // namespace Quillmark
