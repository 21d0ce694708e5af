/*
 * Finds fonts through fontconfig and turns them into Cairo scaled fonts that measure text and
 * split it into runs. A request goes from the collection to a family or description and from there
 * back to FontCollection::createFace, which matches a font and bundles it with its fallbacks. A
 * face cuts text into runs of one font each; measuring sums those runs, and textRunsOf hands the
 * same runs to drawing code, so both agree on the fonts. The faces of a collection rest on its one
 * FcConfig, loaded at first use, and must not outlive it. Registering fonts marks the family list
 * stale, and the next count or lookup by index rebuilds it.
 */
#include "platform/flatcanvas/src/Fonts.h"

#include <algorithm>
#include <cairo-ft.h>
#include <cmath>
#include <memory>
#include <sys/stat.h>
#include <unordered_map>

namespace Quillmark::Graphics::FlatCanvas {

namespace {

// Sizes beyond this make no sense on screen and would only fill memory with glyphs.
constexpr float kMaxFaceSize = 4096;

class FontDescription : public Counted<IFontDescription>
{
public:
	// The descriptions the collection lists do not hold it (it holds them); those of faces do.
	FontDescription(FontCollection* collection, std::string family, bool holdCollection)
	: collection(collection), keeper(holdCollection ? collection : nullptr), family(std::move(family)),
	  name(toUtf16(this->family.c_str()))
	{
	}

	const char16* getFamilyName() override { return name.c_str(); }
	IFontFace* createFace(int32 flags, float size) override { return collection->createFace(family, flags, size); }

private:
	FontCollection* collection;
	// Only keeps the collection alive; calls go through the bare pointer. Set in a listed
	// description it would close a cycle of references, and neither object would ever be freed.
	IPtr<FontCollection> keeper;
	// Must stay declared before name: members are initialised in this order, and name is made from
	// this->family because the parameter has been moved from by then.
	std::string family;
	std::u16string name;
};

class FontFamily : public Counted<IFontFamily>
{
public:
	FontFamily(FontCollection* collection, std::string family) : collection(collection), family(std::move(family)) {}

	IFontFace* createFace(int32 flags, float size) override { return collection->createFace(family, flags, size); }

private:
	// Can hold the collection without a cycle, as the collection keeps no list of families.
	IPtr<FontCollection> collection;
	std::string family;
};

// The next character of UTF-8 text from the position, which moves past it; a broken sequence
// gives U+FFFD.
uint32 nextCharacter(const std::string& text, size_t& at)
{
	const auto lead = static_cast<unsigned char>(text[at++]);
	// The lead byte tells how many bytes follow, and the mask strips its length bits. 0xC3 0xA9
	// gives more = 1 and c = 0x03, then (0x03 << 6) | 0x29 = 0xE9.
	const int32 more = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
	uint32 c = lead & (more == 3 ? 0x07 : more == 2 ? 0x0F : more == 1 ? 0x1F : 0x7F);
	for(int32 i = 0; i < more; i++)
	{
		// The position stays on the byte that broke the sequence, so that byte starts the next
		// character: 0xE2 0x41 gives U+FFFD and then 'A'.
		if(at >= text.size() || (static_cast<unsigned char>(text[at]) & 0xC0) != 0x80)
			return 0xFFFD;
		c = (c << 6) | (static_cast<unsigned char>(text[at++]) & 0x3F);
	}
	return c;
}

// Characters that belong to the one before them: combining marks, joiners, variation
// selectors and skin-tone modifiers are drawn with its font.
bool joinsPrevious(uint32 c)
{
	return (c >= 0x300 && c <= 0x36F) || c == 0x200C || c == 0x200D || (c >= 0xFE00 && c <= 0xFE0F) ||
	       (c >= 0x1F3FB && c <= 0x1F3FF) || (c >= 0xE0100 && c <= 0xE01EF) || (c >= 0x20D0 && c <= 0x20FF);
}

// The fonts that draw what a face's own font lacks: fontconfig's fonts for the face's request,
// best first, each made into a scaled font of the face's size when first needed.
class FallbackFonts
{
public:
	// Takes over the request and the own font's character set.
	FallbackFonts(FcConfig* config, FcPattern* request, FcCharSet* own, float size)
	: config(config), request(request), own(own), size(size)
	{
	}
	~FallbackFonts()
	{
		// Each entry of made owns its font; chosen only borrows the same pointers and must not
		// free them.
		for(cairo_scaled_font_t* font : made)
			if(font)
				cairo_scaled_font_destroy(font);
		if(sorted)
			FcFontSetDestroy(sorted);
		FcPatternDestroy(request);
		if(own)
			FcCharSetDestroy(own);
	}
	FallbackFonts(const FallbackFonts&) = delete;
	FallbackFonts& operator=(const FallbackFonts&) = delete;

