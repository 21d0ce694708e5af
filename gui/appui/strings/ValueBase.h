#pragma once
// The value texts of a control (part 4): the bound value's text with units, or a placeholder
// while it is empty, in colours that follow the control's state; a variant with state colours,
// one that shows an aux value and one that hides while the control is inactive.

#include "base/values/Value.h"
#include "gui/appui/strings/TextRenderer.h"
#include "gui/appui/symbols/StateColors.h"

namespace Quillmark::AppUI::Strings {

class ValueBase : public TextRenderer
{
public:
	using TextRenderer::TextRenderer;

	uint8 getPart() const override { return Renderers::kValuePart; }
	uint16 getUpdateMask() const override { return 0xa45; }
	void setup(IProduct* product, const CreatorParams& params) override;
	void updateLayout(IProduct* product) override { updateFontSize(product); }
	void updateColors(IProduct* product, Colors::IAlgorithm* algorithm) override;
	void updateState(IProduct* product, Colors::IAlgorithm* algorithm) override;
	void fetchText(IProduct* product) override;
	// A text with units or a placeholder that does not fit is shortened without them.
	int32 shortenText(const String& text, int32 width, String& output) override;

protected:
	String units;
	String placeholder;
};

class Value : public ValueBase
{
public:
	using ValueBase::ValueBase;
};

// Colours from the "string-color" list by the state of the control's value or a selector.
class StateValue : public ValueBase
{
public:
	using ValueBase::ValueBase;

	void setup(IProduct* product, const CreatorParams& params) override;
	void updateColors(IProduct* product, Colors::IAlgorithm* algorithm) override;

	const StateColors& getStateColors() const { return stateColors; }

private:
	StateColors stateColors;
};

// The text of an aux value, refitted to the title's width whenever the value changes.
class AuxStateValue : public ValueBase
{
public:
	AuxStateValue(const TextStyle& textStyle, Binding::Value* auxValue) : ValueBase(textStyle), auxValue(auxValue) {}

	void updateColors(IProduct* product, Colors::IAlgorithm* algorithm) override;
	void fetchText(IProduct* product) override;

private:
	IPtr<Binding::Value> auxValue;
};

class ValueHiddenWhenInactive : public ValueBase
{
public:
	using ValueBase::ValueBase;

	void updateColors(IProduct* product, Colors::IAlgorithm* algorithm) override;
	void draw(GTK::ViewDrawPort& port) override;

private:
	bool hidden = false;
};

} // namespace Quillmark::AppUI::Strings
