#pragma once
// The base of every layout kind, and the plain layout that places nothing.

#include "core/ArrayList.h"
#include "ui/layout/ILayout.h"

namespace Quillmark::UI::Layout {

class LayoutBase : public Item, public Core::ReferenceImpl<ILayout, int>
{
public:
	static constexpr const char8* kTypeName = "UI::Layout::LayoutBase";

	LayoutBase() = default;
	LayoutBase(const LayoutBase&) = delete;
	LayoutBase& operator=(const LayoutBase&) = delete;
	// Releases the mappings of free areas.
	~LayoutBase() override;

	SizeLimits measure(const Input& input, const SizeLimits& own) override;
	Output arrange(const Input& input) override;
	bool supportsInnerResize() override;
	bool isInnerResize() override;
	bool hasHandles() override;
	bool isPersistent() override;
	DividerHit findDivider(InfoList& infos, const BoxList& boxes, Geometry::Point point) override;
	// The plain layout cannot drag: not valid, one default item per info.
	Output arrangeDragged(const Input& input, const DividerDrag& drag) override;
	MappingList getMappings() override;
	void addMapping(MappingRef mapping) override;
	bool removeMapping(Mapping* mapping) override;
	Mapping* findMapping(Core::StringView area) override;
	MappingRef takeMapping(Core::StringView area) override;
	void prepareDestroy() override;
	// Fills the anchor and the fit from the preset when they are unset.
	void applyPreset(const PresetDefaults& defaults) override;

	AnchorType anchor = kAnchorUnset;
	FitType fit = kFitUnset;
	LayoutPreset preset = kPresetUnset;
	bool innerResize = false;
	bool handle = false;
	bool persistent = false;

	// The mappings of free areas, for the reflected field that lists them.
	Structures::ArrayList<Mapping*>& mappingList() { return mappings; }

protected:
	void onLastRelease() override { prepareDestroy(); }

private:
	int32 findIndex(Core::StringView area) const;

	Structures::ArrayList<Mapping*> mappings;
};

} // namespace Quillmark::UI::Layout