	// Without a character set the own font counts as having everything, so no fallback is sought.
	bool ownFontHas(uint32 c) const { return !own || FcCharSetHasChar(own, c); }

	// The fallback for a character the own font lacks; null where no font has it either.
	cairo_scaled_font_t* fontFor(uint32 c)
	{
		// Held for the whole search, because the sorted list, made and chosen are all filled on
		// demand.
		std::lock_guard<std::mutex> guard(lock);
		// A remembered null counts too: a character that no font has is not searched for again.
		if(auto known = chosen.find(c); known != chosen.end())
			return known->second;
		if(!sortDone)
		{
			// Set before the sort, so that a failed one is not repeated for each new character.
			sortDone = true;
			FcResult result;
			sorted = FcFontSort(config, request, FcTrue, nullptr, &result);
			made.assign(sorted ? size_t(sorted->nfont) : 0, nullptr);
		}
		cairo_scaled_font_t* found = nullptr;
		// A font that has the character but cannot be made leaves found null, and the search goes
		// on to the next one.
		for(int i = 0; sorted && i < sorted->nfont && !found; i++)
		{
			// Borrowed from the pattern, so it is not destroyed here.
			FcCharSet* characters = nullptr;
			if(FcPatternGetCharSet(sorted->fonts[i], FC_CHARSET, 0, &characters) != FcResultMatch ||
			   !FcCharSetHasChar(characters, c))
				continue;
			if(!made[size_t(i)])
				made[size_t(i)] = makeFont(sorted->fonts[i]);
			found = made[size_t(i)];
		}
		chosen.emplace(c, found);
		return found;
	}

private:
	cairo_scaled_font_t* makeFont(FcPattern* font)
	{
		// The sorted patterns describe fonts only; this merges in the request's settings before
		// Cairo gets the result.
		FcPattern* prepared = FcFontRenderPrepare(config, request, font);
		if(!prepared)
			return nullptr;
		cairo_font_face_t* face = cairo_ft_font_face_create_for_pattern(prepared);
		FcPatternDestroy(prepared);
		cairo_matrix_t fontMatrix, identity;
		cairo_matrix_init_scale(&fontMatrix, size, size);
		cairo_matrix_init_identity(&identity);
		cairo_scaled_font_t* scaled = cairo_scaled_font_create(face, &fontMatrix, &identity, textOptions());
		cairo_font_face_destroy(face);
		// Cairo reports failure by an object in an error state, not by null, so the status decides
		// and the failed object still has to be released.
		if(cairo_scaled_font_status(scaled) == CAIRO_STATUS_SUCCESS)
			return scaled;
		cairo_scaled_font_destroy(scaled);
		return nullptr;
	}

