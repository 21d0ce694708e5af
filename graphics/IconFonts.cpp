/*
 * Keeps registered icon fonts in one shared list and answers glyph names with icons. A lookup goes
 * through the fonts, lets an entry make or reuse its icon and hands out a copy; drawing needs only
 * that copy, not the registry.
 */
#include "graphics/IconFonts.h"

#include "base/FObject.h"
#include "base/StringConvert.h"
#include "graphics/gtk/IDevice.h"

#include <optional>

namespace Quillmark::IconFonts {

namespace {

// One registered font with the icons it made.
struct IconFontEntry
{
	std::string name;
	GTK::Font font;
	std::map<std::string, std::string> glyphs;
	std::map<std::string, Icon> made;

	bool hasFace() const { return font.getFontFace() != nullptr; }

	// An icon is made on the first request and kept, so later requests for the name reuse it. A
	// name missing from the table adds nothing to either map.
	std::optional<Icon> find(const std::string& glyphName)
	{
		if(auto found = made.find(glyphName); found != made.end())
			return found->second;
		auto text = glyphs.find(glyphName);
		if(text == glyphs.end())
			return std::nullopt;
		return made.emplace(glyphName, Icon(font, text->second)).first->second;
	}
};

class IconFontRegistry : public FObject
{
public:
	static IconFontRegistry* instance() { return Singleton::instance(pointer, true); }

	std::vector<IconFontEntry> fonts;
	std::string remembered;

private:
	static std::atomic<IconFontRegistry*> pointer;
};

std::atomic<IconFontRegistry*> IconFontRegistry::pointer{nullptr};

} // namespace

void Icon::draw(GTK::IDevice& device, const Rect& rect, uint32 alignment) const
{
	std::u16string wide;
	if(rect.isEmpty() || !StringConvert::toUtf16(text.c_str(), text.size(), kCP_UTF8, wide) || wide.empty())
		return;
	// Narrowing to the overlap with the current clip keeps the glyph out of areas the device
	// already excluded. The old clip is put back at the end, but the icon's font stays set.
	Rect saved;
	device.getClipRect(saved);
	Rect clip;
	rect.intersection(saved, clip);
	if(clip.isEmpty())
		return;
	device.setClipRect(clip);
	device.setFont(font);
	device.drawStringInRect(wide.c_str(), rect, alignment, 0);
	device.setClipRect(saved);
}

void registerIconFont(const std::string& name, const GTK::Font& font, std::map<std::string, std::string> glyphs)
{
	IconFontRegistry* registry = IconFontRegistry::instance();
	if(!registry)
		return;
	// Removing the old entry first drops the icons made with its font and moves a replaced font to
	// the end of the search order.
	unregisterIconFont(name);
	registry->fonts.push_back({name, font, std::move(glyphs), {}});
}

void unregisterIconFont(const std::string& name)
{
	if(IconFontRegistry* registry = IconFontRegistry::instance())
		std::erase_if(registry->fonts, [&](const IconFontEntry& entry) { return entry.name == name; });
}

Icon* findGlyphProvider(const char8* glyphName)
{
	IconFontRegistry* registry = IconFontRegistry::instance();
	if(!registry || !glyphName)
		return nullptr;
	auto answer = [&](IconFontEntry& entry) -> Icon* {
		std::optional<Icon> icon = entry.find(glyphName);
		if(!icon)
			return nullptr;
		registry->remembered = entry.name;
		// The caller gets a copy, so its setColor or setSize does not change the kept icon.
		return new Icon(*icon);
	};
	for(IconFontEntry& entry : registry->fonts)
		if(entry.name == registry->remembered && entry.hasFace())
			if(Icon* icon = answer(entry))
				return icon;
	// With fonts A, B and C and B remembered, the order asked is B, A, C.
	for(IconFontEntry& entry : registry->fonts)
		if(entry.name != registry->remembered && entry.hasFace())
			if(Icon* icon = answer(entry))
				return icon;
	return nullptr;
}

void drawIconGlyph(GTK::IDevice& device, const Icon* icon, const Rect& rect, uint32 alignment, int32)
{
	if(icon)
		icon->draw(device, rect, alignment);
}

} // namespace Quillmark::IconFonts
