#pragma once
// The interface of every layout: measure the children into the container's limits, arrange
// them into a scene, serve divider drags, and keep the mappings of free areas.

#include "core/IReference.h"
#include "core/StringView.h"
#include "ui/layout/LayoutData.h"

namespace Quillmark::UI {

class ILayout : public Core::IReference
{
public:
	// The mappings of free areas, in the order they were added.
	struct MappingList
	{
		Layout::Mapping* const* first = nullptr; // null when there is none
		uint32 count = 0;
	};

	// The container's own limits from the children's and its given ones.
	virtual SizeLimits measure(const Layout::Input& input, const SizeLimits& own) = 0;
	virtual Layout::Output arrange(const Layout::Input& input) = 0;
	virtual bool supportsInnerResize() = 0;
	virtual bool isInnerResize() = 0;
	virtual bool hasHandles() = 0;
	virtual bool isPersistent() = 0;
	virtual Layout::DividerHit findDivider(Layout::InfoList& infos, const Layout::BoxList& boxes,
	                                       Geometry::Point point) = 0;
	virtual Layout::Output arrangeDragged(const Layout::Input& input, const Layout::DividerDrag& drag) = 0;
	virtual MappingList getMappings() = 0;
	// Takes the reference over.
	virtual void addMapping(Layout::MappingRef mapping) = 0;
	// Releases the first entry that is this very object.
	virtual bool removeMapping(Layout::Mapping* mapping) = 0;
	// The first mapping whose area is the text, byte for byte.
	virtual Layout::Mapping* findMapping(Core::StringView area) = 0;
	// Removes the first mapping of the area and hands its reference over; empty when none.
	virtual Layout::MappingRef takeMapping(Core::StringView area) = 0;
	// Called by the last release just before the object goes.
	virtual void prepareDestroy() = 0;
	virtual void applyPreset(const Layout::PresetDefaults& defaults) = 0;
};

using LayoutRef = Core::RefPtr<ILayout>;

} // namespace Quillmark::UI