	// Borrowed from the collection, which the owning face keeps alive through its description.
	FcConfig* config;
	FcPattern* request;
	FcCharSet* own;
	float size;
	std::mutex lock;
	bool sortDone = false;
	FcFontSet* sorted = nullptr;
	std::vector<cairo_scaled_font_t*> made; // by the sorted list's index
	std::unordered_map<uint32, cairo_scaled_font_t*> chosen;
};

class FontFace : public Counted<IFontFace, IScaledFontHolder>
{
public:
	// Takes over the caller's references to the font and the description, and adds none.
	FontFace(cairo_scaled_font_t* font, IFontDescription* description, int32 flags, float size,
	         std::unique_ptr<FallbackFonts> fallbacks)
	: font(font), description(owned(description)), flags(flags), size(size), fallbacks(std::move(fallbacks))
	{
	}
	~FontFace() override { cairo_scaled_font_destroy(font); }

	IFontDescription* getDescription() override { return description; }
	tresult getMetrics(FontMetrics& metrics, IDrawDevice*) override
	{
		cairo_font_extents_t extents;
		cairo_scaled_font_extents(font, &extents);
		metrics.ascent = extents.ascent;
		metrics.descent = extents.descent;
		// Height 15 with ascent 10 and descent 3 leaves 2; a font whose height is below their sum
		// gets 0, not a negative gap.
		metrics.leading = std::max(0.0, extents.height - extents.ascent - extents.descent);
		return ResultOk;
	}
	float getSize() override { return size; }
	int32 getFlags() override { return flags; }
	tresult getTextWidth(const char16* text, int32 length, double& width) override
	{
		if(!text || length < 0)
			return 2;
		// Layouts measure the same few labels and values again for every control of a panel.
		std::u16string key(text, size_t(length));
		{
			// The lock is not held while the text is measured. Two threads may measure the same
			// new text, and the second emplace then changes nothing.
			std::lock_guard<std::mutex> guard(widthLock);
			if(auto known = widths.find(key); known != widths.end())
			{
				width = known->second;
				return ResultOk;
			}
		}
		width = 0;
		for(const TextRun& run : textRuns(toUtf8(text, length)))
		{
			cairo_text_extents_t extents;
			cairo_scaled_font_text_extents(run.font, run.text.c_str(), &extents);
			// The advance, not the inked width, so spaces at the end count.
			width += extents.x_advance;
		}
		std::lock_guard<std::mutex> guard(widthLock);
		// With 512 texts remembered, the next new one empties the map and becomes its only entry.
		if(widths.size() >= kRememberedWidths)
			widths.clear();
		widths.emplace(std::move(key), width);
		return ResultOk;
	}
	cairo_scaled_font_t* scaledFont() override { return font; }
	std::vector<TextRun> textRuns(const std::string& text) override
	{
		std::vector<TextRun> runs;
		size_t at = 0;
		while(at < text.size())
		{
			const size_t start = at;
			const uint32 c = nextCharacter(text, at);
			cairo_scaled_font_t* chosen = font;
			// Tested before the character sets, so an accent stays in its letter's run even if
			// that font lacks it. At the start of the text there is no run to join, and the
			// character is looked up like any other.
			if(!runs.empty() && joinsPrevious(c))
				chosen = runs.back().font;
			else if(fallbacks && !fallbacks->ownFontHas(c))
				if(cairo_scaled_font_t* fallback = fallbacks->fontFor(c))
					chosen = fallback;
			// A run grows while the font stays the same: three letters of which the own font lacks
			// the middle one give three runs. If no fallback exists, the own font keeps the
			// character.
			if(runs.empty() || runs.back().font != chosen)
				runs.push_back({chosen, {}});
			// The decoded character only picks the font; the run gets the original bytes.
			runs.back().text.append(text, start, at - start);
		}
		return runs;
	}

private:
	cairo_scaled_font_t* font;
	// Holds the collection and so the FcConfig that fallbacks uses. Declared before fallbacks, it
	// is destroyed after it.
	IPtr<IFontDescription> description;
	int32 flags;
	float size;
	std::unique_ptr<FallbackFonts> fallbacks;
	// Widths of texts measured before; forgotten all at once when full.
	static constexpr size_t kRememberedWidths = 512;
	std::mutex widthLock;
	std::unordered_map<std::u16string, double> widths;
};

std::string familyOf(FcPattern* pattern)
{
	FcChar8* family = nullptr;
	// The string belongs to the pattern, so callers get a copy that survives the pattern's
	// destruction.
	if(FcPatternGetString(pattern, FC_FAMILY, 0, &family) != FcResultMatch || !family)
		return {};
	return reinterpret_cast<const char*>(family);
}

} // namespace

std::string toUtf8(const char16* text, int32 length)
{
	std::string result;
	for(int32 i = 0; i < length; i++)
	{
		uint32 c = text[i];
		// Joins a surrogate pair: 0xD83D 0xDE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
		// The inner ++i consumes the second half.
		if(c >= 0xD800 && c < 0xDC00 && i + 1 < length && text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000)
			c = 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00);
		else if(c >= 0xD800 && c < 0xE000)
			c = 0xFFFD; // a lone surrogate
		// Cairo refuses noncharacters as an invalid string and then keeps the font in that
		// error for good: one name holding U+FFFF would stop every later text of the face.
		if((c >= 0xFDD0 && c <= 0xFDEF) || (c & 0xFFFE) == 0xFFFE)
			c = 0xFFFD;
		// From here c is no surrogate and at most 0x10FFFF, so one to four bytes hold it: U+20AC
		// becomes E2 82 AC.
		if(c < 0x80)
			result += char(c);
		else if(c < 0x800)
			result += {char(0xC0 | (c >> 6)), char(0x80 | (c & 0x3F))};
		else if(c < 0x10000)
			result += {char(0xE0 | (c >> 12)), char(0x80 | ((c >> 6) & 0x3F)), char(0x80 | (c & 0x3F))};
		else
			result += {char(0xF0 | (c >> 18)), char(0x80 | ((c >> 12) & 0x3F)), char(0x80 | ((c >> 6) & 0x3F)),
			           char(0x80 | (c & 0x3F))};
	}
	return result;
}

