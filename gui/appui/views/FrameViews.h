#pragma once
// The decorating frames of skin templates: a rounded outline and fill in colours of the scene
// around them, with corners that follow a posture, and optionally an inner content view that
// holds the children at fixed margins. The presets are the outline, group and sub-group frames.

#include "graphics/gtk/ComplexShape.h"
#include "gui/appui/colors/GroupSceneViewBase.h"
#include "gui/appui/core/Posture.h"

namespace Quillmark::AppUI {

struct FrameStyle
{
	uint16 posture = 0;
	Rounding rounding;
	// Left, top, right, bottom: the content view's client insets.
	double margins[4] = {0, 0, 0, 0};
	double lineWidth = 1.0;
	// Draws over the whole frame rather than the client area.
	bool prepareFrame = false;
	bool contentView = false;
};

class FrameViewBase : public GroupSceneViewBase
{
public:
	SW_OBJECT_CLASS(FrameViewBase, UView)

	FrameViewBase(const Rect& rect, const FrameStyle& style);
	~FrameViewBase() override;
	CmObject* clone() const override { return nullptr; }

	// With a content view the child goes into it; once the content view was removed nothing
	// is added.
	bool addView(UView* child) override;
	using UView::addView;
	void updateClientRect() override;
	void drawBackground(const Rect& updateRect) override;

	void setPosture(uint16 posture);
	uint16 getPosture() const { return style.posture; }
	void setStrokeColor(uint32 color) { strokeColor = color; }
	// Also the tint of the frame's own scene (0: the tint around it).
	void setFillColor(uint32 color);
	uint32 getStrokeColor() const { return strokeColor; }
	uint32 getFillColor() const { return fillColor; }
	const double* getMargins() const { return style.margins; }
	const GTK::ComplexShape::ShapePoints* getShape() const { return shape.get(); }

protected:
	// Stroke and fill from the algorithm that applies to the parent (fill id 0: none); nothing
	// without a parent.
	void takeColors(uint16 strokeId, uint16 fillId);
	void rebuildShape();

private:
	FrameStyle style;
	uint32 strokeColor = 0;
	uint32 fillColor = 0;
	Core::ReferencePtr<GTK::ComplexShape::ShapePoints> shape;
};

// A thin outline that never fills; the scene inside is the one around it.
class OutlineFrame final : public FrameViewBase
{
public:
	SW_OBJECT_CLASS(OutlineFrame, FrameViewBase)

	OutlineFrame(const Rect& rect, uint16 posture);
	void updateColors() override;
	bool attached(UView* parent) override;
};

// A filled group whose fill tints the views inside.
class GroupFrame final : public FrameViewBase
{
public:
	SW_OBJECT_CLASS(GroupFrame, FrameViewBase)

	GroupFrame(const Rect& rect, uint16 posture);
	void updateColors() override;
	bool attached(UView* parent) override;
};

// A group inside a group: it is filled, but the colour actors inside join the scene around it,
// so they keep the outer group's colours.
class SubGroupFrame final : public FrameViewBase
{
public:
	SW_OBJECT_CLASS(SubGroupFrame, FrameViewBase)

	SubGroupFrame(const Rect& rect, uint16 posture);
	void updateColors() override;
	bool attached(UView* parent) override;
	Colors::Scene* asScene() override;
};

} // namespace Quillmark::AppUI
