// The helper's frame reader and message decoder on arbitrary socket bytes: every frame that
// comes out must decode or be refused cleanly, and whatever decodes must encode back to the
// same payload.
#include "helper/protocol/HelperFrameReader.h"
#include "helper/protocol/HelperMessage.h"

#include <cstdint>
#include <cstdlib>
#include <string>

using namespace Quillmark;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	if(size == 0)
		return 0;
	// The first byte chooses how the bytes arrive: in chunks of 1 to 256 bytes.
	size_t chunk = static_cast<size_t>(data[0]) + 1;
	data++;
	size--;

	HelperFrameReader reader;
	std::string payload;
	for(size_t offset = 0; offset < size; offset += chunk)
	{
		size_t length = size - offset < chunk ? size - offset : chunk;
		reader.append(data + offset, length);
		HelperFrameReader::Status status;
		while((status = reader.next(payload)) == HelperFrameReader::kFrame)
		{
			HelperRequest request;
			if(HelperRequest::decode(payload, request))
			{
				std::string again;
				if(!request.encode(again) || again != payload)
					std::abort();
			}
			HelperReply reply;
			if(HelperReply::decode(payload, reply))
			{
				std::string again;
				reply.encode(again);
				if(again != payload)
					std::abort();
			}
		}
		if(status == HelperFrameReader::kBadFrame)
			break;
	}
	return 0;
}
