#pragma once
// The older frame of a zone: a rounded outline like the dialog body's content frame, and for a
// named zone a title strip with a rule under it. Only right-button presses reach the views
// behind it.

#include "graphics/gtk/ComplexShape.h"
#include "graphics/gtk/Font.h"
#include "gui/view/UView.h"

namespace Quillmark::AppUI {

class ZoneDecorLegacy final : public UView
{
public:
	SW_OBJECT_CLASS(ZoneDecorLegacy, UView)

	static constexpr int32 kTitleHeight = 16;
	static constexpr int32 kInset = 5;

	// A custom colour 0 fills the outline in the scene's colour.
	ZoneDecorLegacy(const Rect& rect, const char16* name, const GTK::Color& customColor);
	~ZoneDecorLegacy() override;
	CmObject* clone() const override { return nullptr; }

	// Names the window when it has no title yet and gives it the dialog background.
	bool attached(UView* parent) override;
	void updateClientRect() override;
	void setName(const char16* text) override;
	bool onMouseDown(const Point& where) override;
	void drawBackground(const Rect& updateRect) override;
	void setClientSize(const Rect& rect, bool invalidate);

	const Rect& getFrameArea() const { return frameArea; }
	const Rect& getTitleRect() const { return titleRect; }

private:
	Core::ReferencePtr<GTK::ComplexShape::ShapePoints> shape;
	GTK::Font titleFont;
	Rect frameArea;
	Rect titleRect;
	GTK::Color customColor;

	void layoutDecor();
};

} // namespace Quillmark::AppUI
