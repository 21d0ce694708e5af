#pragma once
// Drag components connect two places of a skin by drag and drop without code: a component with
// source tags can be dragged, one with target tags takes a drop when every source tag of the
// dragged component is among its target tags. Each is bound to a value (typically one that
// fires a command): the value is at its maximum while the component is dragged or hovered by an
// accepted drag, and a completed drop presses and releases the source's value, then the
// target's. The drag pad ("drag-pad" view type), the drag marker and the drag widget draw the
// same behaviour differently.

#include "base/Rect.h"
#include "base/String.h"
#include "graphics/UCursor.h"
#include "gui/controls/UControl.h"
#include "gui/skin/FViewNode.h"

#include <string>
#include <vector>

namespace Quillmark {

struct SkinKeyword;
class UDragPack;

namespace AppUI {

class CreatorParams;

struct DragComponentDesc
{
	Rect rect;
	// May be null: the control then binds a value of its own.
	IPtr<Binding::Value> value;
	// Tags separated by "|".
	std::string source;
	std::string target;
	// A named cursor; empty for "movehand".
	std::string cursor;
	int32 mode = 0;
	// A drag pad's insets of its body (left, top, right, bottom) and its framed corner radius.
	Rect margins;
	int32 radius = 0;
	String tooltip;
};

class DragComponent : public UControl
{
public:
	SW_OBJECT_CLASS(DragComponent, UControl)

	enum Mode : int32
	{
		kFramed = 0x1,
		kFilled = 0x2,
		kNeutral = 0x4,
		kCurrent = 0x8,
		kIgnoreTouching = 0x10,
		kAllowCopy = 0x20
	};

	// The "mode" (and a drag pad's "style") keywords.
	static const SkinKeyword* modeKeywords();
	static int32 parseMode(const char8* text);

	explicit DragComponent(const DragComponentDesc& desc);
	DragComponent(const DragComponent& other);

	// Drawn in the packed colour over the whole client area.
	virtual void drawComponent(uint32 color) = 0;

	bool onMouseEnter(const Point& where) override;
	bool onMouseExit(const Point& where) override;
	bool onMouseDown(const Point& where) override;
	bool onDragEnter(UI::IDragInfo* data) override;
	bool onDragLeave(UI::IDragInfo* data) override;
	bool onDragMove(UI::IDragInfo* data) override;
	bool canAcceptDrop(UI::IDragInfo* data) override;
	uint8 onDrop(UI::IDragInfo* data) override;
	int32 draw(const Rect& updateRect) override;

	// The value is at its maximum.
	bool isCurrent() const;
	bool canAccept(UDragPack* pack) const;
	// By the drag state first, then the mouse.
	uint32 getHiliteColor() const;

	const std::vector<std::string>& getSourceTags() const { return sourceTags; }
	const std::vector<std::string>& getTargetTags() const { return targetTags; }
	int32 getMode() const { return mode; }
	UCursor* getCursor() const { return cursor.get(); }

private:
	std::vector<std::string> sourceTags;
	std::vector<std::string> targetTags;
	int32 mode = 0;
	IPtr<UCursor> cursor;
	// While this component's own drag runs: the component it was dropped on, held from the drop
	// until the presses after the drag are done (the pack forgets its target when the drag
	// leaves the window).
	bool dragging = false;
	IPtr<DragComponent> droppedOn;

	bool showsCursorOnHover() const;
	void pressAfterDrop(DragComponent* target);
};

// A filled rectangle or a framed rounded rectangle inside its margins.
class DragPad : public DragComponent
{
public:
	SW_OBJECT_CLASS(DragPad, DragComponent)

	explicit DragPad(const DragComponentDesc& desc);
	DragPad(const DragPad& other) = default;
	CmObject* clone() const override { return new DragPad(*this); }

	void drawComponent(uint32 color) override;
	bool hasTooltip() const override { return true; }

	const Rect& getMargins() const { return margins; }
	int32 getRadius() const { return radius; }

private:
	Rect margins;
	int32 radius = 0;
};

// The drag-marker glyph; its tooltip only while it is current in mode "current".
class DragMarker : public DragComponent
{
public:
	SW_OBJECT_CLASS(DragMarker, DragComponent)

	explicit DragMarker(const DragComponentDesc& desc) : DragComponent(desc) {}
	DragMarker(const DragMarker& other) = default;
	CmObject* clone() const override { return new DragMarker(*this); }

	void drawComponent(uint32 color) override;
	bool hasTooltip() const override;
};

// The reorder-handle glyph; points over it fall through to the views below.
class DragWidget : public DragComponent
{
public:
	SW_OBJECT_CLASS(DragWidget, DragComponent)

	explicit DragWidget(const DragComponentDesc& desc) : DragComponent(desc) {}
	DragWidget(const DragWidget& other) = default;
	CmObject* clone() const override { return new DragWidget(*this); }

	void drawComponent(uint32 color) override;
	bool hasTooltip() const override { return true; }
	bool hitTest(const Point&) const override { return false; }
};

// The node of "drag-pad": "style" (mode keywords), "source", "target", "radius" and "margins"
// ("%d,%d,%d,%d"). Valid with source or target tags; not archived.
class FDragPadNode : public FViewNode
{
public:
	SW_SKIN_NODE(FDragPadNode, FViewNode, kSkinView)

	bool readAttributes(const CmArray& attributes) override;
	bool writeAttributes(CmArray& attributes) const override;
	bool isValid() const override { return !source.empty() || !target.empty(); }
	bool readArchive(FStream&) override { return false; }
	bool writeArchive(FStream&) const override { return false; }

	std::string source;
	std::string target;
	Rect margins;
	int32 radius = 0;
	int32 mode = 0;
};

// The pad of a "drag-pad" node: null without a controller or for an invalid node.
UView* createDragPad(const CreatorParams& params);
// Registers the "drag-pad" view type; the start-up procedure "DragComponent" calls it.
bool initDragComponent();

} // namespace AppUI
} // namespace Quillmark
