/*
 * Turns a bitmap's pixels into PNG bytes in memory and, on request, stores them in a file. encode
 * checks the size, copies the rows out as straight-alpha RGBA, packs them with zlib and wraps them
 * in chunks. write opens the file after encode has succeeded, so an unreadable bitmap leaves the
 * path untouched.
 */
#include "platform/headless/PngWriter.h"

#include <zlib.h>

#include <cstdio>
#include <vector>

namespace Quillmark::UI::Platform::Headless {

namespace PngWriterDetail {

// Most significant byte first, as PNG stores integers: 200 becomes 00 00 00 C8.
void appendUInt32(std::string& out, uint32 value)
{
	for(int shift = 24; shift >= 0; shift -= 8)
		out.push_back(char((value >> shift) & 0xFF));
}

void appendChunk(std::string& out, const char* type, const std::string& data)
{
	appendUInt32(out, uint32(data.size()));
	std::string body(type, 4);
	body += data;
	out += body;
	// The checksum covers type and data but not the length, so those two are joined in body first.
	appendUInt32(out, uint32(crc32(0, reinterpret_cast<const Bytef*>(body.data()), uInt(body.size()))));
}

// PNG wants straight alpha; the bitmaps hold premultiplied colour.
uint8 unpremultiply(uint8 channel, uint8 alpha)
{
	if(alpha == 0)
		return 0;
	// Adding half of alpha rounds to the nearest value: 64 at alpha 128 gives (16320 + 64) / 128 =
	// 128.
	uint32 value = (uint32(channel) * 255 + alpha / 2) / alpha;
	return uint8(value > 255 ? 255 : value);
}

} // namespace PngWriterDetail

bool PngWriter::encode(Graphics::IPlatformBitmap* bitmap, std::string& png)
{
	using namespace PngWriterDetail;
	if(!bitmap)
		return false;
	double width = 0;
	double height = 0;
	bitmap->getPixelSize(width, height);
	// Phrased as a negated "in range" so that NaN is refused too.
	if(!(width >= 1 && height >= 1 && width <= 65535 && height <= 65535))
		return false;
	IPtr<Graphics::IPixelAccess> access = owned(bitmap->lock(1));
	if(!access)
		return false;
	const auto columns = uint32(width);
	const auto rows = uint32(height);
	std::vector<uint8> raw;
	raw.reserve(size_t(rows) * (size_t(columns) * 4 + 1));
	for(uint32 y = 0; y < rows; y++)
	{
		const uint8* row = access->getRow(int32(y));
		if(!row)
			return false;
		raw.push_back(0); // no filter
		for(uint32 x = 0; x < columns; x++)
		{
			const uint8* p = row + size_t(x) * 4;
			uint8 alpha = p[3];
			raw.push_back(unpremultiply(p[2], alpha));
			raw.push_back(unpremultiply(p[1], alpha));
			raw.push_back(unpremultiply(p[0], alpha));
			raw.push_back(alpha);
		}
	}
	uLongf packedSize = compressBound(uLong(raw.size()));
	std::string packed(packedSize, '\0');
	if(compress2(reinterpret_cast<Bytef*>(packed.data()), &packedSize, raw.data(), uLong(raw.size()), 6) != Z_OK)
		return false;
	packed.resize(packedSize);

	std::string header;
	appendUInt32(header, columns);
	appendUInt32(header, rows);
	header += std::string("\x08\x06\x00\x00\x00", 5); // 8 bits, RGBA, deflate, no filter method, no interlace
	png.assign("\x89PNG\r\n\x1a\n", 8);
	appendChunk(png, "IHDR", header);
	appendChunk(png, "IDAT", packed);
	appendChunk(png, "IEND", {});
	return true;
}

bool PngWriter::write(Graphics::IPlatformBitmap* bitmap, const std::string& path)
{
	std::string png;
	if(!encode(bitmap, png))
		return false;
	FILE* file = std::fopen(path.c_str(), "wb");
	if(!file)
		return false;
	bool written = std::fwrite(png.data(), 1, png.size(), file) == png.size();
	// fclose runs first, so the file is closed even after a short write, and a failed flush counts
	// as failure.
	return std::fclose(file) == 0 && written;
}

} // namespace Quillmark::UI::Platform::Headless
