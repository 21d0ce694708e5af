#include "platform/flatcanvas/src/ImageDecoder.h"

#include "platform/flatcanvas/src/ImageBitmap.h"

#include <cairo.h>

#include <cstring>
#include <vector>

namespace Quillmark::Graphics::FlatCanvas {

namespace {

constexpr uint8 kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
// Signature, then the first chunk: length, "IHDR", width and height.
constexpr int32 kPngHeaderBytes = 24;

uint32 bigEndian32(const uint8* bytes)
{
	return uint32(bytes[0]) << 24 | uint32(bytes[1]) << 16 | uint32(bytes[2]) << 8 | uint32(bytes[3]);
}

// Up to `count` bytes; fewer only at the stream's end or on an error.
int32 readUpTo(IBStream* stream, uint8* buffer, int32 count)
{
	int32 total = 0;
	while(total < count)
	{
		int32 got = 0;
		if(stream->read(buffer + total, count - total, &got) != ResultOk || got <= 0)
			break;
		total += got;
	}
	return total;
}

enum class PngHeader
{
	kValid,
	kNotPng,
	kBroken
};

// Width and height of a PNG header, which must open with an IHDR chunk of 13 bytes.
PngHeader parsePngHeader(const uint8* bytes, int32 count, int32& width, int32& height)
{
	if(count < 8 || std::memcmp(bytes, kPngSignature, 8) != 0)
		return PngHeader::kNotPng;
	if(count < kPngHeaderBytes || bigEndian32(bytes + 8) != 13 || std::memcmp(bytes + 12, "IHDR", 4) != 0)
		return PngHeader::kBroken;
	uint32 w = bigEndian32(bytes + 16), h = bigEndian32(bytes + 20);
	// The format allows up to 2^31 - 1 a side; the library holds far less.
	if(w == 0 || h == 0 || w > 0x7FFFFFFF || h > 0x7FFFFFFF)
		return PngHeader::kBroken;
	width = int32(w);
	height = int32(h);
	return PngHeader::kValid;
}

struct MemoryReader
{
	const uint8* data;
	size_t size;
	size_t position = 0;
};

cairo_status_t readFromMemory(void* closure, unsigned char* buffer, unsigned int length)
{
	auto* reader = static_cast<MemoryReader*>(closure);
	if(reader->size - reader->position < length)
		return CAIRO_STATUS_READ_ERROR;
	std::memcpy(buffer, reader->data + reader->position, length);
	reader->position += length;
	return CAIRO_STATUS_SUCCESS;
}

// The chunks the decoder needs (the critical ones and the transparency chunk), copied whole with
// their checksums, up to IEND. Every chunk must lie inside the data: the PNG library allocates
// what a chunk's length claims before it reads it, so a chunk claiming gigabytes in a file of a
// hundred bytes would otherwise cost that much. Ancillary chunks (texts, profiles, palettes of
// suggestions) are left out, and with them their compressed contents. Empty when the data is cut
// or a length is out of range.
std::vector<uint8> essentialChunks(const std::vector<uint8>& data)
{
	std::vector<uint8> kept(data.begin(), data.begin() + 8);
	size_t position = 8;
	while(data.size() - position >= 12)
	{
		uint32 length = bigEndian32(data.data() + position);
		if(length > 0x7FFFFFFF || data.size() - position - 12 < length)
			return {};
		const uint8* type = data.data() + position + 4;
		size_t end = position + 12 + length;
		bool critical = (type[0] & 0x20) == 0;
		if(critical || std::memcmp(type, "tRNS", 4) == 0)
			kept.insert(kept.end(), data.begin() + std::ptrdiff_t(position), data.begin() + std::ptrdiff_t(end));
		if(std::memcmp(type, "IEND", 4) == 0)
			return kept;
		position = end;
	}
	return {};
}

bool withinBounds(int32 width, int32 height)
{
	return width <= kMaxBitmapSide && height <= kMaxBitmapSide && int64(width) * height <= kMaxDecodedPixels;
}

} // namespace

tresult readImageSize(IBStream* stream, int32& width, int32& height)
{
	if(!stream)
		return IImageSizeReader::kSizeUnreadable;
	uint8 header[kPngHeaderBytes];
	int32 count = readUpTo(stream, header, kPngHeaderBytes);
	switch(parsePngHeader(header, count, width, height))
	{
	case PngHeader::kValid:
		return IImageSizeReader::kSizeRead;
	case PngHeader::kNotPng:
		// Another format: only decoding can tell (and the decoder refuses what it cannot read).
		return count >= 8 ? IImageSizeReader::kSizeNeedsDecoding : IImageSizeReader::kSizeUnreadable;
	default:
		return IImageSizeReader::kSizeUnreadable;
	}
}

IPlatformBitmap* decodeBitmap(IBStream* stream)
{
	if(!stream)
		return nullptr;
	std::vector<uint8> data(kPngHeaderBytes);
	int32 width = 0, height = 0;
	if(readUpTo(stream, data.data(), kPngHeaderBytes) != kPngHeaderBytes ||
	   parsePngHeader(data.data(), kPngHeaderBytes, width, height) != PngHeader::kValid || !withinBounds(width, height))
		return nullptr;
	constexpr int32 kBlock = 65536;
	for(;;)
	{
		size_t used = data.size();
		if(int64(used) >= kMaxEncodedBytes)
			return nullptr;
		data.resize(used + kBlock);
		int32 got = readUpTo(stream, data.data() + used, kBlock);
		data.resize(used + size_t(got));
		if(got < kBlock)
			break;
	}
	data = essentialChunks(data);
	if(data.empty())
		return nullptr;
	MemoryReader reader{data.data(), data.size()};
	cairo_surface_t* decoded = cairo_image_surface_create_from_png_stream(&readFromMemory, &reader);
	IPlatformBitmap* result = nullptr;
	if(cairo_surface_status(decoded) == CAIRO_STATUS_SUCCESS && cairo_image_surface_get_width(decoded) == width &&
	   cairo_image_surface_get_height(decoded) == height)
	{
		// Cairo answers RGB24 for pictures without alpha; the library's bitmaps are all ARGB32.
		if(ImageBitmap* bitmap = ImageBitmap::create(width, height))
		{
			cairo_t* context = cairo_create(bitmap->surface());
			cairo_set_operator(context, CAIRO_OPERATOR_SOURCE);
			cairo_set_source_surface(context, decoded, 0, 0);
			cairo_paint(context);
			cairo_destroy(context);
			cairo_surface_flush(bitmap->surface());
			result = bitmap;
		}
	}
	cairo_surface_destroy(decoded);
	return result;
}

} // namespace Quillmark::Graphics::FlatCanvas
