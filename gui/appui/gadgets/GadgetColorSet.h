#pragma once
// The colours a family of gadgets draws with, asked of a colour algorithm once and then kept:
// one builder and one cache per family in a process-wide provider, and the two mappings of a
// set and a product's state to a shape style (the switch style and the value style).

#include "gui/appui/colors/Scene.h"
#include "gui/appui/gadgets/GadgetBase.h"

#include <unordered_map>

namespace Quillmark::AppUI::Gadgets {

struct GadgetColorSet
{
	uint32 normalFill = 0;
	uint32 onFill = 0;
	uint32 hoverFill = 0;
	uint32 disabledFill = 0;
	uint32 editFill = 0;
	double lineWidth = 1.0;
	uint32 emphasisStroke = 0;
	uint32 stroke = 0;
	uint32 disabledStroke = 0;
	GTK::DashPattern dashPattern = ShapeStyle::solidDash();
	uint32 tintColor = 0;
	// The algorithm's scene colour when the set was built.
	uint32 sceneColor = 0;
};

using GadgetColorSetBuilder = GadgetColorSet (*)(Colors::IAlgorithm& algorithm);

GadgetColorSet buildSwitchColorSet(Colors::IAlgorithm& algorithm);
GadgetColorSet buildValueColorSet(Colors::IAlgorithm& algorithm);
GadgetColorSet buildDialColorSet(Colors::IAlgorithm& algorithm);
GadgetColorSet buildAccordionColorSet(Colors::IAlgorithm& algorithm);
GadgetColorSet buildTransportColorSet(Colors::IAlgorithm& algorithm);
GadgetColorSet buildDialogButtonColorSet(Colors::IAlgorithm& algorithm);
GadgetColorSet buildSymbolSwitchColorSet(Colors::IAlgorithm& algorithm);

// The skin colour "platformTextEditFill" (its fallback "$225,013,012"), packed.
uint32 textEditFillColor();

// The sets of one builder by algorithm and scene colour. An algorithm of the colour system is
// known by its identity, which no later algorithm reuses; any other by its address.
class GadgetColorSetCache
{
public:
	// A cache that would grow beyond this empties itself first: a tint that keeps changing
	// (a colour being dragged) must not grow it without end.
	static constexpr size_t kMaxEntries = 1024;

	// Enters the list of caches that every application scene change empties.
	explicit GadgetColorSetCache(GadgetColorSetBuilder builder);
	~GadgetColorSetCache();
	GadgetColorSetCache(const GadgetColorSetCache&) = delete;
	GadgetColorSetCache& operator=(const GadgetColorSetCache&) = delete;

	GadgetColorSet get(Colors::IAlgorithm& algorithm);
	void clear() { sets.clear(); }
	size_t size() const { return sets.size(); }

	// Every cache that lives.
	static void clearAll();

private:
	struct Key
	{
		uint64 owner;
		uint32 sceneColor;
		bool byAddress;
		bool operator==(const Key&) const = default;
	};
	struct KeyHash
	{
		size_t operator()(const Key& key) const;
	};

	GadgetColorSetBuilder builder;
	std::unordered_map<Key, GadgetColorSet, KeyHash> sets;
};

// One for the process, made on first use; its caches empty at every application scene change.
class GadgetColorSetProvider : public Colors::IAppSceneDependent
{
public:
	static GadgetColorSetProvider& instance();

	void onAppSceneChanged() override { GadgetColorSetCache::clearAll(); }

	GadgetColorSetCache switchSets{buildSwitchColorSet};
	GadgetColorSetCache valueSets{buildValueColorSet};
	GadgetColorSetCache dialSets{buildDialColorSet};
	GadgetColorSetCache accordionSets{buildAccordionColorSet};
	GadgetColorSetCache transportSets{buildTransportColorSet};
	GadgetColorSetCache symbolSwitchSets{buildSymbolSwitchColorSet};
	GadgetColorSetCache dialogButtonSets{buildDialogButtonColorSet};

private:
	GadgetColorSetProvider() = default;
};

// The look of an on-off body: on (or pressed) with the on fill, mixed towards the scene colour
// when pressed or hovered; off with the normal or hover fill; disabled with the disabled colours.
ShapeStyle makeSwitchStyle(IProduct& product, Colors::IAlgorithm& algorithm, const GadgetColorSet& set);
// The look of a value box: the normal, hover or disabled fill, an emphasis outline in state
// 0x40, the edit fill in state 0x100 and only the outline in state 0x1000.
ShapeStyle makeValueStyle(IProduct& product, const GadgetColorSet& set);

} // namespace Quillmark::AppUI::Gadgets
