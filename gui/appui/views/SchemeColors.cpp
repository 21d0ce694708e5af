/*
 * Turns a palette index into a packed colour by way of a name. The two public functions differ
 * only in the table they pass to namedColor, which asks the current scheme at each call, so a
 * change of scheme shows at the next query.
 */
#include "gui/appui/views/SchemeColors.h"

#include "gui/view/UScheme.h"

#include <iterator>

namespace Quillmark::AppUI {

namespace schemecolors_detail {

// The position is the index that callers pass, 1 being "sequencer.play", so reordering or
// inserting entries would change the colours they get.
constexpr const char8* kSequencerNames[] = {
    "sequencer.stop",          "sequencer.play",       "sequencer.record",   "sequencer.monitor",
    "sequencer.cycle",         "sequencer.mute",       "sequencer.solo",     "sequencer.listen",
    "sequencer.read",          "sequencer.write",      "sequencer.bypass",   "sequencer.suspend",
    "sequencer.informer",      "sequencer.warning",    "sequencer.meter",    "sequencer.clip",
    "sequencer.active",        "sequencer.pan",        "sequencer.modulation", "sequencer.eventselection",
    "sequencer.eventmuted",    "sequencer.stepinput",
};

// Spelled as the skins' colour names are.
constexpr const char8* kSpectralNames[] = {
    "spectral.red",         "spectral.red-orange", "spectral.orange", "spectral.yellow-orange",
    "spectral.yellow",      "spectral.yellow-green", "spectral.green", "spectral.blue-green",
    "spectral.blue",        "spectral.blue-voilet", "spectral.voilet", "spectral.red-voilet",
};

constexpr uint32 kOpaqueBlack = 0xFF000000u;

// N is deduced from the table, so the accepted range follows its length: the twelve spectral names
// take 0 to 11.
template <size_t N>
uint32 namedColor(const char8* const (&names)[N], int32 index)
{
	if(index < 0 || size_t(index) >= N)
		return kOpaqueBlack;
	GTK::Color color;
	if(!UScheme::getCurrent(UScheme::getDefault())->findNamedColor(names[index], color))
		return kOpaqueBlack;
	return color.toARGB();
}

} // namespace schemecolors_detail

uint32 getSequencerColor(int32 index)
{
	return schemecolors_detail::namedColor(schemecolors_detail::kSequencerNames, index);
}

uint32 getSpectralColor(int32 index)
{
	return schemecolors_detail::namedColor(schemecolors_detail::kSpectralNames, index);
}

} // namespace Quillmark::AppUI
