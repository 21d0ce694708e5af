#pragma once
// The one entry point through which views receive layouts and mappings: built from the skin's
// layout elements, or made by kind for views that code builds, optionally with the defaults
// of a layout preset.

#include "core/IReference.h"
#include "core/RefPtr.h"
#include "ui/layout/ILayoutEnvironment.h"

namespace Quillmark::UI::Layout {

// Builds the layout of one view from its layout element; keeps the layout of its last build.
class IBuilder : public Core::IReference
{
public:
	// Answers the view gateway's answer to installing the layout; false when the node names
	// no layout.
	virtual bool build(const TypedHandle& node, const TypedHandle& view) = 0;
	// Called by the last release just before the object goes.
	virtual void prepareDestroy() = 0;
};

using BuilderRef = Core::RefPtr<IBuilder>;

class IManager
{
public:
	static constexpr const char8* interfaceName = "UI::Layout::IManager";

	virtual ~IManager() = default;
	virtual BuilderRef createBuilder() = 0;
	// A one-shot build: the view keeps the layout alive.
	virtual bool build(const TypedHandle& node, const TypedHandle& view) = 0;
	// Applies the node's size limits, spacings and fixed dimensions; answers the last view
	// gateway call's answer.
	virtual bool applyItemAttributes(const TypedHandle& node, const TypedHandle& view) = 0;
	virtual bool createLayout(int32 kind, const TypedHandle& view) = 0;
	// The layout takes the defaults where it has none, and the view always takes the spacings.
	virtual bool createLayoutWithDefaults(int32 kind, const TypedHandle& view, const PresetDefaults& defaults) = 0;
	virtual bool createLayoutWithPreset(int32 kind, const TypedHandle& view, LayoutPreset preset) = 0;
	// A plain mapping for a kind without one.
	virtual bool createMapping(int32 kind, const TypedHandle& view) = 0;
};

// Installs the process-wide provider of the manager: a manager it already held goes, and the
// provider goes at process exit.
void installManagerProvider();
// The manager of the current provider, made on first use.
IManager* getManager();

} // namespace Quillmark::UI::Layout
