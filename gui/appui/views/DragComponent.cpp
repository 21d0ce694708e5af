#include "gui/appui/views/DragComponent.h"

#include "base/OneTimeProcedure.h"
#include "graphics/UCursor.h"
#include "graphics/gtk/PortDevice.h"
#include "gui/app/DropFeedbackColors.h"
#include "gui/app/UController.h"
#include "gui/app/UDragPack.h"
#include "gui/appui/colors/AppColor.h"
#include "gui/appui/core/AppCreatorRegistry.h"
#include "gui/appui/core/CreatorParams.h"
#include "gui/appui/glyphs/Glyphs.h"
#include "gui/appui/values/ControlValue.h"
#include "gui/skin/SkinKeywords.h"
#include "gui/skin/XmlAttributeList.h"

#include <algorithm>
#include <cstdio>

namespace Quillmark::AppUI {

namespace dragcomponent_detail {

const SkinKeyword modeTable[] = {{"filled", DragComponent::kFilled},
                                 {"framed", DragComponent::kFramed},
                                 {"neutral", DragComponent::kNeutral},
                                 {"current", DragComponent::kCurrent},
                                 {"ignore-touching", DragComponent::kIgnoreTouching},
                                 {"allow-copy", DragComponent::kAllowCopy},
                                 {nullptr, 0}};

constexpr uint16 kIdleColor = 18;
constexpr uint16 kMouseInsideColor = 19;
// Components closer than twice this refuse each other under "ignore-touching".
constexpr int64 kTouchingDistance = 10;

// Empty parts between separators are tags too; an empty text has none.
std::vector<std::string> splitTags(const std::string& text)
{
	std::vector<std::string> tags;
	if(text.empty())
		return tags;
	size_t start = 0;
	for(;;)
	{
		const size_t bar = text.find('|', start);
		tags.push_back(text.substr(start, bar == std::string::npos ? std::string::npos : bar - start));
		if(bar == std::string::npos)
			return tags;
		start = bar + 1;
	}
}

DragComponent* draggedComponent(UDragPack* pack)
{
	return pack ? dynamic_cast<DragComponent*>(pack->getObject(0)) : nullptr;
}

// The client area in window coordinates, grown on every side; in 64 bits, as skin rectangles
// may reach the ends of the int32 range.
struct WideRect
{
	int64 left, top, right, bottom;
};

WideRect grownWindowRect(const UView& view)
{
	Point origin(0, 0);
	view.localToWindow(origin);
	const int64 d = kTouchingDistance;
	return {int64(origin.x) - d, int64(origin.y) - d, int64(origin.x) + view.getWidth() + d,
	        int64(origin.y) + view.getHeight() + d};
}

// Rectangles that only touch count as intersecting.
bool intersect(const WideRect& a, const WideRect& b)
{
	return std::max(a.left, b.left) <= std::min(a.right, b.right) && std::max(a.top, b.top) <= std::min(a.bottom, b.bottom);
}

int32 clampedEdge(int64 edge) { return int32(std::clamp<int64>(edge, INT32_MIN, INT32_MAX)); }

} // namespace dragcomponent_detail

using namespace dragcomponent_detail;

// ---- the component ----

const SkinKeyword* DragComponent::modeKeywords() { return modeTable; }

int32 DragComponent::parseMode(const char8* text)
{
	int32 flags = 0;
	parseKeywordFlags(text, modeTable, flags);
	return flags;
}

DragComponent::DragComponent(const DragComponentDesc& desc)
: UControl(desc.rect, nullptr, desc.value.get(), 0), sourceTags(splitTags(desc.source)),
  targetTags(splitTags(desc.target)), mode(desc.mode)
{
	UCursor* named = desc.cursor.empty() ? nullptr : UCursor::getNamedCursor(desc.cursor.c_str());
	cursor = IPtr<UCursor>(named ? named : UCursor::getNamedCursor("movehand"));
	setZoneMember(true);
	setTooltip(desc.tooltip.text16());
}

DragComponent::DragComponent(const DragComponent& other)
: UControl(other), sourceTags(other.sourceTags), targetTags(other.targetTags), mode(other.mode), cursor(other.cursor)
{
}

bool DragComponent::isCurrent() const
{
	Binding::Value* value = getValue();
	return value->getValue() == value->getMax();
}

bool DragComponent::showsCursorOnHover() const
{
	return (mode & kNeutral) || ((mode & kCurrent) && isCurrent());
}

bool DragComponent::onMouseEnter(const Point& where)
{
	setMouseInside(true);
	if(showsCursorOnHover())
	{
		setCursor(cursor.get());
		return true;
	}
	return UControl::onMouseEnter(where);
}

bool DragComponent::onMouseExit(const Point& where)
{
	setMouseInside(false);
	return UControl::onMouseExit(where);
}

bool DragComponent::canAccept(UDragPack* pack) const
{
	const DragComponent* dragged = draggedComponent(pack);
	if(!dragged)
		return false;
	for(const std::string& tag : dragged->sourceTags)
		if(std::find(targetTags.begin(), targetTags.end(), tag) == targetTags.end())
			return false;
	if((mode | dragged->mode) & kIgnoreTouching)
		if(intersect(grownWindowRect(*this), grownWindowRect(*dragged)))
			return false;
	return true;
}

bool DragComponent::onMouseDown(const Point& where)
{
	if(sourceTags.empty() || !UController::instance().detectDrag())
		return UControl::onMouseDown(where);
	// The drag is a nested loop and the presses after it run commands: either may close the
	// window or remove this component.
	IPtr<DragComponent> keep(this);
	IPtr<UDragPack> pack = owned(new UDragPack(this, this, (mode & kAllowCopy) ? UDragPack::kCopyAllowed : 0));
	Rect dragRect = getClientBounds();
	dragRect.inset(2);
	pack->setDragRect(dragRect);
	pack->setTargetView(this);

	IPtr<Binding::Value> value(getValue());
	const int32 remembered = value->getValue();
	value->setValue(value->getMax());
	dragging = true;
	const int32 outcome = pack->startDragHighlighted();
	dragging = false;
	IPtr<DragComponent> target = std::move(droppedOn);
	value->setValue(remembered);
	if(outcome != 0 && target && target != this)
		pressAfterDrop(target.get());
	return true;
}

void DragComponent::pressAfterDrop(DragComponent* target)
{
	// Each press may run a command that rebinds either component; the caller holds both.
	auto press = [](DragComponent* component, bool toMaximum) {
		IPtr<Binding::Value> value(component->getValue());
		value->performEdit(toMaximum ? value->getMax() : value->getMin());
	};
	press(this, true);
	press(target, true);
	press(target, false);
	press(this, false);
}

bool DragComponent::onDragEnter(UI::IDragInfo* data)
{
	auto* pack = dynamic_cast<UDragPack*>(data);
	if(!pack || !canAccept(pack))
		return false;
	if(!pack->isSourceView(this))
		getValue()->setValue(getValue()->getMax());
	setDropTarget(true);
	return true;
}

bool DragComponent::onDragLeave(UI::IDragInfo* data)
{
	auto* pack = dynamic_cast<UDragPack*>(data);
	if(!pack || !pack->isSourceView(this))
		getValue()->setValue(getValue()->getMin());
	setDropTarget(false);
	return true;
}

bool DragComponent::onDragMove(UI::IDragInfo* data) { return canAccept(dynamic_cast<UDragPack*>(data)); }

bool DragComponent::canAcceptDrop(UI::IDragInfo* data) { return canAccept(dynamic_cast<UDragPack*>(data)); }

uint8 DragComponent::onDrop(UI::IDragInfo* data)
{
	auto* pack = dynamic_cast<UDragPack*>(data);
	if(!pack || !canAccept(pack))
		return 0;
	pack->setTargetView(this);
	// Only a source whose drag runs takes the target: a record of any other would never be given
	// back.
	if(DragComponent* dragged = draggedComponent(pack); dragged && dragged->dragging)
		dragged->droppedOn = IPtr<DragComponent>(this);
	if(!(mode & kAllowCopy))
		return 1;
	return pack->isCopyModifier(int32(UController::instance().getModifiers())) ? 2 : 1;
}

int32 DragComponent::draw(const Rect&)
{
	if(!isCurrent() && !isDragSource() && !isDropCandidate() && !isDropTarget() && !(mode & kNeutral))
		return true;
	drawComponent(getHiliteColor());
	return true;
}

uint32 DragComponent::getHiliteColor() const
{
	if(isDragSource())
		return DropFeedbackColors::sourceColor(GTK::Color(GTK::kOrangeColor)).toARGB();
	if(isDropTarget())
		return DropFeedbackColors::validColor(GTK::Color(GTK::kGreenColor)).toARGB();
	if(isDropCandidate())
		return DropFeedbackColors::seekerColor(GTK::Color(GTK::kDarkGreenColor)).toARGB();
	return Colors::getAppColor(hasFlag(kMouseInside) ? kMouseInsideColor : kIdleColor);
}

// ---- the three faces ----

DragPad::DragPad(const DragComponentDesc& desc) : DragComponent(desc), margins(desc.margins), radius(desc.radius) {}

void DragPad::drawComponent(uint32 color)
{
	const int32 mode = getMode();
	if(!(mode & (kFilled | kFramed)))
		return;
	// Margins come from the skin: an inset beyond the client area leaves an empty body.
	Rect body(clampedEdge(int64(margins.left)), clampedEdge(int64(margins.top)),
	          clampedEdge(int64(getWidth()) - margins.right), clampedEdge(int64(getHeight()) - margins.bottom));
	GTK::PortDevice port(this);
	if(mode & kFilled)
	{
		port.setBrush(GTK::Brush(GTK::Color(color), false));
		port.fillRect(body);
		return;
	}
	port.setPen(GTK::Pen(GTK::Color(color), 2, true));
	body = Rect(clampedEdge(int64(body.left) + 1), clampedEdge(int64(body.top) + 1), clampedEdge(int64(body.right) - 1),
	            clampedEdge(int64(body.bottom) - 1));
	port.frameRoundRect(body, radius);
}

void DragMarker::drawComponent(uint32 color)
{
	GTK::PortDevice port(this);
	Glyphs::drawDragMarkerGlyph(port, getClientBounds(), 0, color, color);
}

bool DragMarker::hasTooltip() const { return (getMode() & kCurrent) && isCurrent(); }

void DragWidget::drawComponent(uint32 color)
{
	GTK::PortDevice port(this);
	Glyphs::drawReorderHandleGlyph(port, getClientBounds(), 0, color, color);
}

// ---- the skin node and the view type ----

bool FDragPadNode::readAttributes(const CmArray& attributes)
{
	FViewNode::readAttributes(attributes);
	source = getAttributeText("source");
	target = getAttributeText("target");
	mode = DragComponent::parseMode(findAttribute("style"));
	radius = 0;
	parseSkinInt(findAttribute("radius"), radius);
	int32 edges[4] = {0, 0, 0, 0};
	parseCommaSeparatedInts(findAttribute("margins"), edges, 4);
	margins = Rect(edges[0], edges[1], edges[2], edges[3]);
	return true;
}

bool FDragPadNode::writeAttributes(CmArray& attributes) const
{
	FViewNode::writeAttributes(attributes);
	std::string style;
	formatKeywordFlags(mode, DragComponent::modeKeywords(), style);
	XmlAttributeList::setValue(attributes, "style", style.c_str());
	XmlAttributeList::setValue(attributes, "source", source.c_str());
	XmlAttributeList::setValue(attributes, "target", target.c_str());
	XmlAttributeList::setInt(attributes, "radius", radius);
	char text[64];
	std::snprintf(text, sizeof text, "%d,%d,%d,%d", margins.left, margins.top, margins.right, margins.bottom);
	XmlAttributeList::setValue(attributes, "margins", text);
	return true;
}

UView* createDragPad(const CreatorParams& params)
{
	auto* node = dynamic_cast<FDragPadNode*>(params.getNode());
	IController* controller = params.getController();
	if(!controller || !node || !node->isValid())
		return nullptr;
	DragComponentDesc desc;
	desc.rect = node->getRect();
	desc.value = Values::resolveControlValue(controller, node->getName());
	desc.mode = node->mode;
	desc.source = node->source;
	desc.target = node->target;
	desc.radius = node->radius;
	desc.margins = node->margins;
	return new DragPad(desc);
}

bool initDragComponent()
{
	registerAppView("drag-pad", &createDragPad, [] { return static_cast<FTagNode*>(new FDragPadNode); });
	return true;
}

namespace dragcomponent_detail {

const OneTimeProcedure gDragComponentStartUp(&initDragComponent, "DragComponent", 50);

} // namespace dragcomponent_detail

} // namespace Quillmark::AppUI
