#pragma once
// An image a document embeds as a data: URL, read from its header without decoding a pixel: its
// format, the size it is decoded to, and what decoding it takes. librsvg decodes embedded images
// through gdk-pixbuf at their own size, whatever size they are drawn at; the generator counts that
// before librsvg sees the document, and hands librsvg only images it has read, named by the
// format their bytes are in, so that the decoder is the one whose header was read.

#include <string>

namespace Quillmark::PictureMill {

struct EmbeddedImage
{
	enum class Format
	{
		none,
		png,
		jpeg,
		gif
	};

	Format format = Format::none;
	// The decoded bytes.
	std::string bytes;
	// The picture it decodes to, in pixels.
	double width = 0;
	double height = 0;
	// A JPEG's scans, a GIF's frames.
	double parts = 0;
	// Pixel passes of decoding it, and pixels (of four bytes) decoding keeps at once.
	double decodePasses = 0;
	double decodePixels = 0;
	// Pixel passes of each drawing of it: it is resampled from all of its pixels.
	double drawPasses = 0;
	// Why it cannot be drawn within the generator's reading ("an SVG document", "a broken data:
	// URL"); empty when it can be counted.
	std::string problem;

	// "data:<type>;base64,<bytes>", the URL librsvg gets.
	std::string dataUrl() const;
	// "a PNG of 640 x 480 pixels", "a JPEG of 20 x 20 pixels in 9 scans".
	std::string describe() const;
};

// The image of a URL: a data: URL of a PNG, JPEG or GIF picture is read; anything else (another
// format, an SVG document, a file) has a problem.
EmbeddedImage readEmbeddedImage(const std::string& url);

// The bytes in base64 with padding, as a data: URL holds them.
std::string base64(const std::string& bytes);

} // namespace Quillmark::PictureMill
