#pragma once
// The framing of the helper's socket: every message is one frame, a four-byte little-endian
// payload length followed by that many payload bytes (HelperMessage.h). A length of 0 or above
// HelperProtocol::kMaxFramePayload is a bad frame; nothing behind it can be trusted, so the
// connection ends there.

#include <cstddef>
#include <string>

namespace Quillmark {

class HelperFrameReader
{
public:
	enum Status
	{
		kNeedMore,  // no whole frame buffered yet
		kFrame,     // one payload taken out
		kBadFrame,  // the stream is broken; every later call answers this too
	};

	// Buffers bytes as they arrive from the stream.
	void append(const void* data, size_t size);
	// Takes the next whole frame's payload out of the buffer.
	Status next(std::string& payload);

	// Reads exactly one frame from a blocking descriptor. kNeedMore here means the peer closed
	// the stream cleanly before a frame began; a stream that ends inside a frame is kBadFrame.
	// With a time limit (milliseconds; negative: none) the whole frame must arrive within it, or
	// the stream counts as broken (kBadFrame, errno ETIMEDOUT). The payload grows as its bytes
	// arrive, never ahead of them by more than one read.
	static Status readFrame(int fd, std::string& payload, int timeoutMilliseconds = -1);
	// Writes the whole frame around the payload; false when the descriptor failed. With a time
	// limit (milliseconds; negative: none) on a socket, the whole frame must be taken within it,
	// or the stream counts as broken (false, errno ETIMEDOUT).
	static bool writeFrame(int fd, const std::string& payload, int timeoutMilliseconds = -1);
	// The frame around the payload: its length prefix, then the payload.
	static std::string encodeFrame(const std::string& payload);

	// Checks a length prefix; false for 0 and for anything above the cap.
	static bool isAcceptableLength(size_t length);
	static constexpr size_t kHeaderSize = 4;

private:
	std::string buffer;
	size_t start = 0;
	bool broken = false;
};

} // namespace Quillmark
