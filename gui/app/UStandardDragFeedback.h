#pragma once
// The standard drag feedback: a text label (of one or more lines) next to the mouse, drawn over
// the target view in an overlay so that the view itself is not touched.

#include "base/Rect.h"
#include "base/String.h"
#include "graphics/gtk/Brush.h"
#include "graphics/gtk/Font.h"
#include "graphics/gtk/Pen.h"
#include "gui/app/UDragPack.h"
#include "gui/window/UOverlayDrawing.h"

namespace Quillmark {

class UStandardDragFeedback : public IDragFeedback
{
public:
	// The lines are separated by line feeds.
	explicit UStandardDragFeedback(const String& label);

	void show(UDragPack* pack, UView* target) override;
	void hide(UDragPack* pack, UView* target) override;
	void move(UDragPack* pack, UView* target, const Point& screenPosition) override;

	// Called with the mouse (view coordinates) before the label is drawn; subclasses may change
	// the label there.
	virtual void prepare(UDragPack* pack, UView* view, const Point& mouse) {}

	void setLabel(const String& text) { label = text; }
	const String& getLabel() const { return label; }
	// The area drawn last, in the view's coordinates (empty when nothing is shown).
	const Rect& getDrawnRect() const { return drawn; }

	// Scheme entries the label is drawn with.
	static constexpr int32 kFontRole = 2;
	static constexpr int32 kFillColor = 30;
	static constexpr int32 kFrameColor = 31;

private:
	void takeSchemeLook(UView* view);

	String label;
	GTK::Font font;
	GTK::Brush brush;
	GTK::Pen pen;
	Point textOffset{2, -2};
	IPtr<UOverlayDrawing> overlay = owned(new UOverlayDrawing);
	Rect drawn;
	bool lookTaken = false;
};

} // namespace Quillmark
