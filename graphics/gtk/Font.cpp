/*
 * Turns a font's family name, style and size into a graphics-library face and measures text with
 * it. A face is found late: getFontFace calls lookUpFamily, which builds a key, tries the
 * process-wide FaceCache and only on a miss has the font collection create a face. Fonts and cache
 * each hold their own reference, so a face dropped from the cache lives on in the fonts that use
 * it. The setters drop a font's face when its key would change, and the next call that needs it
 * looks again.
 */
#include "graphics/gtk/Font.h"

#include "graphics/gtk/HiDPIBitmapDrawing.h"
#include "graphics/gtk/Rounding.h"

#include <array>
#include <cmath>
#include <unordered_map>

namespace Quillmark::GTK {

namespace FontDetail {

struct FaceKey
{
	String name;
	int32 sizeKey;
	uint16 style;

	bool operator==(const FaceKey& other) const
	{
		return sizeKey == other.sizeKey && style == other.style && name.compare(other.name) == 0;
	}
};

struct FaceKeyHash
{
	size_t operator()(const FaceKey& key) const
	{
		// FNV-1a, fed whole UTF-16 units and the two numbers instead of single bytes. It must
		// cover no field that operator== ignores, or equal keys would land in different buckets.
		size_t hash = 14695981039346656037ull;
		auto mix = [&hash](uint64 value) { hash = (hash ^ value) * 1099511628211ull; };
		if(const char16* text = key.name.text16())
			for(int32 i = 0; i < key.name.length(); i++)
				mix(text[i]);
		mix(uint32(key.sizeKey));
		mix(key.style);
		return hash;
	}
};

// The most recently used faces, at most kCapacity, in entries of a fixed pool.
class FaceCache
{
public:
	static constexpr size_t kCapacity = 50;

	FaceCache()
	{
		// With room reserved for the full capacity at this load factor, the map does not rehash
		// while the cache is in use.
		index.max_load_factor(1.0f);
		index.reserve(kCapacity);
		for(Entry& entry : pool)
			release(&entry);
	}

	Graphics::IFontFace* find(const FaceKey& key)
	{
		auto found = index.find(key);
		if(found == index.end())
			return nullptr;
		moveToFront(found->second);
		return found->second->face;
	}

	void insert(const FaceKey& key, Graphics::IFontFace* face)
	{
		// At capacity each pool entry is in use and the free list is empty, so the least recently
		// used one is given back first; without this freeList would be null below. The index is
		// erased while the entry still holds its key.
		if(index.size() == kCapacity)
		{
			Entry* oldest = tail;
			unlink(oldest);
			index.erase(oldest->key);
			oldest->face.reset();
			release(oldest);
		}
		auto found = index.find(key);
		if(found != index.end())
		{
			found->second->face = face;
			moveToFront(found->second);
			return;
		}
		Entry* entry = freeList;
		freeList = entry->next;
		entry->key = key;
		entry->face = face;
		linkFront(entry);
		index.emplace(entry->key, entry);
	}

private:
	// An entry is either in the recency list and the index, or in the free list, which reuses
	// `next`. List and index point into the pool, so the cache must not be copied or moved.
	struct Entry
	{
		FaceKey key;
		IPtr<Graphics::IFontFace> face;
		Entry* previous = nullptr;
		Entry* next = nullptr;
	};

	void release(Entry* entry)
	{
		entry->previous = nullptr;
		entry->next = freeList;
		freeList = entry;
	}
	// Leaves the entry's own links stale; linkFront or release must follow to set them. With a
	// single entry, head and tail both become null.
	void unlink(Entry* entry)
	{
		(entry->previous ? entry->previous->next : head) = entry->next;
		(entry->next ? entry->next->previous : tail) = entry->previous;
	}
	void linkFront(Entry* entry)
	{
		entry->previous = nullptr;
		entry->next = head;
		(head ? head->previous : tail) = entry;
		head = entry;
	}
	void moveToFront(Entry* entry)
	{
		unlink(entry);
		linkFront(entry);
	}

