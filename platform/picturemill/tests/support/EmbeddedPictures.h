#pragma once
// Pictures to embed in documents as data: URLs, of any size in few bytes: a PNG of one colour
// (one bit a pixel, so that even 30,000 × 30,000 pixels compress to some hundred kilobytes), and
// the headers alone of a JPEG and a GIF, which name a size and hold no pixels. The tests and the
// benchmark of the drawing's bound share them.

#include <cstdint>
#include <string>
#include <zlib.h>

namespace Quillmark::PictureMill::EmbeddedPictures {

inline void appendBigEndian(std::string& out, uint32_t value)
{
	for(int shift = 24; shift >= 0; shift -= 8)
		out += char((value >> shift) & 0xFF);
}

inline void appendChunk(std::string& out, const char* type, const std::string& data)
{
	appendBigEndian(out, uint32_t(data.size()));
	std::string typed = std::string(type, 4) + data;
	out += typed;
	appendBigEndian(out, uint32_t(crc32(0, reinterpret_cast<const Bytef*>(typed.data()), uInt(typed.size()))));
}

// A PNG of width × height pixels of one colour (0xRRGGBB).
inline std::string onePng(uint32_t width, uint32_t height, uint32_t colour = 0x20C040)
{
	std::string png("\x89PNG\r\n\x1a\n", 8);
	std::string header;
	appendBigEndian(header, width);
	appendBigEndian(header, height);
	header += std::string("\x01\x03\x00\x00\x00", 5); // one bit a pixel, a palette
	appendChunk(png, "IHDR", header);
	appendChunk(png, "PLTE", std::string{char(colour >> 16), char(colour >> 8), char(colour)});
	// Every row: filter 0 and zero bits (the palette's one colour), compressed row by row.
	const std::string row(1 + (width + 7) / 8, '\0');
	std::string compressed;
	z_stream stream{};
	deflateInit(&stream, Z_BEST_COMPRESSION);
	unsigned char out[65536];
	for(uint32_t y = 0; y <= height; y++)
	{
		const bool last = y == height;
		stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(row.data()));
		stream.avail_in = last ? 0 : uInt(row.size());
		do
		{
			stream.next_out = out;
			stream.avail_out = sizeof(out);
			deflate(&stream, last ? Z_FINISH : Z_NO_FLUSH);
			compressed.append(reinterpret_cast<char*>(out), sizeof(out) - stream.avail_out);
		} while(stream.avail_out == 0);
	}
	deflateEnd(&stream);
	appendChunk(png, "IDAT", compressed);
	appendChunk(png, "IEND", {});
	return png;
}

// The start of a baseline JPEG naming its size, with that many scans of no data.
inline std::string jpegHeader(uint16_t width, uint16_t height, int scans = 1)
{
	std::string jpeg("\xFF\xD8", 2);
	jpeg += std::string("\xFF\xC0\x00\x11\x08", 5);
	jpeg += char(height >> 8);
	jpeg += char(height & 0xFF);
	jpeg += char(width >> 8);
	jpeg += char(width & 0xFF);
	jpeg += std::string("\x03\x01\x11\x00\x02\x11\x00\x03\x11\x00", 10);
	for(int scan = 0; scan < scans; scan++)
		jpeg += std::string("\xFF\xDA\x00\x0C\x03\x01\x00\x02\x11\x03\x11\x00\x3F\x00", 14);
	return jpeg + std::string("\xFF\xD9", 2);
}

// A GIF's logical screen and one frame of width × height pixels at (x, y), with no pixel data.
inline std::string gifHeader(uint16_t screenWidth, uint16_t screenHeight, uint16_t width, uint16_t height, uint16_t x = 0,
                             uint16_t y = 0)
{
	auto little = [](uint16_t value) { return std::string{char(value & 0xFF), char(value >> 8)}; };
	std::string gif = "GIF89a" + little(screenWidth) + little(screenHeight) + std::string("\x80\x00\x00", 3);
	gif += std::string("\x00\x00\x00\xFF\xFF\xFF", 6);
	gif += "\x2C" + little(x) + little(y) + little(width) + little(height) + std::string("\x00\x02\x00", 3);
	return gif + "\x3B";
}

// A GIF of one pixel of that colour (0xRRGGBB).
inline std::string tinyGif(uint32_t colour)
{
	std::string gif("GIF89a\x01\x00\x01\x00\x80\x00\x00", 13);
	gif += std::string{char(colour >> 16), char(colour >> 8), char(colour), 0, 0, 0};
	gif += std::string("\x2C\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02\x44\x01\x00\x3B", 16);
	return gif;
}

inline std::string base64(const std::string& bytes)
{
	static const char digits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
	std::string out;
	size_t i = 0;
	for(; i + 2 < bytes.size(); i += 3)
	{
		const uint32_t v = uint32_t(uint8_t(bytes[i])) << 16 | uint32_t(uint8_t(bytes[i + 1])) << 8 | uint8_t(bytes[i + 2]);
		for(int shift = 18; shift >= 0; shift -= 6)
			out += digits[(v >> shift) & 63];
	}
	if(i < bytes.size())
	{
		const uint32_t v = uint32_t(uint8_t(bytes[i])) << 16 | (i + 1 < bytes.size() ? uint32_t(uint8_t(bytes[i + 1])) << 8 : 0);
		out += digits[v >> 18];
		out += digits[(v >> 12) & 63];
		out += i + 1 < bytes.size() ? digits[(v >> 6) & 63] : '=';
		out += '=';
	}
	return out;
}

inline std::string dataUrl(const char* type, const std::string& bytes)
{
	return std::string("data:") + type + ";base64," + base64(bytes);
}

// A side × side picture that shows one image over all of it.
inline std::string pictureOfImage(int side, const std::string& href)
{
	const std::string s = std::to_string(side);
	return R"(<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" width=")" + s +
	       "\" height=\"" + s + "\"><image width=\"" + s + "\" height=\"" + s + "\" xlink:href=\"" + href + "\"/></svg>";
}

} // namespace Quillmark::PictureMill::EmbeddedPictures
