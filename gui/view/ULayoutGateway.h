#pragma once
// How the layout engine changes classic views: it hands "UView" handles, and the gateway works
// on each view's core the way the view itself would.

#include "ui/layout/ILayoutEnvironment.h"

namespace Quillmark {

class UView;

class ULayoutGateway : public UI::Layout::IViewGateway
{
public:
	// The process's gateway from now on (one made before is destroyed); made on first request.
	static void install();

	// A null handle for an empty name or when no child carries it.
	UI::TypedHandle findChildView(const UI::TypedHandle& view, Core::StringView name) override;
	bool setMapping(const UI::TypedHandle& view, UI::Layout::MappingRef mapping) override;
	// The view is laid out with the layout, and its size limits are brought up to date.
	bool setLayout(const UI::TypedHandle& view, UI::LayoutRef layout) override;
	// With relayout the client rect follows the spacings and the frame is repainted.
	bool setSpacings(const UI::TypedHandle& view, const UI::Spacings& spacings, bool relayout) override;
	bool hasSpacings(const UI::TypedHandle& view) override;
	bool setSizeLimits(const UI::TypedHandle& view, const UI::SizeLimits& limits) override;
	bool setFixedDimensions(const UI::TypedHandle& view, UI::DimensionType dimensions) override;
	// Equal spacings on all sides and one gap in both axes; all zero for an unknown preset.
	UI::Layout::PresetDefaults getPresetDefaults(UI::LayoutPreset preset) override;

private:
	static UView* viewOf(const UI::TypedHandle& handle);
};

} // namespace Quillmark
