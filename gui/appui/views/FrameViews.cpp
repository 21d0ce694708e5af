#include "gui/appui/views/FrameViews.h"

#include "graphics/gtk/PortDevice.h"
#include "gui/appui/colors/Algorithm.h"
#include "gui/appui/views/LayoutItem.h"

namespace Quillmark::AppUI {

namespace frameviews_detail {

// Rounding in units of 25 pixels.
FrameStyle presetStyle(uint16 posture, double rounding, double margin, double lineWidth, bool prepare)
{
	FrameStyle style;
	style.posture = posture;
	style.rounding.kind = kRoundingUnits;
	style.rounding.value.units = rounding;
	for(double& side : style.margins)
		side = margin;
	style.lineWidth = lineWidth;
	style.prepareFrame = prepare;
	style.contentView = true;
	return style;
}

} // namespace frameviews_detail

FrameViewBase::FrameViewBase(const Rect& rect, const FrameStyle& style) : GroupSceneViewBase(rect, nullptr), style(style)
{
	addFlowLayoutItem(this, UI::kPresetUnset);
	if(style.contentView)
		UView::addView(static_cast<UView*>(new UView(rect, nullptr)));
}

FrameViewBase::~FrameViewBase() = default;

bool FrameViewBase::addView(UView* child)
{
	if(!style.contentView)
		return UView::addView(child);
	UView* content = getFirstChild();
	if(!content)
		return false;
	addFlowLayoutItem(content, UI::kPresetUnset);
	content->setInsets(style.margins[0], style.margins[1], style.margins[2], style.margins[3]);
	return content->addView(child);
}

void FrameViewBase::updateClientRect()
{
	UView::updateClientRect();
	rebuildShape();
}

void FrameViewBase::rebuildShape()
{
	const Rect& frame = getFrameRect();
	const Rect bounds(0, 0, frame.getWidth(), frame.getHeight());
	GTK::ComplexShape::Description outline;
	GTK::ComplexShape::appendRectCorners(
	    outline.corners,
	    makePostureRoundRect(bounds, style.posture, style.rounding.kind, style.rounding.value, style.lineWidth));
	shape = Core::ReferencePtr<GTK::ComplexShape::ShapePoints>::adopt(new GTK::ComplexShape::ShapePoints(outline));
}

void FrameViewBase::setPosture(uint16 posture)
{
	style.posture = posture;
	rebuildShape();
}

void FrameViewBase::setFillColor(uint32 color)
{
	fillColor = color;
	setGroupSceneColor(color);
}

void FrameViewBase::takeColors(uint16 strokeId, uint16 fillId)
{
	UView* parent = getParent();
	if(!parent)
		return;
	Colors::IAlgorithm* algorithm = Colors::getViewAlgorithm(parent);
	setStrokeColor(algorithm->getColor(strokeId));
	setFillColor(fillId ? algorithm->getColor(fillId) : 0);
}

void FrameViewBase::drawBackground(const Rect&)
{
	GTK::PortDevice port(this);
	if(style.prepareFrame)
		port.prepare(GTK::IDevice::kFrame);
	if(!shape || (fillColor == 0 && strokeColor == 0))
		return;
	GTK::ComplexShape::Renderer renderer;
	renderer.lineWidth = style.lineWidth;
	int32 mode = 0;
	if(fillColor)
	{
		renderer.fillColor = fillColor;
		mode |= Graphics::kDrawFill;
	}
	if(strokeColor)
	{
		renderer.strokeColor = strokeColor;
		mode |= Graphics::kDrawStroke;
	}
	renderer.draw(port, *shape, mode);
}

OutlineFrame::OutlineFrame(const Rect& rect, uint16 posture)
: FrameViewBase(rect, frameviews_detail::presetStyle(posture, 0.1, 2, 1.0, true))
{
}

void OutlineFrame::updateColors() { takeColors(211, 0); }

bool OutlineFrame::attached(UView* parent)
{
	updateColors();
	return FrameViewBase::attached(parent);
}

GroupFrame::GroupFrame(const Rect& rect, uint16 posture)
: FrameViewBase(rect, frameviews_detail::presetStyle(posture, 0.2, 5, 2.0, false))
{
}

void GroupFrame::updateColors() { takeColors(208, 207); }

bool GroupFrame::attached(UView* parent)
{
	updateColors();
	return FrameViewBase::attached(parent);
}

SubGroupFrame::SubGroupFrame(const Rect& rect, uint16 posture)
: FrameViewBase(rect, frameviews_detail::presetStyle(posture, 0.12, 5, 1.0, false))
{
}

void SubGroupFrame::updateColors() { takeColors(210, 209); }

bool SubGroupFrame::attached(UView* parent)
{
	const bool done = FrameViewBase::attached(parent);
	updateColors();
	return done;
}

Colors::Scene* SubGroupFrame::asScene()
{
	if(UView* parent = getParent())
		return Colors::findSceneForView(parent);
	return this;
}

} // namespace Quillmark::AppUI
