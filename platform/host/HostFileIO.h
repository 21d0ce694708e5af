#pragma once
// Descriptor-level file services the file streams need: cache control, disk-space reservation
// and the volume's block size.

#include <cstdint>

namespace Quillmark::Host {

// Asks the system to keep the file's pages out of its cache; false when it refuses.
bool dropFileCache(int fd);
// Reserves length bytes of disk space starting at the file's current end; returns the bytes
// reserved (0 when the system refuses). The file's visible size does not change.
int64_t reserveFileSpace(int fd, int64_t length);
// The preferred block size of the volume that holds the open file; 0 when unknown.
int32_t volumeBlockSize(int fd);

} // namespace Quillmark::Host
