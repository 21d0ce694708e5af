#pragma once
// The serializer interface of the newer core and the binary coder its binary forms go through.

#include "base/Types.h"
#include "core/String.h"
#include "core/StringView.h"

namespace Quillmark {
class IBStream;
}

namespace Quillmark::Core {

// Where binary forms are read from and written to. A non-zero byte-order flag swaps the bytes
// of every multi-byte number on the way in and out.
struct BinaryCoder
{
	IBStream* stream = nullptr;
	int32 reserved = 0;
	int32 swapBytes = 0;
};

template <class In, class Out>
class IAnySerializer
{
public:
	virtual ~IAnySerializer() = default;
};

template <class In, class Out>
class IIO : public IAnySerializer<In, Out>
{
public:
	virtual bool read(void* value, const In& input) = 0;
	virtual bool write(const void* value, Out& output) = 0;
};

using DataIO = IIO<BinaryCoder, BinaryCoder>;
using TextIO = IIO<StringView, String>;

// A serializer of the value type T; `Kind` selects the form.
template <class T, class Kind>
class RSerializer;

namespace Serializer {
struct Text;
struct Data;
} // namespace Serializer

} // namespace Quillmark::Core
