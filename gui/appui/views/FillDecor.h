#pragma once
// A rectangle filled with one colour of the application scene ("background-decor"), optionally
// framed by a second one; both follow scene changes.

#include "graphics/gtk/Color.h"
#include "gui/appui/colors/Scene.h"
#include "gui/view/UView.h"

namespace Quillmark::AppUI {

class FillDecor final : public UView, public Colors::IAppSceneDependent
{
public:
	SW_OBJECT_CLASS(FillDecor, UView)

	static constexpr int32 kFrameWidth = 2;

	// Frame id 0: no frame.
	FillDecor(const Rect& rect, uint16 fillColorId, uint16 frameColorId);
	CmObject* clone() const override { return nullptr; }

	// The colour ids the "background-decor" of a skin node of that name paints with; false
	// for a name that makes no fill decor.
	static bool colorIdsForName(const char8* name, uint16& fillColorId, uint16& frameColorId);

	bool attached(UView* parent) override;
	void updateClientRect() override;
	void drawBackground(const Rect& updateRect) override;
	// Takes the colours of the ids from the application scene.
	void updateColors();
	void onAppSceneChanged() override;

	const GTK::Color& getFillColor() const { return fillColor; }
	const GTK::Color& getFrameColor() const { return frameColor; }

private:
	uint16 fillColorId;
	uint16 frameColorId;
	GTK::Color fillColor{GTK::kGray50Color};
	GTK::Color frameColor{uint32(0)};
};

} // namespace Quillmark::AppUI