std::u16string toUtf16(const char8* text)
{
	std::u16string result;
	const auto* bytes = reinterpret_cast<const unsigned char*>(text);
	while(bytes && *bytes)
	{
		uint32 c = *bytes++;
		int32 more = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
		c &= more == 3 ? 0x07 : more == 2 ? 0x0F : more == 1 ? 0x1F : 0x7F;
		// The closing zero is no continuation byte, so a sequence cut short at the end cannot
		// carry the loop past it.
		for(; more > 0 && (*bytes & 0xC0) == 0x80; more--)
			c = (c << 6) | (*bytes++ & 0x3F);
		if(more > 0 || c > 0x10FFFF)
			c = 0xFFFD;
		if(c >= 0x10000)
		{
			result += char16(0xD800 + ((c - 0x10000) >> 10));
			result += char16(0xDC00 + ((c - 0x10000) & 0x3FF));
		}
		else
			result += char16(c);
	}
	return result;
}

// The font stays the face's own: the pointer is borrowed and must not be destroyed. Null when the
// face does not offer IScaledFontHolder.
cairo_scaled_font_t* scaledFontOf(IFontFace* face)
{
	IPtr<IScaledFontHolder> holder = queryAs<IScaledFontHolder>(face);
	return holder ? holder->scaledFont() : nullptr;
}

std::vector<TextRun> textRunsOf(IFontFace* face, const std::string& text)
{
	IPtr<IScaledFontHolder> holder = queryAs<IScaledFontHolder>(face);
	return holder ? holder->textRuns(text) : std::vector<TextRun>();
}

