#pragma once
// The installed content of the library model as the content list: vendors, their libraries and
// each library's archives with the identifying texts of their archive information.

#include "base/Types.h"

namespace Quillmark {

class FStream;
class WQDState;

namespace WQD {

// Bits of the report's flags; others have no effect.
enum InstalledContentFlags : int64
{
	kListFileNames = 1,
	// The archives' keys, for the list file the caller names only: never for logs or support text.
	kListEncryptionKeys = 4,
	// A vendor "missing kpxsounds" lists what is needed, not installed and not replaced.
	kListMissing = 8
};

// Writes the document; an empty model writes one with no vendors. The text goes to the stream during the
// walk, under the model's lock: a memory stream keeps that short. The libraries' archives are
// written on helper threads as well, which take each library's lock: the caller holds none.
void logInstalledRodarid(FStream* stream, const WQDState& state, int64 flags);

} // namespace WQD
} // namespace Quillmark
