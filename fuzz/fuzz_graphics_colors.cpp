// Feeds outside text to the colour readers: every text form ("#" hexadecimal, "$" HSV numbers,
// names), then the conversions and the text form of whatever was read. Nothing may crash,
// overflow or loop.
#include "base/String.h"
#include "graphics/gtk/Color.h"
#include "graphics/gtk/LumaRange.h"

#include <cstdint>
#include <string>

using namespace Quillmark;
using namespace Quillmark::GTK;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	std::string text(reinterpret_cast<const char*>(data), size);
	Color color = Color::parse(text.c_str());
	String written;
	color.toString(written);
	// What is written reads back as the same 8-bit colour.
	Color again;
	if(!Color::fromString(written.text8(), again) || again.toARGB() != color.toARGB())
		__builtin_trap();

	int32 h, s, v;
	color.getHSV(h, s, v);
	Color(color).setHSV(h, s, v);
	color.getHSL(h, s, v);
	Color(color).setHSL(h, s, v);
	int32 shift = size > 0 ? int32(data[0]) * 4 - 512 : 0;
	Color(color).adjustHSL(shift, shift, -shift);
	Color(color).scaleLightness(float(shift) / 64);
	Color(color).blend(Color(0x80FFFFFFu));
	uint8 lowest = size > 1 ? data[1] % 101 : 0, highest = size > 2 ? data[2] % 101 : 100;
	LumaRange(lowest, highest).apply(color.toARGB() & 0xFFFFFF);
	return 0;
}