const cairo_font_options_t* textOptions()
{
	// Made once and kept for the life of the process, for own and fallback fonts alike.
	static cairo_font_options_t* options = [] {
		cairo_font_options_t* o = cairo_font_options_create();
		// Unhinted metrics keep advances from being rounded to whole pixels.
		cairo_font_options_set_hint_metrics(o, CAIRO_HINT_METRICS_OFF);
		cairo_font_options_set_hint_style(o, CAIRO_HINT_STYLE_NONE);
		cairo_font_options_set_antialias(o, CAIRO_ANTIALIAS_GRAY);
		return o;
	}();
	return options;
}

FontCollection::FontCollection() = default;

FcConfig* FontCollection::fontConfig()
{
	// Runs once even if loading fails; config then stays null, which callers must check.
	std::call_once(configLoad, [this] { config = FcInitLoadConfigAndFonts(); });
	return config;
}

FontCollection::~FontCollection()
{
	descriptions.clear();
	// Reads the member and not fontConfig(), which would load the configuration just to destroy
	// it.
	if(config)
		FcConfigDestroy(config);
}

void FontCollection::listFamilies()
{
	if(listed)
		return;
	// Set before the work, so a failed load leaves an empty list until a registration clears the
	// flag.
	listed = true;
	descriptions.clear();
	if(!fontConfig())
		return;
	// An empty pattern matches every font.
	FcPattern* all = FcPatternCreate();
	FcObjectSet* fields = FcObjectSetBuild(FC_FAMILY, nullptr);
	FcFontSet* fonts = FcFontList(fontConfig(), all, fields);
	std::vector<std::string> names;
	for(int i = 0; fonts && i < fonts->nfont; i++)
	{
		std::string family = familyOf(fonts->fonts[i]);
		if(!family.empty())
			names.push_back(family);
	}
	if(fonts)
		FcFontSetDestroy(fonts);
	FcObjectSetDestroy(fields);
	FcPatternDestroy(all);
	// Several fonts can share a family, and unique drops only neighbours, hence the sort first. It
	// also gives the indexes their order.
	std::sort(names.begin(), names.end());
	names.erase(std::unique(names.begin(), names.end()), names.end());
	for(std::string& name : names)
		descriptions.push_back(owned<IFontDescription>(new FontDescription(this, std::move(name), false)));
}

int32 FontCollection::countFonts()
{
	listFamilies();
	return int32(descriptions.size());
}

IFontDescription* FontCollection::getFontDescription(int32 index)
{
	listFamilies();
	// The list keeps its reference and none is added, so the pointer is good only until a rebuild
	// unless the caller takes one.
	if(index < 0 || index >= int32(descriptions.size()))
		return nullptr;
	return descriptions[size_t(index)];
}

IFontFamily* FontCollection::getFamily(const char16* name)
{
	if(!name || !fontConfig())
		return nullptr;
	std::string wanted = toUtf8(name, int32(std::char_traits<char16>::length(name)));
	if(wanted.empty())
		return nullptr;
	std::string family;
	// The two generic names stand for the desktop's choice of font.
	const char* generic = wanted == "default" ? "sans-serif" : wanted == "monospace" ? "monospace" : nullptr;
	if(generic)
	{
		FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(generic));
		// Both substitutions must come before the match: the first applies the configuration's
		// aliases, the second fills in what is still unset.
		FcConfigSubstitute(fontConfig(), pattern, FcMatchPattern);
		FcDefaultSubstitute(pattern);
		FcResult result;
		if(FcPattern* match = FcFontMatch(fontConfig(), pattern, &result))
		{
			family = familyOf(match);
			FcPatternDestroy(match);
		}
		FcPatternDestroy(pattern);
	}
	else
	{
		// Only a family that is really there: fontconfig's matching would answer a substitute.
		FcPattern* pattern = FcPatternCreate();
		FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(wanted.c_str()));
		FcObjectSet* fields = FcObjectSetBuild(FC_FAMILY, nullptr);
		FcFontSet* fonts = FcFontList(fontConfig(), pattern, fields);
		// Takes the font's own spelling, since fontconfig compares family names without regard to
		// case.
		if(fonts && fonts->nfont > 0)
			family = familyOf(fonts->fonts[0]);
		if(fonts)
			FcFontSetDestroy(fonts);
		FcObjectSetDestroy(fields);
		FcPatternDestroy(pattern);
	}
	if(family.empty())
		return nullptr;
	return new FontFamily(this, family);
}

