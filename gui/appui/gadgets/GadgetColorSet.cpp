/*
 * Resolves a family's colour ids into a set, and a set plus a product's state into a shape style.
 * A gadget asks the provider's cache for its set; on a miss the cache runs its builder, which asks
 * the algorithm for each colour under the current scene colour, and keeps the result. Sets are
 * handed out by value, so a caller may alter its copy before making a style without touching the
 * cached one. The caches enter themselves in a shared list, through which one call empties them
 * all.
 */
#include "gui/appui/gadgets/GadgetColorSet.h"

#include "gui/appui/colors/Algorithm.h"
#include "gui/appui/colors/ColorConversions.h"
#include "gui/appui/core/IProduct.h"
#include "gui/skin/SkinColor.h"

#include <algorithm>
#include <vector>

namespace Quillmark::AppUI::Gadgets {

namespace GadgetColorSetDetail {

// Colour ids in the order of the set's fields; 0 leaves a field transparent, kEdit takes the
// text-edit colour.
struct SetIds
{
	uint16 normal, on, hover, disabled, edit;
	double lineWidth;
	uint16 emphasis, stroke, disabledStroke, tint;
};

// The highest real id in the builders below is 121, so this mark cannot be taken for one of them.
constexpr uint16 kEdit = 0xFFFF;

GadgetColorSet build(Colors::IAlgorithm& algorithm, const SetIds& ids)
{
	auto color = [&](uint16 id) -> uint32 {
		if(id == 0)
			return 0;
		return id == kEdit ? textEditFillColor() : algorithm.getColor(id);
	};
	GadgetColorSet set;
	set.normalFill = color(ids.normal);
	set.onFill = color(ids.on);
	set.hoverFill = color(ids.hover);
	set.disabledFill = color(ids.disabled);
	set.editFill = color(ids.edit);
	set.lineWidth = ids.lineWidth;
	set.emphasisStroke = color(ids.emphasis);
	set.stroke = color(ids.stroke);
	set.disabledStroke = color(ids.disabledStroke);
	set.tintColor = color(ids.tint);
	// makeSwitchStyle mixes the on fill towards this colour, so it has to be the scene the other
	// colours were resolved under.
	set.sceneColor = algorithm.getSceneColor();
	return set;
}

std::vector<GadgetColorSetCache*>& caches()
{
	// Made on first use, so a static cache can enter it at any point of start-up. It is complete
	// before that cache's constructor ends and is therefore destroyed later, which lets the
	// cache's destructor still erase itself.
	static std::vector<GadgetColorSetCache*> list;
	return list;
}

} // namespace GadgetColorSetDetail

using namespace GadgetColorSetDetail;

// The numbers follow the field order of SetIds: here 52 is off, 51 on, 54 hovered and 55 disabled,
// while the zeros leave the edit fill and the emphasis stroke transparent.
GadgetColorSet buildSwitchColorSet(Colors::IAlgorithm& a) { return build(a, {52, 51, 54, 55, 0, 1.0, 0, 56, 57, 30}); }
GadgetColorSet buildValueColorSet(Colors::IAlgorithm& a) { return build(a, {66, 0, 67, 68, kEdit, 1.0, 0, 69, 70, 30}); }
GadgetColorSet buildDialColorSet(Colors::IAlgorithm& a) { return build(a, {78, 0, 79, 80, kEdit, 1.0, 81, 81, 82, 30}); }
GadgetColorSet buildAccordionColorSet(Colors::IAlgorithm& a) { return build(a, {84, 83, 86, 87, kEdit, 1.0, 0, 88, 89, 30}); }
GadgetColorSet buildTransportColorSet(Colors::IAlgorithm& a) { return build(a, {99, 98, 101, 102, kEdit, 2.0, 0, 103, 104, 30}); }
GadgetColorSet buildDialogButtonColorSet(Colors::IAlgorithm& a)
{
	return build(a, {106, 105, 108, 109, 0, 2.0, 0, 110, 111, 0});
}
GadgetColorSet buildSymbolSwitchColorSet(Colors::IAlgorithm& a)
{
	return build(a, {113, 112, 118, 119, 0, 1.0, 0, 120, 121, 120});
}

uint32 textEditFillColor()
{
	static Scheme::SkinColor color("platformTextEditFill", "$225,013,012");
	return color.toARGB();
}

GadgetColorSetCache::GadgetColorSetCache(GadgetColorSetBuilder builder) : builder(builder)
{
	caches().push_back(this);
}

GadgetColorSetCache::~GadgetColorSetCache()
{
	auto& list = caches();
	list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

void GadgetColorSetCache::clearAll()
{
	for(GadgetColorSetCache* cache : caches())
		cache->clear();
}

size_t GadgetColorSetCache::KeyHash::operator()(const Key& key) const
{
	// The scene colour moves up one bit to leave bit 0 to byAddress: scene 0x10 with the flag set
	// gives 0x21. A product carries only upwards, so the last step folds high bits back into the
	// low ones.
	uint64 mixed = (key.owner ^ (uint64(key.sceneColor) << 1 | uint64(key.byAddress))) * 0x9E3779B97F4A7C15ull;
	return size_t(mixed ^ (mixed >> 29));
}

GadgetColorSet GadgetColorSetCache::get(Colors::IAlgorithm& algorithm)
{
	Key key{0, algorithm.getSceneColor(), false};
	if(auto* known = dynamic_cast<Colors::Algorithm*>(&algorithm))
		key.owner = known->getIdentity();
	else
	{
		key.owner = uint64(reinterpret_cast<uintptr_t>(&algorithm));
		// Keeps an address from matching an identity that happens to be the same number.
		key.byAddress = true;
	}
	if(auto found = sets.find(key); found != sets.end())
		return found->second;
	// Known keys have returned by now, so a full cache still answers them; the next new key
	// empties it and is then stored alone.
	if(sets.size() >= kMaxEntries)
		sets.clear();
	GadgetColorSet set = builder(algorithm);
	sets.emplace(key, set);
	return set;
}

GadgetColorSetProvider& GadgetColorSetProvider::instance()
{
	static GadgetColorSetProvider provider;
	return provider;
}

ShapeStyle makeSwitchStyle(IProduct& product, Colors::IAlgorithm& algorithm, const GadgetColorSet& set)
{
	ShapeStyle style;
	const uint32 state = product.getState();
	if(state & kStateEnabled)
	{
		if(state & (kStateValueOn | kStatePressed))
		{
			// The content colour stays the unmixed on fill, so the children do not change colour
			// when the body is pressed or hovered.
			style.contentColor = set.onFill;
			const uint32 custom = algorithm.getCustomColor(56);
			style.strokeColor = custom != 0 ? custom : set.onFill;
			if(state & kStatePressed)
				style.fillColor = Colors::blendColors(set.onFill, set.sceneColor, 75);
			else if(state & kStateMouseInside)
				style.fillColor = Colors::blendColors(set.onFill, set.sceneColor, 95);
			else
				style.fillColor = set.onFill;
		}
		else
		{
			style.contentColor = set.normalFill;
			style.strokeColor = set.stroke;
			style.fillColor = (state & kStateMouseInside) ? set.hoverFill : set.normalFill;
		}
	}
	else
	{
		style.fillColor = style.contentColor = set.disabledFill;
		style.strokeColor = set.disabledStroke;
	}
	style.drawMode = Graphics::kDrawFillAndStroke;
	style.lineWidth = set.lineWidth;
	style.dashPattern = set.dashPattern;
	return style;
}

ShapeStyle makeValueStyle(IProduct& product, const GadgetColorSet& set)
{
	ShapeStyle style;
	const uint32 state = product.getState();
	if(state & kStateEnabled)
	{
		style.contentColor = set.normalFill;
		style.fillColor = (state & kStateMouseInside) ? set.hoverFill : set.normalFill;
		style.strokeColor = set.stroke;
	}
	else
	{
		style.fillColor = style.contentColor = set.disabledFill;
		style.strokeColor = set.disabledStroke;
	}
	// Comes after the enabled test, so emphasis replaces the disabled stroke too. The width is 1
	// or 2 here whatever the set's own line width.
	if(state & kStateEmphasis)
	{
		style.strokeColor = set.emphasisStroke;
		style.lineWidth = 2.0;
	}
	else
		style.lineWidth = 1.0;
	// Comes after the other fills and so wins over hover and disabled; the content colour moves
	// along to keep the children contrasting with the edit fill.
	if(state & kStateTextEntry)
		style.fillColor = style.contentColor = set.editFill;
	style.drawMode = (state & kStateForced1) ? Graphics::kDrawStroke : Graphics::kDrawFillAndStroke;
	style.antialias = true;
	style.dashPattern = set.dashPattern;
	return style;
}

} // namespace Quillmark::AppUI::Gadgets
