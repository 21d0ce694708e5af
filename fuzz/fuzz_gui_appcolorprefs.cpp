// Reads outside text as the "AppColorPreferences" settings group, one "key=value" line per entry
// ("#" and a number make an integer, anything else a text; "@n" as key names the n-th key the
// preferences know), registers the application colour preferences with a manager of its own and
// runs the post-load step. Whatever the group holds, every colour stays a finite LAB colour,
// every switch a boolean whose colour is active exactly when it is on, and a switch that is off
// leaves the switches below it off and inactive.
#include "components/FDefaultPool.h"
#include "FuzzLines.h"
#include "gui/appui/colors/ApplicationColorPreferences.h"
#include "gui/preferences/PreferenceManager.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

using namespace Quillmark;
using namespace Quillmark::AppUI::Colors;
using namespace Quillmark::Preferences;

namespace {

struct Pair
{
	const char16* color;
	const char8* colorKey;
	const char8* legacyName;
	int32_t legacyNumber;
};

const Pair kPairs[] = {
    {u"Customize Color Scheme", "scene", "surface.system.root", 1000},
    {u"Accent Color", "accent", "surface.system.focus", 1100},
    {u"Project Background", "projectfill", "surface.project-areas.background", 4000},
    {u"Project Grid Lines", "projectgridline", "surface.project-areas.grid-line", 4001},
    {u"Project Cycle Region", "projectcyclefill", "surface.project-areas.cycle-shade", 4002},
    {u"Editor Background", "editorfill", "surface.editor-areas.background", 4100},
    {u"Editor Grid Lines", "editorgridline", "surface.editor-areas.grid-line", 4101},
    {u"Editor Cycle Region", "editorcyclefill", "surface.editor-areas.cycle-shade", 4102},
    {u"Ruler Background", "scalefill", "surface.rulers.background", 4200},
    {u"Ruler Active Cycle", "scalecyclefill", "surface.rulers.cycle-active", 4202},
    {u"Ruler Inactive Cycle", "scalecyclefilldim", "surface.rulers.cycle-inactive", 4203},
    {u"Ruler Reverse Cycle", "scalecyclefillrev", "surface.rulers.cycle-reverse", 4204},
    {u"Independent Track Loop", "scalecyclefillaux", "surface.rulers.cycle-external", 4205},
};

const std::vector<std::pair<const char16*, std::vector<const char16*>>> kParents = {
    {u"Customize Color Scheme Enabled",
     {u"Accent Color Enabled", u"Project Background Enabled", u"Editor Background Enabled", u"Ruler Background Enabled"}},
    {u"Project Background Enabled", {u"Project Grid Lines Enabled", u"Project Cycle Region Enabled"}},
    {u"Editor Background Enabled", {u"Editor Grid Lines Enabled", u"Editor Cycle Region Enabled"}},
    {u"Ruler Background Enabled",
     {u"Ruler Active Cycle Enabled", u"Ruler Inactive Cycle Enabled", u"Ruler Reverse Cycle Enabled",
      u"Independent Track Loop Enabled"}},
};

// Every key the preferences read: colour, switch, hashed legacy name and legacy number.
std::vector<std::string> knownKeys()
{
	std::vector<std::string> keys = {"Type"};
	for(const Pair& pair : kPairs)
	{
		keys.push_back(pair.colorKey);
		keys.push_back(std::string(pair.colorKey) + "_enabled");
		keys.push_back(std::to_string(Palette::hashName(pair.legacyName)));
		keys.push_back(std::to_string(pair.legacyNumber));
	}
	return keys;
}

Path at(std::u16string title)
{
	Path path = Preference::colorSchemePath();
	path.setName(std::u16string_view(title));
	return path;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	static const std::vector<std::string> keys = knownKeys();
	auto* manager = new Manager;
	setManager(manager);
	FDefaults* group = manager->getDefaultPool().getDefaults(Preference::kSettingsGroup);
	while(size > 0)
	{
		const std::string line = FuzzLines::nextPart(data, size);
		const size_t equals = line.find('=');
		if(equals == std::string::npos)
			continue;
		std::string key = line.substr(0, equals);
		const std::string value = line.substr(equals + 1);
		if(key.size() > 1 && key[0] == '@')
			key = keys[std::strtoul(key.c_str() + 1, nullptr, 10) % keys.size()];
		if(!value.empty() && value[0] == '#')
			group->setInt64(key.c_str(), std::strtoll(value.c_str() + 1, nullptr, 10));
		else
			group->setString8(key.c_str(), value.c_str());
	}

	Preference::initPreferences();
	manager->applyLoaded(manager->getDefaultPool());

	for(const Pair& pair : kPairs)
	{
		const std::u16string title(pair.color), switchTitle = title + u" Enabled";
		std::optional<Value> color = manager->getValue(at(title));
		FuzzLines::check(color && color->is<Value::Color>());
		const Value::Color lab = color->getColor();
		for(float component : {lab.hue, lab.chroma, lab.lightness, lab.alpha})
			FuzzLines::check(std::isfinite(component));
		std::optional<Value> on = manager->getValue(at(switchTitle));
		FuzzLines::check(on && on->is<bool>());
		FuzzLines::check(manager->isActive(at(title)) == on->getBool());
	}
	for(const auto& [parent, children] : kParents)
	{
		if(manager->getValue(at(parent))->getBool())
			continue;
		for(const char16* child : children)
		{
			FuzzLines::check(!manager->getValue(at(child))->getBool());
			FuzzLines::check(!manager->isActive(at(child)));
		}
	}
	FuzzLines::check(!group->contains("Type"));

	manager->release();
	setManager(nullptr);
	return 0;
}