	std::array<Entry, kCapacity> pool;
	Entry* freeList = nullptr;
	Entry* head = nullptr;
	Entry* tail = nullptr;
	std::unordered_map<FaceKey, Entry*, FaceKeyHash> index;
};

FaceCache& faceCache()
{
	static FaceCache cache;
	return cache;
}

Font::SizeTransform& sizeTransform()
{
	static Font::SizeTransform transform = &Font::roundSize;
	return transform;
}

// Hundredths of a point, so that 12.25 becomes 1225 and sizes are compared as integers. Faces are
// created from the key's size, not the caller's, so all users of a key fit the same face.
int32 sizeKeyOf(float size)
{
	return saturatingInt32(double(size) * 100);
}

// The cached face of the key, else one made by `make` (then cached); null when none is made.
template <class Make>
IPtr<Graphics::IFontFace> lookUp(const FaceKey& key, Make make)
{
	if(Graphics::IFontFace* cached = faceCache().find(key))
		return cached;
	// The created face arrives with a reference that is taken over here. A failure is not cached,
	// so the next lookup tries again.
	IPtr<Graphics::IFontFace> made = owned(make());
	if(made)
		faceCache().insert(key, made);
	return made;
}

// "System" names the desktop's own interface font, which the library answers as its default
// family; every other name must be a family that is really there.
const char16* familyToAsk(const String& name)
{
	if(name.isEmpty() || name.compare(String(u"System")) == 0)
		return u"default";
	return name.text16();
}

// The fixed-width family that the schemes name is rarely installed here; the desktop's own
// fixed-width font takes its place, so that text in those roles is drawn at all.
const char16* standInFamily(const String& name)
{
	if(name.compare(String(u"Monaco")) == 0)
		return u"monospace";
	return nullptr;
}

IPtr<Graphics::IFontFace> lookUpFamily(const String& name, int32 style, float size)
{
	FaceKey key{name, sizeKeyOf(size), uint16(style)};
	return lookUp(key, [&]() -> Graphics::IFontFace* {
		Graphics::IFontCollection* fonts = getFontCollection();
		if(!fonts)
			return nullptr;
		IPtr<Graphics::IFontFamily> family = owned(fonts->getFamily(familyToAsk(name)));
		if(!family)
			if(const char16* standIn = standInFamily(name))
				family = owned(fonts->getFamily(standIn));
		if(!family)
			return nullptr;
		return family->createFace(Font::faceFlagsOf(style), float(key.sizeKey) / 100);
	});
}

} // namespace FontDetail

// 17.3 becomes 17.5, 12.1 becomes 12 and 9.87 becomes 9.9. A rounded size comes out unchanged when
// rounded again, which lets the copy constructor keep the face.
float Font::roundSize(float size)
{
	if(size >= 20)
		return std::round(size);
	if(size >= 15)
		return std::round(2 * size) / 2;
	if(size >= 10)
		return std::round(4 * size) / 4;
	return std::round(10 * size) / 10;
}

float Font::transformSize(float value)
{
	return FontDetail::sizeTransform()(value);
}

// An empty function restores the default. Existing fonts keep their stored sizes until they are
// set again, while copies constructed from them go through the new transform.
void Font::setSizeTransform(SizeTransform transform)
{
	FontDetail::sizeTransform() = transform ? std::move(transform) : SizeTransform(&Font::roundSize);
}

Font::Font(const char16* family, int32 style, int32 flags, float size, float opacity)
: size(transformSize(size)), style(uint16(style)), flags(flags), name(family ? family : u"")
{
	// The fraction is cut off: an opacity of 0.5 gives alpha 32767. Values outside 0 to 1 are
	// clamped before the cast.
	if(std::abs(opacity - 1.0f) > 1.1920929e-7f)
		color.alpha = uint16(std::clamp(double(opacity) * 65535, 0.0, 65535.0));
}

Font::Font(const Font& other)
: size(transformSize(other.size)), style(other.style), flags(other.flags), color(other.color), name(other.name)
{
	// The size has passed through the transform again; if that changed it, the source's face has
	// the wrong size and must be looked up anew.
	if(other.size == size)
		face = other.face;
}

Font::Font(const Font& other, float newSize)
: size(transformSize(newSize)), style(other.style), flags(other.flags), color(other.color), name(other.name)
{
	if(newSize == other.size)
		face = other.face;
}

// Unlike the copy constructor, this takes the size untransformed, so the source's face always
// fits.
Font& Font::operator=(const Font& other)
{
	if(this != &other)
	{
		size = other.size;
		style = other.style;
		flags = other.flags;
		color = other.color;
		name = other.name;
		face = other.face;
	}
	return *this;
}

// The face is left out: a font that has already looked its face up equals one that has not.
bool Font::operator==(const Font& other) const
{
	return name.compare(other.name) == 0 && flags == other.flags && size == other.size && style == other.style &&
	       color.toARGB() == other.color.toARGB();
}

void Font::setName(const String& value)
{
	if(name.compare(value) == 0)
		return;
	name = value;
	face.reset();
}

void Font::setSize(float value)
{
	// Compared after the transform: with the default one, setting 12.04 on a 12 point font changes
	// nothing and keeps the face.
	float transformed = transformSize(value);
	if(transformed == size)
		return;
	size = transformed;
	face.reset();
}

void Font::setStyle(int32 value)
{
	if(uint16(value) == style)
		return;
	style = uint16(value);
	face.reset();
}

// Fills the mutable face on first use. The pointer is borrowed from this font and a setter may
// release it, so callers that keep it need their own reference.
Graphics::IFontFace* Font::getFontFace() const
{
	if(!face)
		face = FontDetail::lookUpFamily(name, style, size);
	return face;
}

void Font::setFontFace(Graphics::IFontFace* newFace)
{
	// Null only drops the face; name, size and style stay, and the next getFontFace looks it up
	// from them.
	face = newFace;
	if(!newFace)
		return;
	if(Graphics::IFontDescription* description = newFace->getDescription())
		if(const char16* family = description->getFamilyName())
			name = family;
	size = newFace->getSize();
	style = uint16(styleOfFaceFlags(newFace->getFlags()));
}

bool Font::setFromFamily(const String& family, int32 newStyle, float newSize)
{
	IPtr<Graphics::IFontFace> found = FontDetail::lookUpFamily(family, newStyle, transformSize(newSize));
	if(!found)
		return false;
	setFontFace(found);
	return true;
}

bool Font::setFromCollectionIndex(int32 index, int32 newStyle, float newSize)
{
	Graphics::IFontCollection* fonts = getFontCollection();
	if(index < 0 || !fonts)
		return false;
	Graphics::IFontDescription* description = fonts->getFontDescription(index);
	if(!description || !description->getFamilyName())
		return false;
	// Built like the key in lookUpFamily, so both ways of choosing a font share cached faces.
	FontDetail::FaceKey key{String(description->getFamilyName()), FontDetail::sizeKeyOf(transformSize(newSize)),
	                        uint16(newStyle)};
	IPtr<Graphics::IFontFace> found = FontDetail::lookUp(
	    key, [&] { return description->createFace(faceFlagsOf(newStyle), float(key.sizeKey) / 100); });
	if(!found)
		return false;
	setFontFace(found);
	return true;
}

int32 Font::findFontIndex(const String& family)
{
	Graphics::IFontCollection* fonts = getFontCollection();
	if(!fonts)
		return -1;
	int32 count = fonts->countFonts();
	for(int32 i = 0; i < count; i++)
	{
		Graphics::IFontDescription* description = fonts->getFontDescription(i);
		if(description && description->getFamilyName() && family.compare(ConstString(description->getFamilyName())) == 0)
			return i;
	}
	return -1;
}

int32 Font::getStringWidth(const char16* text) const
{
	return getStringWidth(text, text ? int32(strlen16(text)) : 0);
}

int32 Font::getStringWidth(const char16* text, int32 length) const
{
	double width = 0;
	if(Graphics::IFontFace* current = getFontFace(); current && text && current->getTextWidth(text, length, width) == ResultOk)
		return ceilInt32(width);
	if(!text)
		return 0;
	// Also reached when the face fails to measure: 4 characters at 12 points give 48.
	return saturatingInt32(double(length) * size);
}

Geometry::IntSize Font::getStringSize(const char16* text) const
{
	return {getStringWidth(text), getMetrics().height};
}

Rect Font::getStringRect(const char16* text) const
{
	Geometry::IntSize extent = getStringSize(text);
	return Rect(0, 0, extent.width, extent.height);
}

Font::Metrics Font::getMetrics() const
{
	Graphics::IFontFace* current = getFontFace();
	if(!current)
		return {10, 7, 3, 3};
	Graphics::FontMetrics metrics;
	if(current->getMetrics(metrics, nullptr) != ResultOk)
		return {};
	// Height rounds the sum, not the parts: ascent 9.3 and descent 2.4 give height 12 but 10 and
	// 3, so height can be less than ascent plus descent.
	return {ceilInt32(metrics.ascent + metrics.descent), ceilInt32(metrics.ascent), ceilInt32(metrics.descent),
	        ceilInt32(metrics.leading)};
}

} // namespace Quillmark::GTK
