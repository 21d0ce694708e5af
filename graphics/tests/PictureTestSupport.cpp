/*
 * Builds PNG files by hand and gives tests a temporary folder to put them in. makePng turns a
 * pixel function into rows of bytes, wraps them in an uncompressed zlib stream and writes header,
 * data and end chunks around it. The byte order is big-endian for PNG lengths and checksums, but
 * little-endian for the block lengths inside the zlib stream.
 */
#include "graphics/tests/PictureTestSupport.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <unistd.h>

namespace Quillmark::PictureTesting {

namespace PictureDetail {

// The value is inverted on entry and exit, so a previous result can be passed as crc to continue
// over more data.
uint32 crc32Of(const uint8* data, size_t size, uint32 crc = 0)
{
	static uint32 table[256];
	static bool made = false;
	if(!made)
	{
		for(uint32 n = 0; n < 256; n++)
		{
			uint32 c = n;
			for(int k = 0; k < 8; k++)
				c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
			table[n] = c;
		}
		made = true;
	}
	crc = ~crc;
	for(size_t i = 0; i < size; i++)
		crc = table[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
	return ~crc;
}

void put32(std::vector<uint8>& out, uint32 value)
{
	for(int shift = 24; shift >= 0; shift -= 8)
		out.push_back(uint8(value >> shift));
}

void chunk(std::vector<uint8>& out, const char* type, const std::vector<uint8>& data)
{
	put32(out, uint32(data.size()));
	// The checksum covers the type and the data but not the length, so it starts after the length
	// field.
	size_t start = out.size();
	out.insert(out.end(), type, type + 4);
	out.insert(out.end(), data.begin(), data.end());
	put32(out, crc32Of(out.data() + start, out.size() - start));
}

std::vector<uint8> header(uint32 width, uint32 height)
{
	std::vector<uint8> ihdr;
	put32(ihdr, width);
	put32(ihdr, height);
	ihdr.insert(ihdr.end(), {8, 6, 0, 0, 0}); // 8 bits, RGBA, deflate, no filter, no interlace
	std::vector<uint8> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
	chunk(out, "IHDR", ihdr);
	return out;
}

} // namespace PictureDetail

std::vector<uint8> makePng(int32 width, int32 height, const PixelFunction& pixel)
{
	std::vector<uint8> raw;
	for(int32 y = 0; y < height; y++)
	{
		// Filter type 0 precedes each row, so the pixels follow unchanged.
		raw.push_back(0);
		for(int32 x = 0; x < width; x++)
		{
			uint32 argb = pixel(x, y);
			raw.insert(raw.end(), {uint8(argb >> 16), uint8(argb >> 8), uint8(argb), uint8(argb >> 24)});
		}
	}
	// A zlib stream of stored blocks.
	std::vector<uint8> z = {0x78, 0x01};
	size_t offset = 0;
	// A stored block holds at most 65535 bytes: a 200 by 100 picture has 100 * (1 + 4 * 200) =
	// 80100 raw bytes and needs blocks of 65535 and 14565. The loop runs once even for no bytes,
	// as the stream needs a final block.
	do
	{
		size_t count = std::min<size_t>(65535, raw.size() - offset);
		bool last = offset + count == raw.size();
		z.push_back(last ? 1 : 0);
		z.insert(z.end(), {uint8(count), uint8(count >> 8), uint8(~count), uint8(~count >> 8)});
		z.insert(z.end(), raw.begin() + ptrdiff_t(offset), raw.begin() + ptrdiff_t(offset + count));
		offset += count;
	} while(offset < raw.size());
	// Adler-32 of the raw bytes ends the zlib stream.
	uint32 a = 1, b = 0;
	for(uint8 byte : raw)
	{
		a = (a + byte) % 65521;
		b = (b + a) % 65521;
	}
	PictureDetail::put32(z, b << 16 | a);
	std::vector<uint8> out = PictureDetail::header(uint32(width), uint32(height));
	PictureDetail::chunk(out, "IDAT", z);
	PictureDetail::chunk(out, "IEND", {});
	return out;
}

std::vector<uint8> makePng(int32 width, int32 height, uint32 argb)
{
	return makePng(width, height, [argb](int32, int32) { return argb; });
}

std::vector<uint8> makePngHeaderOnly(uint32 width, uint32 height)
{
	return PictureDetail::header(width, height);
}

void writeFile(const std::string& path, const std::vector<uint8>& bytes)
{
	std::filesystem::create_directories(std::filesystem::path(path).parent_path());
	FILE* file = std::fopen(path.c_str(), "wb");
	if(!file)
		return;
	std::fwrite(bytes.data(), 1, bytes.size(), file);
	std::fclose(file);
}

TemporaryFolder::TemporaryFolder()
{
	char pattern[] = "/tmp/sw-pictures-XXXXXX";
	// mkdtemp replaces the X characters in place; if it fails, folder stays empty and the
	// destructor removes nothing.
	if(const char* made = mkdtemp(pattern))
		folder = made;
}

TemporaryFolder::~TemporaryFolder()
{
	if(!folder.empty())
	{
		std::error_code ignored;
		std::filesystem::remove_all(folder, ignored);
	}
}

} // namespace Quillmark::PictureTesting
