/*
 * Builds one switch and one colour preference for each row of a fixed table, then turns later
 * changes of them into colours for the scene's dependents. initPreferences fills the shared lookup
 * tables and registers the pairs; after that, the step functions translate between switch titles,
 * colour titles and role numbers through those tables. A switch change first sets the active state
 * of its colour and then sends the colour out again, while a parent switch passes its state down
 * to its child switches. Until the tables are filled, every title lookup misses and the steps
 * quietly do nothing.
 */
#include "gui/appui/colors/ApplicationColorPreferences.h"

#include "components/FDefaultPool.h"
#include "components/TranslatedString.h"
#include "gui/appui/colors/Algorithm.h"
#include "gui/appui/colors/AppScene.h"
#include "gui/appui/colors/ColorDependent.h"
#include "gui/appui/colors/PresetsPreference.h"
#include "gui/preferences/PreferenceManager.h"
#include "gui/preferences/StandardPreferenceTexts.h"

#include <array>
#include <string>
#include <unordered_map>
#include <utility>

namespace Quillmark::AppUI::Colors::Preference {

namespace ApplicationColorPreferencesDetail {

using Preferences::Path;
using Preferences::Value;

// The values are used as indexes into kRanges, so the two must stay in the same order. kRangeD,
// for example, picks the fourth pair, the one whose second component starts at 20 instead of 0 and
// whose third starts at 40.
enum RangeName : int32
{
	kRangeA,
	kRangeB,
	kRangeC,
	kRangeD
};

// Hue runs one full turn from 40 in every range.
constexpr std::array<Bounds, 4> kRanges = {{
    {{40, 0, 5, 1}, {400, 20, 60, 1}},
    {{40, 0, 40, 1}, {400, 100, 90, 1}},
    {{40, 0, 5, 1}, {400, 20, 90, 1}},
    {{40, 20, 40, 1}, {400, 100, 90, 1}},
}};

// A row's position is not its role: the fourth row holds role 4 and the fifth holds role 3.
// Anything built in row order, such as the title arrays, must be indexed by row and never by role.
struct Row
{
	int32 role;
	const char16* title;
	const char16* enabledTitle;
	const char8* key;
	const char8* enabledKey;
	const char8* legacyName;
	int32 legacyNumber;
	RangeName range;
	// True for the scene row alone. The other switches start inactive and become active when
	// propagateSwitch reaches them from a parent that is on.
	bool switchActive;
};

// In the order of creation. The legacy numbers of the rulers skip 4201.
constexpr std::array<Row, 13> kRows = {{
    {0, u"Customize Color Scheme", u"Customize Color Scheme Enabled", "scene", "scene_enabled", "surface.system.root", 1000,
     kRangeA, true},
    {1, u"Accent Color", u"Accent Color Enabled", "accent", "accent_enabled", "surface.system.focus", 1100, kRangeB, false},
    {2, u"Project Background", u"Project Background Enabled", "projectfill", "projectfill_enabled",
     "surface.project-areas.background", 4000, kRangeC, false},
    {4, u"Project Grid Lines", u"Project Grid Lines Enabled", "projectgridline", "projectgridline_enabled",
     "surface.project-areas.grid-line", 4001, kRangeC, false},
    {3, u"Project Cycle Region", u"Project Cycle Region Enabled", "projectcyclefill", "projectcyclefill_enabled",
     "surface.project-areas.cycle-shade", 4002, kRangeC, false},
    {5, u"Editor Background", u"Editor Background Enabled", "editorfill", "editorfill_enabled",
     "surface.editor-areas.background", 4100, kRangeC, false},
    {7, u"Editor Grid Lines", u"Editor Grid Lines Enabled", "editorgridline", "editorgridline_enabled",
     "surface.editor-areas.grid-line", 4101, kRangeC, false},
    {6, u"Editor Cycle Region", u"Editor Cycle Region Enabled", "editorcyclefill", "editorcyclefill_enabled",
     "surface.editor-areas.cycle-shade", 4102, kRangeC, false},
    {8, u"Ruler Background", u"Ruler Background Enabled", "scalefill", "scalefill_enabled", "surface.rulers.background",
     4200, kRangeA, false},
    {9, u"Ruler Active Cycle", u"Ruler Active Cycle Enabled", "scalecyclefill", "scalecyclefill_enabled",
     "surface.rulers.cycle-active", 4202, kRangeD, false},
    {10, u"Ruler Inactive Cycle", u"Ruler Inactive Cycle Enabled", "scalecyclefilldim", "scalecyclefilldim_enabled",
     "surface.rulers.cycle-inactive", 4203, kRangeA, false},
    {11, u"Ruler Reverse Cycle", u"Ruler Reverse Cycle Enabled", "scalecyclefillrev", "scalecyclefillrev_enabled",
     "surface.rulers.cycle-reverse", 4204, kRangeD, false},
    {12, u"Independent Track Loop", u"Independent Track Loop Enabled", "scalecyclefillaux", "scalecyclefillaux_enabled",
     "surface.rulers.cycle-external", 4205, kRangeD, false},
}};

// Both the title and the children are titles of switches, not of colours, because propagateSwitch
// looks the parent up by switch name and changes the switches below it.
struct Parent
{
	const char16* title;
	std::vector<const char16*> children;
};

// The rows form a tree of three levels: the scene switch, then the accent and the three area
// switches, then the details of each area. A switch that heads no row is a leaf, which is where
// the propagation ends.
const std::array<Parent, 4>& parentRows()
{
	static const std::array<Parent, 4> rows = {{
	    {u"Customize Color Scheme Enabled",
	     {u"Accent Color Enabled", u"Project Background Enabled", u"Editor Background Enabled", u"Ruler Background Enabled"}},
	    {u"Project Background Enabled", {u"Project Grid Lines Enabled", u"Project Cycle Region Enabled"}},
	    {u"Editor Background Enabled", {u"Editor Grid Lines Enabled", u"Editor Cycle Region Enabled"}},
	    {u"Ruler Background Enabled",
	     {u"Ruler Active Cycle Enabled", u"Ruler Inactive Cycle Enabled", u"Ruler Reverse Cycle Enabled",
	      u"Independent Track Loop Enabled"}},
	}};
	return rows;
}

constexpr const char8* kTextContext = "AppUI::Colors::Preference";

// Expands the index pack into one string per row, so the array is filled in row order without
// needing default-made elements. kRows is a compile-time constant and is therefore ready when
// these arrays are made at start-up.
template <size_t... Index>
std::array<TranslatedString, sizeof...(Index)> makeTitles(bool enabled, std::index_sequence<Index...>)
{
	return {{TranslatedString(enabled ? kRows[Index].enabledTitle : kRows[Index].title, kTextContext)...}};
}

// The preferences' titles, built at start-up.
const std::array<TranslatedString, 13> colorTitles = makeTitles(false, std::make_index_sequence<13>());
const std::array<TranslatedString, 13> enabledTitles = makeTitles(true, std::make_index_sequence<13>());

// Filled once, read afterwards.
struct Tables
{
	bool filled = false;
	// The titles are views of the literals in kRows, which live as long as the program, so no
	// copies are needed.
	std::vector<Role> roles;
	// From a switch's title to the title of the colour it governs.
	std::unordered_map<std::u16string, std::u16string> switches;
	// From a parent switch's title to the titles of its child switches; leaf switches have no
	// entry.
	std::unordered_map<std::u16string, std::vector<std::u16string>> parents;
};

Tables& tables()
{
	static Tables instance;
	return instance;
}

// The flag makes a repeated call harmless. Without a manager initPreferences gets this far each
// time, and a second pass would append all the roles again.
void fillTables()
{
	Tables& made = tables();
	if(made.filled)
		return;
	made.filled = true;
	for(const Row& row : kRows)
	{
		made.roles.push_back({row.role, row.title});
		made.switches.emplace(row.enabledTitle, row.title);
	}
	for(const Parent& parent : parentRows())
		made.parents.emplace(parent.title, std::vector<std::u16string>(parent.children.begin(), parent.children.end()));
}

// Compares the exact untranslated text and knows colour titles only, so a switch title gives null.
// The pointer stays valid because the vector does not grow after fillTables.
const Role* roleByTitle(std::u16string_view title)
{
	for(const Role& role : tables().roles)
		if(role.title == title)
			return &role;
	return nullptr;
}

const Role* roleByIndex(int32 index)
{
	for(const Role& role : tables().roles)
		if(role.index == index)
			return &role;
	return nullptr;
}

// Works on a copy, since setting the name on the shared section path would change it for every
// later caller.
Path pathOf(std::u16string_view title)
{
	Path path = colorSchemePath();
	path.setName(title);
	return path;
}

uint32 goldColor()
{
	return GTK::Color(GTK::kGoldColor).toARGB();
}

// The result may be null, and callers test it before asking for a colour.
IAlgorithm* appAlgorithm()
{
	return AppSceneImpl::instance()->getAlgorithm();
}

// Without the manager's value, or with one of another kind, the colour counts as black.
LAB::Color colorValueOf(Preferences::IManager* manager, const Role& role)
{
	// The value is kept in a local variable because the pointer taken from it on the next line is
	// read afterwards.
	std::optional<Value> value = manager ? manager->getValue(pathOf(role.title)) : std::nullopt;
	const LAB::Color* color = value ? value->getIf<LAB::Color>() : nullptr;
	return color ? *color : LAB::Color{0, 0, 0, 1};
}

// A preset makes the scene colour outright: customising goes off first, so that its fallback
// comes before the preset and not after it.
void applyPreset(const LAB::Color& preset)
{
	Preferences::IManager* manager = Preferences::getManager();
	if(!manager)
		return;
	manager->setValue(pathOf(kSceneSwitchTitle), Value(false));
	// Goes straight to the coordinator. The function of the same name that takes a title would
	// pass the colour through effectiveColor, which for an inactive role 0 returns preset 0
	// whatever preset was picked.
	Coordinator::instance().notifyDependents(0, labToRgb(preset));
}

} // namespace ApplicationColorPreferencesDetail

using namespace ApplicationColorPreferencesDetail;

// ---- ApplicationColorsPaletteBuilder ----

Preferences::IPreferenceValueChangedListener* ApplicationColorsPaletteBuilder::getListener()
{
	return &Coordinator::instance();
}

void ApplicationColorsPaletteBuilder::createColorAndEnabledPreferences(uint32 color, const Bounds& bounds,
                                                                       std::string_view colorKey,
                                                                       std::string_view enabledKey,
                                                                       LegacyIdContainer legacyIds,
                                                                       const TranslatedString& title,
                                                                       const TranslatedString& enabledTitle,
                                                                       bool enabledActive)
{
	Path path = basePath;
	path.setName(enabledTitle);
	Preferences::Definition definition{Value(false)};
	definition.defaultsGroup = groupName;
	definition.defaultsKey = enabledKey;
	// The loader outlives this call, so it owns copies of the group, the key and the identifiers.
	// The identifiers must be read here, before legacyIds is moved into createPreference below.
	definition.legacyLoader = [ids = legacyIds.getIds(), group = std::string(groupName),
	                           key = std::string(colorKey)](FDefaultPool& pool, Preferences::IPreference*) {
		return loadLegacySwitch(pool, group, ids, key);
	};
	manager.addPreference(definition, path);
	manager.setActive(path, enabledActive);
	createPreference(GTK::Color(color), colorKey, std::move(legacyIds), title, Value(bounds.min), Value(bounds.max));
	manager.addValueChangedListener(path, getListener());
}

// ---- registration ----

void initPreferences()
{
	Preferences::IManager* manager = Preferences::getManager();
	// The scene colour is the first one registered and stands for the whole set.
	if(manager && manager->findPreference(pathOf(kSceneColorTitle)))
		return;
	registerPresetsPreference(&applyPreset);
	// Comes before any preference is added, because the coordinator's steps ignore titles that the
	// tables do not hold.
	fillTables();
	if(!manager)
		return;
	const std::string palette = kPaletteName;
	ApplicationColorsPaletteBuilder builder(*manager, colorSchemePath(), kSettingsGroup, palette);
	for(size_t i = 0; i < kRows.size(); i++)
	{
		const Row& row = kRows[i];
		// The default is worked out once, at registration, from the algorithm's colours at that
		// moment. The fallback in effectiveColor asks again on each call and so follows later
		// scene changes.
		builder.createColorAndEnabledPreferences(
		    defaultColorForRole(uint32(row.role)), kRanges[size_t(row.range)], row.key, row.enabledKey,
		    Palette::Builder::LegacyIdContainer(row.legacyName, row.legacyNumber), colorTitles[i], enabledTitles[i],
		    row.switchActive);
	}
	manager->addLoadHook([](FDefaultPool&) { refreshActiveStates(); });
}

const Preferences::Path& colorSchemePath()
{
	static const Path path = [] {
		using Preferences::PreferenceText;
		Path made;
		made.setCategory(Preferences::preferenceText(PreferenceText::appearance))
		    .setPage(Preferences::preferenceText(PreferenceText::userInterface))
		    .setSection(Preferences::preferenceText(PreferenceText::colorScheme));
		return made;
	}();
	return path;
}

// ---- colours of the roles ----

uint32 colorForRole(int32 index)
{
	const Role* role = roleByIndex(index);
	if(!role)
		return 0;
	const LAB::Color color = colorValueOf(Preferences::getManager(), *role);
	return effectiveColor(labToRgb(color), uint32(index), isActive(role->title));
}

uint32 defaultColorForRole(uint32 role)
{
	// A negative role cast to unsigned is far above 12 and also ends in gold. This test leaves
	// role 12 as the only one that reaches the default case below.
	IAlgorithm* algorithm = appAlgorithm();
	if(!algorithm || role > 12)
		return goldColor();
	switch(role)
	{
	case 0: return labToRgb(kColorPresets[0]);
	case 1: return algorithm->getColor(2);
	case 2:
	case 5: return algorithm->getColor(147);
	case 3:
	case 6: return algorithm->getColor(150);
	case 4:
	case 7: return algorithm->getColor(149);
	case 8: return algorithm->getColor(155);
	case 9: return algorithm->getColor(157);
	case 10: return algorithm->getColor(158);
	case 11: return GTK::Color(GTK::kOrangeColor).toARGB();
	default: return GTK::Color(GTK::kDarkMagentaColor).toARGB();
	}
}

uint32 effectiveColor(uint32 color, uint32 role, bool active)
{
	// In the last group only the alpha tells dependents whether the colour applies: 0x80336699
	// becomes 0xFF336699 when active and 0x00336699 when not.
	switch(role)
	{
	case 0:
	case 10:
	case 11:
	case 12: return active ? color : defaultColorForRole(role);
	case 2:
	case 5:
		if(active)
			return color;
		// Deliberately not defaultColorForRole: roles 2 and 5 register with the algorithm's colour
		// 147 but fall back to preset 0.
		return appAlgorithm() ? labToRgb(kColorPresets[0]) : goldColor();
	default: return (color & 0x00FFFFFFu) | (active ? 0xFF000000u : 0u);
	}
}

// ---- the coordinator's steps ----

std::optional<Preferences::Value> loadLegacySwitch(FDefaultPool& pool, std::string_view group,
                                                   const std::vector<int32>& legacyIds, std::string_view colorKey)
{
	FDefaults* defaults = pool.getDefaults(std::string(group).c_str(), 0, true);
	if(!defaults)
		return std::nullopt;
	for(int32 id : legacyIds)
	{
		int32 packed = 0;
		// The first identifier found settles the matter even when it says off; later ones and the
		// colour text are not read. 0x80FF0000 has alpha 0x80 and gives true, 0x00FF0000 gives
		// false.
		if(defaults->getInt(std::to_string(id).c_str(), packed))
			return Value((uint32(packed) >> 24) != 0);
	}
	LAB::Color stored;
	const char8* text = defaults->getString8(std::string(colorKey).c_str());
	if(text && parseLabString(text, stored))
		return Value(stored.alpha > 0);
	return std::nullopt;
}

// Without a manager everything counts as active, so colours are not replaced by their fallbacks.
bool isActive(std::u16string_view title)
{
	Preferences::IManager* manager = Preferences::getManager();
	return manager ? manager->isActive(pathOf(title)) : true;
}

void notifyDependents(std::u16string_view title, uint32 color)
{
	const Role* role = roleByTitle(title);
	if(!role)
		return;
	const int32 index = role->index;
	Coordinator::instance().notifyDependents(uint32(index), effectiveColor(color, uint32(index), isActive(title)));
}

// Takes the switch's title and acts on the colour it governs. The colour's value does not change
// here, so it has to be sent out explicitly for dependents to see the new state.
void switchChanged(std::u16string_view name, bool on)
{
	auto found = tables().switches.find(std::u16string(name));
	Preferences::IManager* manager = Preferences::getManager();
	if(found == tables().switches.end() || !manager)
		return;
	const std::u16string& colorTitle = found->second;
	const Path path = pathOf(colorTitle);
	// Must precede the notification, which reads this active state to choose between the colour
	// and its fallback.
	manager->setActive(path, on);
	std::optional<Value> value = manager->getValue(path);
	if(const LAB::Color* color = value ? value->getIf<LAB::Color>() : nullptr)
		notifyDependents(colorTitle, labToRgb(*color));
}

// The two directions differ: on only makes the children active and leaves their values alone, off
// makes them inactive and also sets them to false. Turning a parent back on therefore does not
// restore its children.
void propagateSwitch(std::u16string_view name, bool on)
{
	auto found = tables().parents.find(std::u16string(name));
	Preferences::IManager* manager = Preferences::getManager();
	if(found == tables().parents.end() || !manager)
		return;
	for(const std::u16string& child : found->second)
	{
		const Path path = pathOf(child);
		manager->setActive(path, on);
		// Clearing a child reaches the coordinator again, which clears the child's own children.
		if(!on)
			manager->setValue(path, Value(false));
	}
}

void followSceneHue(float hue)
{
	Preferences::IManager* manager = Preferences::getManager();
	if(!manager)
		return;
	// Role 0 is the source of the hue and stays out. Roles 1, 9, 11 and 12 keep the hue they have.
	for(int32 index : {2, 3, 4, 5, 6, 7, 8, 10})
	{
		const Role* role = roleByIndex(index);
		if(!role)
			continue;
		const Path path = pathOf(role->title);
		std::optional<Value> value = manager->getValue(path);
		const LAB::Color* color = value ? value->getIf<LAB::Color>() : nullptr;
		if(!color)
			continue;
		// Only the hue is replaced; the other components and the alpha stay as the user set them.
		LAB::Color moved = *color;
		moved.hue = hue;
		manager->setValue(path, Value(moved));
	}
}

// Starts from the active state of each parent's colour, which switchChanged keeps equal to the
// switch. The map has no fixed order, and the tables are only read during the walk.
void refreshActiveStates()
{
	for(const auto& [parent, children] : tables().parents)
	{
		auto colorTitle = tables().switches.find(parent);
		if(colorTitle != tables().switches.end())
			propagateSwitch(parent, isActive(colorTitle->second));
	}
}

} // namespace Quillmark::AppUI::Colors::Preference
