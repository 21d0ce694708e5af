#pragma once
// Facts of a mounted volume.

#include "base/Types.h"

namespace Quillmark::FS {

enum class VolumeKind : int32
{
	Unknown = 0,
	Disk = 1,
	DiskImage = 2,
	Optical = 3,
	Network = 4
};

struct VolumeInfo
{
	VolumeKind kind = VolumeKind::Unknown;
	uint64 totalCapacity = 0;
	uint64 availableCapacity = 0;
	bool ejectable = false;
	bool removable = false;
	// The device is not internal.
	bool external = false;
	// The media is not writable.
	bool readOnly = false;
};

} // namespace Quillmark::FS
