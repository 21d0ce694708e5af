// The gate's side of its connections on arbitrary bytes from the program: every frame that
// comes out is decoded, checked against the real user's rights (paths opened, nothing
// written) and answered, with a stand-in for the helper. An answer is a reply of the request's
// method, or a refusal with its reason and then the failed reply of that method.
#include "helper/protocol/HelperFrameReader.h"
#include "helper/protocol/HelperMessage.h"
#include "library/HelperGate.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

using namespace Quillmark;

namespace {

// The stand-in helper answers every call as failed.
bool standInHelper(const HelperRequest& request, HelperReply& reply)
{
	reply = WQD::HelperGate::failureReply(request);
	return true;
}

std::vector<std::string> framesOf(const std::string& bytes)
{
	HelperFrameReader reader;
	reader.append(bytes.data(), bytes.size());
	std::vector<std::string> payloads;
	std::string payload;
	while(reader.next(payload) == HelperFrameReader::kFrame)
		payloads.push_back(payload);
	return payloads;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	if(size == 0)
		return 0;
	// The first byte chooses how the bytes arrive: in chunks of 1 to 256 bytes.
	size_t chunk = static_cast<size_t>(data[0]) + 1;
	data++;
	size--;

	WQD::HelperGate gate(&standInHelper, WQD::HelperGatePolicy("/nonexistent/maker"));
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
			const bool decodes = HelperRequest::decode(payload, request);
			std::string answer;
			if(gate.answer(payload, answer) != decodes)
				std::abort();
			if(!decodes)
				return 0;
			std::vector<std::string> frames = framesOf(answer);
			size_t at = 0;
			if(frames.size() == 2 && !frames[0].empty() && uint8_t(frames[0][0]) == WQD::HelperGate::kRefusalFrame)
			{
				// The reason as a C string, then its cause as one byte.
				const std::string& refusal = frames[0];
				if(refusal.size() < 4 || refusal[refusal.size() - 2] != '\0' ||
				   uint8_t(refusal.back()) > uint8_t(WQD::FailureCause::kRights))
					std::abort();
				at = 1;
			}
			HelperReply reply;
			if(frames.size() != at + 1 || !HelperReply::decode(frames[at], reply) || reply.method != request.method)
				std::abort();
		}
		if(status == HelperFrameReader::kBadFrame)
			break;
	}
	return 0;
}
