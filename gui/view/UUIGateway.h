#pragma once
// How the UI layer reaches classic views: it hands in cores, and every operation works on the
// core's owner view, through that view's own operations (open state, insets, invalidation,
// children, layout).

#include "ui/context/FrontendGateway.h"

namespace Quillmark {

class UUIGateway : public UI::IFrontendGateway
{
public:
	// Registers a gateway under "UI::IFrontendGateway" unless one is registered there.
	static void install(Core::IComponentRegistry& registry);
	// The gateway registered under exactly that name, or null.
	static UI::IFrontendGateway* find(Core::IComponentRegistry& registry);

	// The core of a new view; its first reference goes with the core to the caller, who gives
	// it back with destroyView.
	UI::View* createView() override;
	UI::View* createContainer() override;
	// No document windows exist here: null for every kind.
	UI::View* createWindow(const UI::WindowDescription& description) override;
	// Releases one reference of the owner view; true when that destroyed it.
	bool destroyView(UI::View& core) override;
	void setShown(UI::View& core, bool shown) override;
	bool setSpacings(UI::View& core, const UI::Spacings& spacings) override;
	bool invalidate(UI::View& core, const Geometry::Rect& rect) override;
	// At the place the children's layout mappings give.
	bool addChild(UI::View& parent, UI::View& child) override;
	bool removeChild(UI::View& parent, UI::View& child) override;
	bool setLayout(UI::View& core, UI::LayoutRef& layout) override;
	bool layout(UI::View& core) override;
};

} // namespace Quillmark
