#include "graphics/ScaledBitmapProvider.h"

#include "graphics/gtk/ImageDecoder.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <set>

namespace Quillmark {

namespace ScaledBitmapDetail {

// The largest side of a picture the provider accepts, as the graphics library's bitmaps.
constexpr int32 kMaxSide = 32767;
// Formatting goes through a buffer of this size; longer names are cut.
constexpr size_t kNameBufferSize = 4096;

struct PathParts
{
	std::string folder; // with its trailing "/", may be empty
	std::string base;   // the file name without extension
	std::string extension; // without the point, may be empty
	bool hasExtension = false;
};

PathParts split(const std::string& path)
{
	PathParts parts;
	size_t slash = path.rfind('/');
	std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
	parts.folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
	size_t point = name.rfind('.');
	if(point != std::string::npos)
	{
		parts.base = name.substr(0, point);
		parts.extension = name.substr(point + 1);
		parts.hasExtension = true;
	}
	else
		parts.base = name;
	return parts;
}

// The scale cut (not rounded) to two decimals; a hair of tolerance keeps 1.15 from becoming
// 1.14 through its binary form.
double cutToHundredths(double scale)
{
	return std::floor(scale * 100 + 1e-9) / 100;
}

char8 lower(char8 c)
{
	return c >= 'A' && c <= 'Z' ? char8(c - 'A' + 'a') : c;
}

bool equalsIgnoringCase(const char8* a, const std::string& b, size_t count)
{
	for(size_t i = 0; i < count; i++)
		if(lower(a[i]) != lower(b[i]))
			return false;
	return true;
}

bool isDigit(char8 c)
{
	return c >= '0' && c <= '9';
}

// The scale in percent that a variant's file name carries, or -1 when the name is no variant
// of the base: base "_" digits "." digits "x" ["." extension], letters in any case, the fraction
// two digits or the single digit "0", and the name as long as one with one digit on each side
// of the point, or one longer.
int32 variantPercent(const char8* name, const PathParts& parts)
{
	size_t length = std::strlen(name);
	size_t tail = parts.hasExtension ? parts.extension.size() + 1 : 0;
	size_t shortest = parts.base.size() + 5 + tail;
	if(length != shortest && length != shortest + 1)
		return -1;
	if(!equalsIgnoringCase(name, parts.base, parts.base.size()))
		return -1;
	if(tail && (name[length - tail] != '.' || !equalsIgnoringCase(name + length - tail + 1, parts.extension, tail - 1)))
		return -1;
	const char8* p = name + parts.base.size();
	const char8* end = name + length - tail;
	if(*p++ != '_')
		return -1;
	int32 whole = 0;
	const char8* digits = p;
	while(p < end && isDigit(*p))
		whole = whole * 10 + (*p++ - '0');
	if(p == digits || p >= end || *p++ != '.')
		return -1;
	const char8* fraction = p;
	while(p < end && isDigit(*p))
		p++;
	if(p >= end || lower(*p) != 'x' || p + 1 != end)
		return -1;
	size_t fractionDigits = size_t(p - fraction);
	if(fractionDigits == 2)
		return whole * 100 + (fraction[0] - '0') * 10 + (fraction[1] - '0');
	if(fractionDigits == 1 && fraction[0] == '0')
		return whole * 100;
	return -1;
}

} // namespace ScaledBitmapDetail

ScaledBitmapProvider* ScaledBitmapProvider::create(IFileSystem* fileSystem)
{
	return fileSystem ? new ScaledBitmapProvider(fileSystem) : nullptr;
}

ScaledBitmapProvider::ScaledBitmapProvider(IFileSystem* fileSystem)
: fileSystem(fileSystem), sizeReader(GTK::getImageSizeReader())
{
	fileSystem->retain();
}

ScaledBitmapProvider::~ScaledBitmapProvider()
{
	fileSystem->release();
}

ScaledBitmapProvider::Entry* ScaledBitmapProvider::entryOf(void* key)
{
	int32 index = indexOf(key);
	return index >= 0 && index < int32(entries.size()) ? &entries[size_t(index)] : nullptr;
}

int32 ScaledBitmapProvider::addBitmap(const char8* path)
{
	entries.push_back({path ? path : "", {}, {}});
	return int32(entries.size()) - 1;
}

int32 ScaledBitmapProvider::findOrAddBitmap(const char8* path)
{
	std::string text(path ? path : "");
	for(size_t i = 0; i < entries.size(); i++)
		if(entries[i].path == text)
		{
			// A known entry is read again: the file may have changed since (a skin reload).
			if(entries[i].size.width != 0 || entries[i].size.height != 0)
				readEntryInfo(entries[i]);
			return int32(i);
		}
	return addBitmap(path);
}

Geometry::IntSize ScaledBitmapProvider::getSize(void* key)
{
	Entry* entry = entryOf(key);
	if(!entry)
		return {};
	if(entry->size.width == 0 && entry->size.height == 0)
		readEntryInfo(*entry);
	return entry->size;
}

std::string ScaledBitmapProvider::makeScaledPath(int32 index, int32 decimals, double scale)
{
	Entry* entry = entryOf(keyOf(index));
	if(!entry)
		return {};
	if(scale == 1.0 && fileSystem->exists(entry->path.c_str()))
		return entry->path;
	ScaledBitmapDetail::PathParts parts = ScaledBitmapDetail::split(entry->path);
	char8 format[32];
	std::snprintf(format, sizeof(format), "%%s_%%.%dfx", decimals);
	char8 name[ScaledBitmapDetail::kNameBufferSize];
	std::snprintf(name, sizeof(name), format, parts.base.c_str(), scale);
	std::string file(name);
	if(parts.hasExtension)
		file = (file + "." + parts.extension).substr(0, ScaledBitmapDetail::kNameBufferSize - 1);
	std::string path = parts.folder + file;
	if(fileSystem->exists(path.c_str()))
		return path;
	if(decimals == 2 && scale == std::floor(scale))
		return makeScaledPath(index, 1, scale);
	return {};
}

double ScaledBitmapProvider::findBestScaleFactor(const Entry& entry, double scale)
{
	double cut = ScaledBitmapDetail::cutToHundredths(scale);
	if(cut <= 1 && fileSystem->exists(entry.path.c_str()))
		return 1.0;
	ScaledBitmapDetail::PathParts parts = ScaledBitmapDetail::split(entry.path);
	std::set<int32> available;
	fileSystem->forEachFile(parts.folder.c_str(), [&](const char8* name) {
		if(int32 percent = ScaledBitmapDetail::variantPercent(name, parts); percent >= 0)
			available.insert(percent);
	});
	if(available.empty())
		return 1.0;
	int32 requested = int32(cut * 100 + 0.5);
	auto found = available.lower_bound(requested);
	int32 percent = found != available.end() ? *found : *available.rbegin();
	double result = (percent / 25) * 0.25;
	return result > 0 ? result : 1.0;
}

double ScaledBitmapProvider::resolveScale(void* key, double scale)
{
	Entry* entry = entryOf(key);
	return entry ? findBestScaleFactor(*entry, scale) : 0;
}

Graphics::IPlatformBitmap* ScaledBitmapProvider::createBitmap(void* key, double scale)
{
	Entry* entry = entryOf(key);
	if(!entry)
		return nullptr;
	IPtr<Graphics::IPlatformBitmap> bitmap;
	if(scale != 1.0)
	{
		std::string path = makeScaledPath(indexOf(key), 2, ScaledBitmapDetail::cutToHundredths(scale));
		if(!path.empty())
			bitmap = loadBitmap(path);
	}
	else if(entry->bitmap)
	{
		// The picture decoded for its size is handed out once, so it is not decoded twice.
		bitmap = entry->bitmap;
		entry->bitmap = nullptr;
	}
	else
		bitmap = loadBitmap(entry->path);
	if(bitmap)
		bitmap->addRef();
	return bitmap;
}

IPtr<Graphics::IPlatformBitmap> ScaledBitmapProvider::loadBitmap(const std::string& path)
{
	IBStream* stream = fileSystem->openStream(path.c_str());
	if(!stream)
		return {};
	// A compressed stream is decoded as it is read: the decoder's bounds hold for the expanded
	// bytes, so no archive entry is expanded whole into memory first.
	IPtr<Graphics::IPlatformBitmap> bitmap = GTK::decodeBitmap(stream);
	fileSystem->closeStream(stream);
	return bitmap;
}

void ScaledBitmapProvider::readEntryInfo(Entry& entry)
{
	entry.size = {};
	entry.bitmap = nullptr;
	bool decode = !sizeReader;
	if(sizeReader)
	{
		if(IBStream* stream = fileSystem->openStream(entry.path.c_str()))
		{
			int32 width = 0, height = 0;
			tresult result = sizeReader->readImageSize(stream, width, height);
			fileSystem->closeStream(stream);
			if(result == Graphics::IImageSizeReader::kSizeRead && width > 0 && height > 0 && width <= ScaledBitmapDetail::kMaxSide &&
			   height <= ScaledBitmapDetail::kMaxSide)
				entry.size = {width, height};
			decode = result == Graphics::IImageSizeReader::kSizeNeedsDecoding;
		}
	}
	if(!decode)
		return;
	if(IPtr<Graphics::IPlatformBitmap> bitmap = loadBitmap(entry.path))
	{
		double width = 0, height = 0;
		bitmap->getPixelSize(width, height);
		entry.size = {int32(width), int32(height)};
		entry.bitmap = bitmap;
	}
}

} // namespace Quillmark
