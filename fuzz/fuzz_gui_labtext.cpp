// Feeds outside text to the LAB colour readers. A text that reads as a colour is written again
// and must read back to the same colour within the two decimals of the text form; whatever was
// read converts to a packed colour without any undefined conversion.
#include "gui/appui/colors/ColorConversions.h"

#include <cmath>
#include <cstdint>
#include <string>

using namespace Quillmark::AppUI::Colors;

namespace {

bool close(float a, float b)
{
	// Two decimals round by at most 0.005; reading the text back as a float adds a little.
	return std::fabs(a - b) <= 0.005f + 1e-4f;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	std::string text(reinterpret_cast<const char*>(data), size);
	LAB::Color parsed{1, 2, 3, 4};
	const bool ok = parseLabString(text, parsed);
	// Whatever a failed parse left behind still converts safely.
	labToRgb(parsed);
	isLabInGamut(parsed);
	LAB::Color fallback = labFromString(text);
	labToRgb(fallback);
	if(!ok)
		return 0;
	if(!std::isfinite(parsed.hue) || parsed.hue < 40 || parsed.hue > 400 || parsed.chroma < 0 || parsed.chroma > 131 ||
	   parsed.lightness < 0 || parsed.lightness > 100 || parsed.alpha < 0 || parsed.alpha > 1)
		__builtin_trap();
	const std::string written = toLabString(parsed);
	LAB::Color again;
	if(!parseLabString(written, again) || !close(again.hue, parsed.hue) || !close(again.chroma, parsed.chroma) ||
	   !close(again.lightness, parsed.lightness) || !close(again.alpha, parsed.alpha))
		__builtin_trap();
	rgbToLab(labToRgb(parsed));
	return 0;
}