tresult FontCollection::registerFontFile(const char8* path)
{
	if(!path || !*path || !fontConfig())
		return 2;
	if(!FcConfigAppFontAddFile(fontConfig(), reinterpret_cast<const FcChar8*>(path)))
		return ResultFalse;
	// The list is rebuilt at the next use. A face that has already sorted its fallbacks keeps its
	// old list.
	listed = false;
	return ResultOk;
}

tresult FontCollection::registerFontFolder(const char8* path)
{
	if(!path || !*path)
		return 2;
	// Most bundles bring no fonts: a missing folder is answered without loading the system's
	// font configuration, which takes milliseconds and waits for the first text otherwise.
	struct stat info;
	if(::stat(path, &info) != 0 || !S_ISDIR(info.st_mode))
		return ResultFalse;
	if(!fontConfig())
		return 2;
	if(!FcConfigAppFontAddDir(fontConfig(), reinterpret_cast<const FcChar8*>(path)))
		return ResultFalse;
	listed = false;
	return ResultOk;
}

IFontFace* FontCollection::createFace(const std::string& family, int32 flags, float size)
{
	// The finite test is needed for NaN, which would pass both comparisons after it.
	if(!fontConfig() || !std::isfinite(size) || size <= 0 || size > kMaxFaceSize)
		return nullptr;
	FcPattern* pattern = FcPatternCreate();
	FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
	FcPatternAddInteger(pattern, FC_WEIGHT, (flags & kFaceBold) ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
	FcPatternAddInteger(pattern, FC_SLANT, (flags & kFaceItalic) ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
	FcConfigSubstitute(fontConfig(), pattern, FcMatchPattern);
	FcDefaultSubstitute(pattern);
	FcResult result;
	// Gives the nearest font, which may be of another family than the one asked for.
	FcPattern* match = FcFontMatch(fontConfig(), pattern, &result);
	if(!match)
	{
		FcPatternDestroy(pattern);
		return nullptr;
	}
	std::string matchedFamily = familyOf(match);
	FcCharSet* own = nullptr;
	// Copied because the set belongs to match, which is destroyed below.
	if(FcCharSet* characters = nullptr; FcPatternGetCharSet(match, FC_CHARSET, 0, &characters) == FcResultMatch)
		own = FcCharSetCopy(characters);
	// Now owns pattern and own, so the failure path below frees neither.
	auto fallbacks = std::make_unique<FallbackFonts>(fontConfig(), pattern, own, size);
	// The matched pattern names the font file, so Cairo loads exactly this font.
	cairo_font_face_t* face = cairo_ft_font_face_create_for_pattern(match);
	FcPatternDestroy(match);
	cairo_matrix_t fontMatrix, identity;
	cairo_matrix_init_scale(&fontMatrix, size, size);
	cairo_matrix_init_identity(&identity);
	cairo_scaled_font_t* font = cairo_scaled_font_create(face, &fontMatrix, &identity, textOptions());
	cairo_font_face_destroy(face);
	if(cairo_scaled_font_status(font) != CAIRO_STATUS_SUCCESS)
	{
		cairo_scaled_font_destroy(font);
		return nullptr;
	}
	// The description names the family really matched and holds the collection for as long as the
	// face lives.
	return new FontFace(font, new FontDescription(this, matchedFamily.empty() ? family : matchedFamily, true), flags, size,
	                    std::move(fallbacks));
}

} // namespace Quillmark::Graphics::FlatCanvas
