#pragma once
// A document held in memory, handed to the picture mill as the one file it reads: tests,
// benchmarks and fuzz targets draw text they made without a file on disk.

#include "files/FMemoryStream.h"
#include "platform/picturemill/PictureMill.h"

#include <string>
#include <utility>

namespace Quillmark::PictureMill {

class BytesFile : public IFileAccessor
{
public:
	explicit BytesFile(std::string bytes) : bytes(std::move(bytes)) {}
	BytesFile(const uint8_t* data, size_t size) : bytes(reinterpret_cast<const char*>(data), size) {}
	tresult queryInterface(const FUID&, void** obj) override
	{
		*obj = nullptr;
		return ResultNoInterface;
	}
	uint32 addRef() override { return 1; }
	uint32 release() override { return 1; }
	tresult openFile(const char8*, IBStream** stream) override
	{
		auto* memory = new FMemoryStream;
		int32 written = 0;
		memory->write(bytes.data(), static_cast<int32>(bytes.size()), &written);
		memory->rewind();
		*stream = memory;
		return ResultOk;
	}
	tresult closeFile(IBStream* stream) override
	{
		stream->release();
		return ResultOk;
	}

private:
	std::string bytes;
};

} // namespace Quillmark::PictureMill
