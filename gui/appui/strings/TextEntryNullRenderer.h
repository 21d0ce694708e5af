#pragma once
// Holds the text-entry part of a control so that its layout gives the in-place text field a
// rectangle; the field draws itself, so nothing is drawn here.

#include "gui/appui/renderers/RendererBase.h"

namespace Quillmark::AppUI::Strings {

class TextEntryNullRenderer : public Renderers::RendererBase
{
public:
	uint16 getUpdateMask() const override { return 0; }
	uint8 getPart() const override { return Renderers::kTextEntryPlaceholderPart; }
	void draw(GTK::ViewDrawPort&) override {}

protected:
	~TextEntryNullRenderer() override = default;
};

} // namespace Quillmark::AppUI::Strings
