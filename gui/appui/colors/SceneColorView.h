#pragma once
// The common part of the views that paint a plain coloured area behind others: an actor of the
// scene its parent finds, from attached until removed. It answers only the actor interface, so
// views inside follow the scene above it; its scene part stays without actors.

#include "gui/appui/colors/Scene.h"
#include "gui/view/UView.h"

namespace Quillmark::AppUI::Colors {

class SceneColorView : public UView, public Actor, public Scene
{
public:
	explicit SceneColorView(const Rect& frame) : UView(frame, nullptr) {}

	tresult queryInterface(const FUID& iid, void** obj) override;
	uint32 addRef() override { return UView::addRef(); }
	uint32 release() override { return UView::release(); }
	// Never copied: what it owns or watches is its own.
	CmObject* clone() const override { return nullptr; }

	bool attached(UView* parent) override;
	bool removed(UView* parent) override;
	UView* getActorView() override { return this; }

protected:
	// The client area in the colour, with the default antialias.
	void fill(const GTK::Color& color);
};

} // namespace Quillmark::AppUI::Colors
