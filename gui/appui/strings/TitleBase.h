#pragma once
// The title texts of a control (part 3): the view's name, fitted to the title's width, in
// colours that follow the control's state; hidden with the texts while inside the gadget.

#include "gui/appui/strings/TextRenderer.h"
#include "gui/appui/values/GuardValue.h"

namespace Quillmark::AppUI::Strings {

class TitleBase : public TextRenderer
{
public:
	using TextRenderer::TextRenderer;

	uint8 getPart() const override { return Renderers::kTitlePart; }
	void setup(IProduct* product, const CreatorParams& params) override;
	void updateColors(IProduct* product, Colors::IAlgorithm* algorithm) override;
	// Hidden with the texts (state 0x100) only while the gadget holds it whole.
	void updateState(IProduct* product, Colors::IAlgorithm* algorithm) override;
	void fetchText(IProduct* product) override;

protected:
	// The accessor, and the underline of a hyperlink.
	void setupTitle(IProduct* product);
};

class Title : public TitleBase
{
public:
	using TitleBase::TitleBase;

	uint16 getUpdateMask() const override { return 0x8c5; }
	void updateLayout(IProduct* product) override;
};

// Colour only by the active state; the update mask is the subclass's.
class StateTitleBase : public TitleBase
{
public:
	using TitleBase::TitleBase;

	void updateLayout(IProduct* product) override { updateFontSize(product); }
	void updateColors(IProduct* product, Colors::IAlgorithm* algorithm) override;
};

// The view's name alone, never shorter alternatives.
class StateTitle : public StateTitleBase
{
public:
	using StateTitleBase::StateTitleBase;

	void fetchText(IProduct* product) override;
};

// The text of an aux value, refitted to the title's width when the value or the size changes.
class AuxStateTitle : public StateTitleBase
{
public:
	AuxStateTitle(const TextStyle& textStyle, FObject* auxValue) : StateTitleBase(textStyle), guard(auxValue) {}

	uint16 getUpdateMask() const override { return 0xac5; }
	void updateColors(IProduct* product, Colors::IAlgorithm* algorithm) override;
	void fetchText(IProduct* product) override;

private:
	Values::GuardValue guard;
};

} // namespace Quillmark::AppUI::Strings
