#include "helper/protocol/HelperFrameReader.h"

#include "helper/protocol/HelperProtocol.h"

#include <cerrno>
#include <cstdint>
#include <sys/socket.h>
#include <unistd.h>

namespace Quillmark {

namespace {

uint32_t decodeLength(const unsigned char* bytes)
{
	return uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 | uint32_t(bytes[3]) << 24;
}

// Reads exactly size bytes; answers the number read before the stream ended, or -1 on an error.
ssize_t readFully(int fd, void* data, size_t size)
{
	size_t done = 0;
	while(done < size)
	{
		ssize_t n = ::read(fd, static_cast<char*>(data) + done, size - done);
		if(n < 0)
		{
			if(errno == EINTR)
				continue;
			return -1;
		}
		if(n == 0)
			break;
		done += static_cast<size_t>(n);
	}
	return static_cast<ssize_t>(done);
}

bool writeFully(int fd, const void* data, size_t size)
{
	size_t done = 0;
	while(done < size)
	{
		// MSG_NOSIGNAL: a peer that went away must not kill the writer with SIGPIPE.
		ssize_t n = ::send(fd, static_cast<const char*>(data) + done, size - done, MSG_NOSIGNAL);
		if(n < 0 && errno == ENOTSOCK)
			n = ::write(fd, static_cast<const char*>(data) + done, size - done);
		if(n < 0)
		{
			if(errno == EINTR)
				continue;
			return false;
		}
		done += static_cast<size_t>(n);
	}
	return true;
}

} // namespace

bool HelperFrameReader::isAcceptableLength(size_t length)
{
	return length > 0 && length <= HelperProtocol::kMaxFramePayload;
}

void HelperFrameReader::append(const void* data, size_t size)
{
	if(broken || size == 0)
		return;
	// Drop what was already taken out before the buffer grows again.
	if(start > 0 && start == buffer.size())
	{
		buffer.clear();
		start = 0;
	}
	else if(start > 4096 && start * 2 > buffer.size())
	{
		buffer.erase(0, start);
		start = 0;
	}
	buffer.append(static_cast<const char*>(data), size);
}

HelperFrameReader::Status HelperFrameReader::next(std::string& payload)
{
	if(broken)
		return kBadFrame;
	size_t available = buffer.size() - start;
	if(available < kHeaderSize)
		return kNeedMore;
	uint32_t length = decodeLength(reinterpret_cast<const unsigned char*>(buffer.data() + start));
	if(!isAcceptableLength(length))
	{
		broken = true;
		buffer.clear();
		start = 0;
		return kBadFrame;
	}
	if(available - kHeaderSize < length)
		return kNeedMore;
	payload.assign(buffer, start + kHeaderSize, length);
	start += kHeaderSize + length;
	return kFrame;
}

HelperFrameReader::Status HelperFrameReader::readFrame(int fd, std::string& payload)
{
	unsigned char header[kHeaderSize];
	ssize_t n = readFully(fd, header, kHeaderSize);
	if(n == 0)
		return kNeedMore;
	if(n != static_cast<ssize_t>(kHeaderSize))
		return kBadFrame;
	uint32_t length = decodeLength(header);
	if(!isAcceptableLength(length))
		return kBadFrame;
	payload.resize(length);
	if(readFully(fd, payload.data(), length) != static_cast<ssize_t>(length))
		return kBadFrame;
	return kFrame;
}

bool HelperFrameReader::writeFrame(int fd, const std::string& payload)
{
	if(!isAcceptableLength(payload.size()))
		return false;
	std::string frame = encodeFrame(payload);
	return writeFully(fd, frame.data(), frame.size());
}

std::string HelperFrameReader::encodeFrame(const std::string& payload)
{
	std::string frame;
	frame.reserve(kHeaderSize + payload.size());
	uint32_t length = static_cast<uint32_t>(payload.size());
	for(size_t i = 0; i < kHeaderSize; i++)
		frame.push_back(static_cast<char>((length >> (8 * i)) & 0xff));
	frame += payload;
	return frame;
}

} // namespace Quillmark
