#pragma once
// Thin separating bars of skin templates: one filled bar in the middle of the view, horizontal
// or vertical, in the divider colour of the scene around it or in the application's base colour.
// A scene change takes the new colour without repainting; the next drawing shows it.

#include "graphics/gtk/Color.h"
#include "gui/appui/colors/Scene.h"
#include "gui/view/UView.h"

namespace Quillmark::AppUI {

class DividerBase : public UView, public Colors::Actor
{
public:
	SW_OBJECT_CLASS(DividerBase, UView)

	DividerBase(const Rect& rect, int32 thickness, int32 leadIn);

	tresult queryInterface(const FUID& iid, void** obj) override;
	uint32 addRef() override { return UView::addRef(); }
	uint32 release() override { return UView::release(); }

	virtual UView* getView() { return this; }
	virtual void updateColor();
	virtual void updateLineRect() = 0;

	int32 draw(const Rect& updateRect) override;
	bool onSized(const Rect& oldClient) override;
	bool attached(UView* parent) override;
	bool removed(UView* parent) override;

	UView* getActorView() override { return getView(); }
	void sceneChanged(uint32) override { updateColor(); }

	const Rect& getLineRect() const { return lineRect; }
	const GTK::Color& getColor() const { return color; }

protected:
	Rect lineRect;
	int32 thickness;
	int32 leadIn;
	GTK::Color color{uint32(0)};
};

// One pixel below the middle, across the whole width.
class HorizontalDivider : public DividerBase
{
public:
	SW_OBJECT_CLASS(HorizontalDivider, DividerBase)

	explicit HorizontalDivider(const Rect& rect) : HorizontalDivider(rect, 1) {}
	CmObject* clone() const override { return nullptr; }
	void updateLineRect() override;

protected:
	HorizontalDivider(const Rect& rect, int32 thickness) : DividerBase(rect, thickness, 0) {}
};

// Just right of the middle, from 3 pixels below the top to the bottom.
class VerticalDivider : public DividerBase
{
public:
	SW_OBJECT_CLASS(VerticalDivider, DividerBase)

	explicit VerticalDivider(const Rect& rect) : VerticalDivider(rect, 1) {}
	CmObject* clone() const override { return nullptr; }
	void updateLineRect() override;

protected:
	VerticalDivider(const Rect& rect, int32 thickness) : DividerBase(rect, thickness, 3) {}
};

class HorizontalBackgroundDivider final : public HorizontalDivider
{
public:
	SW_OBJECT_CLASS(HorizontalBackgroundDivider, HorizontalDivider)

	explicit HorizontalBackgroundDivider(const Rect& rect) : HorizontalDivider(rect, 2) {}
	CmObject* clone() const override { return nullptr; }
	// The application scene's base colour.
	void updateColor() override;
};

class VerticalBackgroundDivider final : public VerticalDivider
{
public:
	SW_OBJECT_CLASS(VerticalBackgroundDivider, VerticalDivider)

	explicit VerticalBackgroundDivider(const Rect& rect) : VerticalDivider(rect, 2) {}
	CmObject* clone() const override { return nullptr; }
	void updateColor() override;
};

} // namespace Quillmark::AppUI
