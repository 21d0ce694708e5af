#include "ui/layout/LayoutBase.h"

namespace Quillmark::UI::Layout {

LayoutBase::~LayoutBase()
{
	for(Mapping* mapping : mappings)
		if(mapping)
			mapping->release();
}

SizeLimits LayoutBase::measure(const Input&, const SizeLimits& own)
{
	return own;
}

Output LayoutBase::arrange(const Input&)
{
	return {};
}

bool LayoutBase::supportsInnerResize()
{
	return false;
}

bool LayoutBase::isInnerResize()
{
	return supportsInnerResize() && innerResize;
}

bool LayoutBase::hasHandles()
{
	return false;
}

bool LayoutBase::isPersistent()
{
	return isInnerResize() && persistent;
}

DividerHit LayoutBase::findDivider(InfoList&, const BoxList&, Geometry::Point)
{
	return {};
}

Output LayoutBase::arrangeDragged(const Input& input, const DividerDrag&)
{
	Output output;
	output.valid = false;
	uint32 count = input.infos ? input.infos->count() : 0;
	output.scene.appendCopies(count, SceneItem{});
	return output;
}

ILayout::MappingList LayoutBase::getMappings()
{
	if(mappings.isEmpty())
		return {};
	return {mappings.begin(), static_cast<uint32>(mappings.count())};
}

void LayoutBase::addMapping(MappingRef mapping)
{
	mappings.add(mapping.take());
}

bool LayoutBase::removeMapping(Mapping* mapping)
{
	for(size_t i = 0; i < mappings.count(); i++)
		if(mappings[i] == mapping)
		{
			mappings.removeAt(i);
			if(mapping)
				mapping->release();
			return true;
		}
	return false;
}

int32 LayoutBase::findIndex(Core::StringView area) const
{
	for(size_t i = 0; i < mappings.count(); i++)
		if(mappings[i] && Core::StringView(mappings[i]->area) == area)
			return static_cast<int32>(i);
	return -1;
}

Mapping* LayoutBase::findMapping(Core::StringView area)
{
	int32 index = findIndex(area);
	return index < 0 ? nullptr : mappings[static_cast<size_t>(index)];
}

MappingRef LayoutBase::takeMapping(Core::StringView area)
{
	int32 index = findIndex(area);
	if(index < 0)
		return {};
	Mapping* taken = mappings[static_cast<size_t>(index)];
	mappings.removeAt(static_cast<size_t>(index));
	return MappingRef::adopt(taken);
}

void LayoutBase::prepareDestroy()
{
}

void LayoutBase::applyPreset(const PresetDefaults& defaults)
{
	if(anchor == kAnchorUnset && defaults.anchor != kAnchorUnset)
		anchor = defaults.anchor;
	if(fit == kFitUnset && defaults.fit != kFitUnset)
		fit = defaults.fit;
}

} // namespace Quillmark::UI::Layout
