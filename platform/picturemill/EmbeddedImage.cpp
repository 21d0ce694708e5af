/*
 * Turns an image URL into the facts the cost counting needs, without decoding a pixel.
 * readEmbeddedImage unpacks the data: URL into bytes, picks a reader by the signature those bytes
 * begin with, and the reader walks the headers for the size, the scans or frames, and the
 * estimated cost. The helpers share one EmbeddedImage: its bytes must be filled before a reader
 * runs, and a reader that gives up sets problem, which keeps the drawing cost at zero. dataUrl and
 * base64 go the other way and write the bytes as a URL again.
 */
#include "platform/picturemill/EmbeddedImage.h"

#include "base/HexDigit.h"

#include <algorithm>
#include <cctype>
#include <cstdint>

namespace Quillmark::PictureMill {

namespace {

// What decoding takes a pixel, as measured with gdk-pixbuf's loaders, in passes of the picture's
// drawing (some two nanoseconds each) and in pixels of four bytes kept at once: the decoder's
// picture, the surface librsvg copies it to, and the decoder's own buffers.
constexpr double kPngPasses = 8;
constexpr double kPngPixels = 3;
constexpr double kJpegPasses = 16;
// A progressive JPEG is decoded to the screen once per scan, and keeps its coefficients.
constexpr double kJpegPassesPerScan = 4;
constexpr double kJpegPixels = 4;
// Taken instead of the figure above as soon as more than one scan is counted.
constexpr double kProgressiveJpegPixels = 5;
// gdk-pixbuf composes every frame of a GIF from the frames before it.
constexpr double kGifPassesPerFrame = 128;
constexpr double kGifPixels = 4;
// Drawing resamples the whole picture, whatever size it is drawn at.
constexpr double kDrawPasses = 8;

bool isBlank(char c)
{
	return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}

std::string lowered(std::string text)
{
	for(char& c : text)
		c = char(std::tolower(static_cast<unsigned char>(c)));
	return text;
}

// The six-bit value of a base64 digit, or -1 for any other character, '=' included, so that
// padding left in the wrong place makes the decoding fail.
int base64Digit(char c)
{
	if(c >= 'A' && c <= 'Z')
		return c - 'A';
	if(c >= 'a' && c <= 'z')
		return c - 'a' + 26;
	if(c >= '0' && c <= '9')
		return c - '0' + 52;
	return c == '+' ? 62 : c == '/' ? 63 : -1;
}

// A data: URL's type and bytes, as a browser reads it: tabs and line breaks anywhere are dropped,
// the body is percent-decoded, and base64 forgives blanks and missing padding.
bool decodeDataUrl(const std::string& url, std::string& type, std::string& bytes)
{
	std::string text;
	text.reserve(url.size());
	for(char c : url)
		if(c != '\t' && c != '\n' && c != '\r')
			text += c;
	// Control characters and blanks around the URL are stepped over by moving two indexes; all
	// later reads must stay between begin and end.
	size_t begin = 0, end = text.size();
	while(begin < end && (isBlank(text[begin]) || static_cast<unsigned char>(text[begin]) < 0x20))
		begin++;
	while(end > begin && (isBlank(text[end - 1]) || static_cast<unsigned char>(text[end - 1]) < 0x20))
		end--;
	if(end - begin < 5 || lowered(text.substr(begin, 5)) != "data:")
		return false;
	const size_t comma = text.find(',', begin + 5);
	if(comma == std::string::npos || comma >= end)
		return false;
	std::string header = text.substr(begin + 5, comma - begin - 5);
	while(!header.empty() && isBlank(header.back()))
		header.pop_back();
	bool isBase64 = false;
	// Only the last parameter can be the base64 mark, so "image/png;charset=x;base64" counts and
	// "image/png;base64;charset=x" does not. The mark is cut off before the type is taken from
	// what precedes the first semicolon.
	if(const size_t semicolon = header.rfind(';'); semicolon != std::string::npos)
	{
		std::string last = header.substr(semicolon + 1);
		last.erase(0, last.find_first_not_of(' '));
		if(lowered(last) == "base64")
		{
			isBase64 = true;
			header.erase(semicolon);
		}
	}
	type = lowered(header.substr(0, header.find(';')));
	type.erase(0, type.find_first_not_of(" \t"));
	while(!type.empty() && isBlank(type.back()))
		type.pop_back();

	std::string body;
	body.reserve(end - comma);
	for(size_t at = comma + 1; at < end; at++)
	{
		// Both digits must lie before end and be hexadecimal: "%41" gives 4 << 4 | 1, the byte
		// 0x41. Otherwise the percent sign is kept as it stands and the next characters are read
		// on their own.
		const int high = at + 2 < end && text[at] == '%' ? hexDigitValue(text[at + 1]) : -1;
		const int low = high >= 0 ? hexDigitValue(text[at + 2]) : -1;
		if(low >= 0)
		{
			body += char(high << 4 | low);
			at += 2;
		}
		else
			body += text[at];
	}
	if(!isBase64)
	{
		bytes = std::move(body);
		return true;
	}
	std::string digits;
	digits.reserve(body.size());
	for(char c : body)
		if(!isBlank(c))
			digits += c;
	// At most two '=' are taken off, and only from a length that is a multiple of four: "QQ=="
	// becomes "QQ". Any other '=' stays and is refused as a digit below.
	if(digits.size() % 4 == 0)
		for(int padding = 0; padding < 2 && !digits.empty() && digits.back() == '='; padding++)
			digits.pop_back();
	// One digit left over holds six bits, too few for a byte.
	if(digits.size() % 4 == 1)
		return false;
	bytes.clear();
	bytes.reserve(digits.size() / 4 * 3 + 2);
	uint32_t buffer = 0;
	int bits = 0;
	for(char c : digits)
	{
		const int value = base64Digit(c);
		if(value < 0)
			return false;
		// Bits already written are shifted out at the top, which does no harm, since just the
		// lowest ones counted by bits are still needed. "QQ" gives 12 bits: the byte 0x41 and four
		// spare bits that are dropped.
		buffer = buffer << 6 | uint32_t(value);
		bits += 6;
		if(bits >= 8)
		{
			bits -= 8;
			bytes += char((buffer >> bits) & 0xFF);
		}
	}
	return true;
}

// Reads count bytes, at most four, the highest first. The caller must have checked that they
// exist. The cast to uint8_t keeps bytes from 0x80 up from being sign-extended into the value.
uint32_t bigEndian(const std::string& bytes, size_t at, int count)
{
	uint32_t value = 0;
	for(int i = 0; i < count; i++)
		value = value << 8 | uint8_t(bytes[at + size_t(i)]);
	return value;
}

uint32_t littleEndian16(const std::string& bytes, size_t at)
{
	return uint8_t(bytes[at]) | uint32_t(uint8_t(bytes[at + 1])) << 8;
}

// The 33 bytes asked for are the signature (8), the chunk's length and name (4 each), its 13 bytes
// of data and its checksum (4). A picture of 100 x 50 has 5000 pixels and so counts 40000 passes
// and 15000 pixels kept.
void readPng(EmbeddedImage& image)
{
	const std::string& b = image.bytes;
	// The first chunk is the header, whose size is all the decoder allocates by.
	if(b.size() < 33 || bigEndian(b, 8, 4) != 13 || b.compare(12, 4, "IHDR") != 0)
	{
		image.problem = "a PNG without its header";
		return;
	}
	image.width = bigEndian(b, 16, 4);
	image.height = bigEndian(b, 20, 4);
	const double pixels = image.width * image.height;
	image.decodePasses = kPngPasses * pixels;
	image.decodePixels = kPngPixels * pixels;
}

// The markers from 0xC0 to 0xCF give a frame's size except three: 0xC4 (Huffman tables), 0xC8
// (reserved) and 0xCC (arithmetic coding conditions).
bool isStartOfFrame(uint8_t marker)
{
	return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

// The markers as the decoder finds them: bytes before a marker are passed over, as are the
// entropy-coded bytes of a scan.
void readJpeg(EmbeddedImage& image)
{
	const std::string& b = image.bytes;
	const size_t n = b.size();
	size_t at = 2;
	double scans = 0;
	while(at < n)
	{
		while(at < n && uint8_t(b[at]) != 0xFF)
			at++;
		while(at < n && uint8_t(b[at]) == 0xFF)
			at++;
		if(at >= n)
			break;
		const uint8_t marker = uint8_t(b[at++]);
		if(marker == 0xD9)
			break;
		// These markers stand alone, with no length after them; reading one would skip over real
		// segments.
		if(marker == 0x00 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8))
			continue;
		if(at + 2 > n)
			break;
		// The length counts its own two bytes, so less than 2 is malformed and ends the walk with
		// what was found so far.
		const size_t length = bigEndian(b, at, 2);
		if(length < 2)
			break;
		if(isStartOfFrame(marker) && length >= 7 && at + 7 <= n)
		{
			// After the length come a byte of precision, the height and the width. Of several
			// frame headers the larger sides count, so the estimate does not fall below any of
			// them.
			image.height = std::max(image.height, double(bigEndian(b, at + 3, 2)));
			image.width = std::max(image.width, double(bigEndian(b, at + 5, 2)));
		}
		at += length;
		if(marker == 0xDA)
		{
			scans++;
			// Within a scan, 0xFF followed by 0 is a data byte and 0xD0 to 0xD7 are restart
			// markers; neither ends it. The loop stops on the 0xFF of the next real marker, where
			// the outer loop takes over.
			while(at + 1 < n && !(uint8_t(b[at]) == 0xFF && uint8_t(b[at + 1]) != 0 &&
			                      !(uint8_t(b[at + 1]) >= 0xD0 && uint8_t(b[at + 1]) <= 0xD7)))
				at++;
		}
	}
	if(!(image.width > 0 && image.height > 0))
	{
		image.problem = "a JPEG without a size";
		return;
	}
	const double pixels = image.width * image.height;
	image.parts = scans;
	// With 5000 pixels, one scan counts (16 + 4) * 5000 = 100000 passes and three scans (16 + 12)
	// * 5000 = 140000. A file with a size but no scan is counted as having one.
	image.decodePasses = (kJpegPasses + kJpegPassesPerScan * std::max(scans, 1.0)) * pixels;
	image.decodePixels = (scans > 1 ? kProgressiveJpegPixels : kJpegPixels) * pixels;
}

void readGif(EmbeddedImage& image)
{
	const std::string& b = image.bytes;
	const size_t n = b.size();
	if(n < 13)
	{
		image.problem = "a GIF without its screen";
		return;
	}
	image.width = littleEndian16(b, 6);
	image.height = littleEndian16(b, 8);
	size_t at = 13;
	// The low three bits give the colour table's size: 7 means 3 << 8 = 768 bytes, three for each
	// of 256 colours.
	if(uint8_t(b[10]) & 0x80)
		at += size_t(3) << ((uint8_t(b[10]) & 7) + 1);
	// Steps over a chain of blocks, each led by its length, up to the empty block that ends it or
	// the end of the data.
	auto skipBlocks = [&] {
		while(at < n)
		{
			const size_t length = uint8_t(b[at++]);
			if(length == 0)
				return;
			at += length;
		}
	};
	double frames = 0, framePixels = 0;
	while(at < n)
	{
		const uint8_t kind = uint8_t(b[at++]);
		if(kind == 0x21 && at < n)
		{
			at++;
			skipBlocks();
		}
		else if(kind == 0x2C && at + 9 <= n)
		{
			const double x = littleEndian16(b, at), y = littleEndian16(b, at + 2);
			const double width = littleEndian16(b, at + 4), height = littleEndian16(b, at + 6);
			const uint8_t flags = uint8_t(b[at + 8]);
			at += 9;
			if(flags & 0x80)
				at += size_t(3) << ((flags & 7) + 1);
			// The byte between the colour table and the picture's blocks is the code size.
			at++;
			skipBlocks();
			frames++;
			framePixels += width * height;
			// A frame beyond the screen is decoded whole, and the screen grows to hold it.
			image.width = std::max(image.width, x + width);
			image.height = std::max(image.height, y + height);
		}
		else
			break;
	}
	if(frames == 0 || !(image.width > 0 && image.height > 0))
	{
		image.problem = "a GIF without a frame";
		return;
	}
	const double canvas = image.width * image.height;
	image.parts = frames;
	// Passes grow with the frames times their summed area: two frames of 10 x 10 on a screen of
	// that size count 128 * 2 * 200 + 8 * 100 = 52000. Kept at once are the screen and all frames,
	// 4 * (100 + 200) = 1200 pixels.
	image.decodePasses = kGifPassesPerFrame * frames * framePixels + kPngPasses * canvas;
	image.decodePixels = kGifPixels * (canvas + framePixels);
}

} // namespace

std::string base64(const std::string& bytes)
{
	static const char digits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
	std::string out;
	out.reserve((bytes.size() + 2) / 3 * 4);
	size_t i = 0;
	for(; i + 2 < bytes.size(); i += 3)
	{
		const uint32_t v = uint32_t(uint8_t(bytes[i])) << 16 | uint32_t(uint8_t(bytes[i + 1])) << 8 | uint8_t(bytes[i + 2]);
		for(int shift = 18; shift >= 0; shift -= 6)
			out += digits[(v >> shift) & 63];
	}
	// One or two bytes are left: the missing ones count as zero bits and '=' fills the group up to
	// four characters. The single byte 0x41 gives "QQ==".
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

// The type is written from format, not from what the original URL claimed, so it agrees with the
// header that was read.
std::string EmbeddedImage::dataUrl() const
{
	const char* type = format == Format::png ? "image/png" : format == Format::jpeg ? "image/jpeg" : "image/gif";
	return std::string("data:") + type + ";base64," + base64(bytes);
}

std::string EmbeddedImage::describe() const
{
	auto number = [](double value) { return std::to_string(int64_t(value)); };
	const bool jpeg = format == Format::jpeg;
	std::string text = std::string(format == Format::png ? "a PNG" : jpeg ? "a JPEG" : "a GIF") + " of " + number(width) +
	                   " x " + number(height) + " pixels";
	if(parts > 1)
		text += " in " + number(parts) + (jpeg ? " scans" : " frames");
	return text;
}

EmbeddedImage readEmbeddedImage(const std::string& url)
{
	EmbeddedImage image;
	std::string type;
	if(!decodeDataUrl(url, type, image.bytes))
	{
		image.problem = lowered(url.substr(0, 5)) == "data:" ? "a broken data: URL" : "a file outside the document";
		return image;
	}
	const std::string& b = image.bytes;
	// SVG has no signature to test, so it is told by the declared type, before the bytes are
	// looked at. For the others the declared type has no say: PNG bytes labelled as JPEG are read
	// as PNG.
	if(type == "image/svg+xml")
		image.problem = "an SVG document";
	else if(b.size() >= 8 && b.compare(0, 8, "\x89PNG\r\n\x1a\n", 8) == 0)
	{
		image.format = EmbeddedImage::Format::png;
		readPng(image);
	}
	else if(b.size() >= 3 && b.compare(0, 3, "\xFF\xD8\xFF", 3) == 0)
	{
		image.format = EmbeddedImage::Format::jpeg;
		readJpeg(image);
	}
	else if(b.size() >= 6 && (b.compare(0, 6, "GIF87a") == 0 || b.compare(0, 6, "GIF89a") == 0))
	{
		image.format = EmbeddedImage::Format::gif;
		readGif(image);
	}
	else
		image.problem = "a picture of a format other than PNG, JPEG and GIF" + (type.empty() ? std::string() : " (" + type + ")");
	if(image.problem.empty())
		image.drawPasses = kDrawPasses * image.width * image.height;
	return image;
}

} // namespace Quillmark::PictureMill
