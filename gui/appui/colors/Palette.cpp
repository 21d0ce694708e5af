/*
 * Colours pass through here on the way from a preference to the objects that use them.
 * createPreference turns a packed default into LAB and files it with a listener that getListener
 * takes from one process-wide map. On a change that listener packs the LAB value again and hands
 * it to the dependents that accept the name. Dependents look up the same map entry by palette
 * name, so builder and dependents may come in either order. getPaletteColor asks the manager for
 * the current value instead.
 */
#include "gui/appui/colors/Palette.h"

#include "components/FDefaultPool.h"
#include "components/TranslatedString.h"
#include "gui/appui/colors/ColorConversions.h"
#include "gui/preferences/PreferenceManager.h"

#include <memory>
#include <unordered_map>

namespace Quillmark::AppUI::Colors::Palette {

namespace PaletteDetail {

// The palettes' listeners by palette name. Published while it lives, so that a dependent
// destroyed after it at exit leaves it alone.
struct ListenerMap
{
	ListenerMap()
	{
		listeners.max_load_factor(1.0f);
		live = this;
	}
	~ListenerMap() { live = nullptr; }

	ColorListener* find(const std::string& name) const
	{
		auto found = listeners.find(name);
		return found == listeners.end() ? nullptr : found->second.get();
	}
	// Makes the entry on the first request, whether a builder or a dependent asks. The map holds
	// pointers, so a listener keeps its address when later names make the table grow; getListener
	// hands that address out.
	ColorListener& obtain(const std::string& name)
	{
		std::unique_ptr<ColorListener>& listener = listeners[name];
		if(!listener)
			listener = std::make_unique<ColorListener>();
		return *listener;
	}

	static inline ListenerMap* live = nullptr;
	std::unordered_map<std::string, std::unique_ptr<ColorListener>> listeners;
};

ListenerMap& listenerMap()
{
	// A local static, so that a dependent built during static initialisation elsewhere still finds
	// a finished map.
	static ListenerMap map;
	return map;
}

// Old settings kept a colour as an integer 0xAARRGGBB under the decimal text of an identifier.
std::optional<Preferences::Value> loadLegacyColor(FDefaultPool& pool, const std::string& group,
                                                  const std::vector<int32>& ids)
{
	FDefaults* defaults = pool.getDefaults(group.c_str(), 0, true);
	if(!defaults)
		return std::nullopt;
	for(int32 id : ids)
	{
		const std::string key = std::to_string(id);
		int32 packed = 0;
		// Presence is told by the result, not by the number, so a stored 0 counts as a colour. The
		// key that was found is then removed, so a second load finds nothing under it; identifiers
		// later in the list are not touched.
		if(!defaults->getInt(key.c_str(), packed))
			continue;
		defaults->removeValue(key.c_str());
		return Preferences::Value(rgbToLab(uint32(packed)));
	}
	return std::nullopt;
}

} // namespace PaletteDetail

int32 hashName(std::string_view text)
{
	// Unsigned, so that the sums wrap; the right shift keeps the sign by hand.
	uint32 hash = 0;
	for(char byte : text)
	{
		const uint32 c = uint32(int32(int8(byte)));
		// The two top bits are filled from the sign: 0x80000000 becomes 0xE0000000, not
		// 0x20000000. The text "a" gives 0x61 + 0x9E3779B9 = 0x9E377A1A, which is negative as
		// int32, so its decimal key begins with a minus sign.
		const uint32 shiftedRight = (hash >> 2) | ((hash & 0x80000000u) ? 0xC0000000u : 0u);
		hash ^= c + 0x9E3779B9u + (hash << 6) + shiftedRight;
	}
	return int32(hash);
}

// ---- Builder ----

Builder::LegacyIdContainer::LegacyIdContainer(std::string_view colorName) : ids{hashName(colorName)} {}

Builder::LegacyIdContainer::LegacyIdContainer(std::string_view colorName, int32 legacyNumber)
: ids{hashName(colorName), legacyNumber}
{
}

Builder::Builder(Preferences::IManager& manager, const Preferences::Path& basePath, std::string_view groupName,
                 const std::string& paletteName)
: manager(manager), basePath(basePath), groupName(groupName), paletteName(paletteName)
{
	// The hook runs long after the builder is gone: it keeps a name of its own.
	manager.addLoadHook([group = std::string(groupName)](FDefaultPool& pool) {
		if(FDefaults* defaults = pool.getDefaults(group.c_str(), 0, false))
			defaults->removeValue("Type");
	});
}

Preferences::IPreferenceValueChangedListener* Builder::getListener()
{
	return &PaletteDetail::listenerMap().obtain(paletteName);
}

void Builder::createPreference(const GTK::Color& color, std::string_view key, LegacyIdContainer legacyIds,
                               const TranslatedString& title, std::optional<Preferences::Value> minimum,
                               std::optional<Preferences::Value> maximum)
{
	Preferences::Path path = basePath;
	path.setName(title);
	Preferences::Definition definition(Preferences::Value(rgbToLab(color.toARGB())));
	if(minimum)
		definition.minimum = *minimum;
	if(maximum)
		definition.maximum = *maximum;
	// The loader is kept in the definition and may run after the builder is gone, so it owns
	// copies of the identifiers and of the group name.
	definition.legacyLoader = [ids = legacyIds.getIds(), group = std::string(groupName)](FDefaultPool& pool,
	                                                                                        Preferences::IPreference*) {
		return PaletteDetail::loadLegacyColor(pool, group, ids);
	};
	definition.listener = getListener();
	definition.defaultsGroup = groupName;
	definition.defaultsKey = key;
	manager.addPreference(definition, path);
}

// ---- ColorListener ----

ColorListener::ColorListener()
{
	dependents.setNestingPolicy(1);
}

void ColorListener::preferenceValueChanged(std::u16string_view name, const Preferences::Value& value)
{
	const LAB::Color* lab = value.getIf<LAB::Color>();
	if(!lab)
		return;
	const uint32 color = labToRgb(*lab);
	dependents.forEach([&](ColorDependentBase* dependent) {
		if(dependent->acceptsPreference(name))
			dependent->colorChanged(color);
	});
}

// ---- ColorDependentBase ----

ColorDependentBase::ColorDependentBase(const std::string& paletteName) : paletteName(paletteName)
{
	PaletteDetail::listenerMap().obtain(this->paletteName).dependents.addListener(this);
}

ColorDependentBase::~ColorDependentBase()
{
	// find rather than obtain, since leaving must not make an entry.
	if(PaletteDetail::ListenerMap* map = PaletteDetail::ListenerMap::live)
		if(ColorListener* listener = map->find(paletteName))
			listener->dependents.removeListener(this);
}

// ---- free functions ----

GTK::Color getPaletteColor(std::u16string_view name, const Preferences::Path& basePath)
{
	Preferences::IManager* manager = Preferences::getManager();
	if(!manager)
		return GTK::Color();
	Preferences::Path path = basePath;
	path.setName(name);
	std::optional<Preferences::Value> value = manager->getValue(path);
	// The pointer looks into value, which has to outlive the conversion in the return statement.
	const LAB::Color* lab = value ? value->getIf<LAB::Color>() : nullptr;
	return lab ? GTK::Color(labToRgb(*lab)) : GTK::Color();
}

GTK::Color colorFromHsv(int32 hue, int32 saturation, int32 value)
{
	GTK::Color color;
	color.setHSV(hue, saturation, value);
	return color;
}

} // namespace Quillmark::AppUI::Colors::Palette
