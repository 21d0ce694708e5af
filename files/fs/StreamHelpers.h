#pragma once
// Convenience functions on a shared stream reference, for the text and XML writers and readers.

#include "core/String.h"
#include "core/StringView.h"
#include "files/fs/IStream.h"

#include <memory>

namespace Quillmark::FS {

using StreamRef = std::shared_ptr<IStream>;

inline int64 tell(const StreamRef& stream) { return stream->tell(); }
inline bool seek(const StreamRef& stream, int64 offset, SeekOrigin origin) { return stream->seek(offset, origin); }
inline bool seekTo(const StreamRef& stream, int64 position) { return stream->seekTo(position); }
inline bool isEof(const StreamRef& stream) { return stream->isEof(); }
inline bool isGood(const StreamRef& stream) { return stream->isGood(); }
inline size_t read(const StreamRef& stream, void* buffer, size_t size) { return stream->read(buffer, size); }
inline bool put(const StreamRef& stream, int32 byte) { return stream->put(byte); }
inline size_t write(const StreamRef& stream, const void* data, size_t size) { return stream->write(data, size); }
// The text's bytes, without a terminator.
inline size_t writeText(const StreamRef& stream, Core::StringView text) { return stream->write(text.data(), text.size()); }
inline int32 flush(const StreamRef& stream) { return stream->flush(); }

// The next byte without taking it (`get`, then `unget` of it); `get`'s value.
int32 peek(const StreamRef& stream);
// Up to `count` bytes as a new text, cut to what was read.
Core::String readText(const StreamRef& stream, size_t count);
// Resizes the text to `count` and fills it by one read; the text keeps the full count even when
// fewer bytes were read.
size_t readText(const StreamRef& stream, Core::String& text, size_t count);

} // namespace Quillmark::FS
