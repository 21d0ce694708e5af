#pragma once
// The sequencer and spectral colour palettes: an index names one of the scheme's named colours
// ("sequencer.play", "spectral.blue-voilet", ...).

#include "base/Types.h"

namespace Quillmark::AppUI {

// Packed 0xAARRGGBB; opaque black for an index outside the palette or a name the current
// scheme lacks.
uint32 getSequencerColor(int32 index);
uint32 getSpectralColor(int32 index);

} // namespace Quillmark::AppUI
