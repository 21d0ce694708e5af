#include "helper/protocol/HelperFrameReader.h"

#include "helper/protocol/HelperProtocol.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <poll.h>
#include <sys/socket.h>
#include <sys/uio.h>
#include <unistd.h>

namespace Quillmark {

namespace {

uint32_t decodeLength(const unsigned char* bytes)
{
	return uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 | uint32_t(bytes[3]) << 24;
}

void encodeLength(uint32_t length, unsigned char* bytes)
{
	for(size_t i = 0; i < HelperFrameReader::kHeaderSize; i++)
		bytes[i] = static_cast<unsigned char>((length >> (8 * i)) & 0xff);
}

// The most a frame's payload grows ahead of the bytes that arrived.
constexpr size_t kFrameReadStep = 64 * 1024;

// When a frame must have arrived; no deadline for a negative time.
class FrameDeadline
{
public:
	explicit FrameDeadline(int milliseconds)
	    : limited(milliseconds >= 0), end(std::chrono::steady_clock::now() + std::chrono::milliseconds(std::max(milliseconds, 0)))
	{
	}

	bool isLimited() const { return limited; }

	// Whether the time ran out (errno ETIMEDOUT then).
	bool expired() const
	{
		if(!limited || std::chrono::steady_clock::now() < end)
			return false;
		errno = ETIMEDOUT;
		return true;
	}

	// Waits until the descriptor has bytes (or its end) to read; false when the time ran out
	// (errno ETIMEDOUT) or the wait failed.
	bool waitReadable(int fd) const { return waitFor(fd, POLLIN); }
	// Waits until the descriptor takes bytes again, in the same way.
	bool waitWritable(int fd) const { return waitFor(fd, POLLOUT); }

private:
	bool waitFor(int fd, short events) const
	{
		if(!limited)
			return true;
		for(;;)
		{
			auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now()).count();
			if(left <= 0)
			{
				errno = ETIMEDOUT;
				return false;
			}
			pollfd watched{fd, events, 0};
			int ready = ::poll(&watched, 1, static_cast<int>(std::min<long long>(left, 1 << 30)));
			if(ready > 0)
				return true;
			if(ready < 0 && errno != EINTR)
				return false;
		}
	}

	bool limited;
	std::chrono::steady_clock::time_point end;
};

// Reads exactly size bytes; answers the number read before the stream ended, or -1 on an error
// (errno ETIMEDOUT when the deadline passed).
ssize_t readFully(int fd, void* data, size_t size, const FrameDeadline& deadline)
{
	size_t done = 0;
	// Bytes that are already there are taken without waiting for them first: a request usually
	// arrives before its connection's thread reads it.
	bool mayNotWait = deadline.isLimited();
	while(done < size)
	{
		char* into = static_cast<char*>(data) + done;
		ssize_t n;
		if(mayNotWait)
		{
			if(deadline.expired())
				return -1;
			n = ::recv(fd, into, size - done, MSG_DONTWAIT);
			if(n < 0 && errno == ENOTSOCK)
			{
				mayNotWait = false;
				continue;
			}
			if(n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
			{
				if(!deadline.waitReadable(fd))
					return -1;
				continue;
			}
		}
		else
		{
			if(!deadline.waitReadable(fd))
				return -1;
			n = ::read(fd, into, size - done);
		}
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

// Writes the header and then the payload, in one call while the descriptor takes them.
bool writeFully(int fd, const unsigned char* header, const std::string& payload, const FrameDeadline& deadline)
{
	size_t total = HelperFrameReader::kHeaderSize + payload.size();
	size_t done = 0;
	// Without a time limit a socket write waits as the descriptor does.
	int flags = MSG_NOSIGNAL | (deadline.isLimited() ? MSG_DONTWAIT : 0);
	bool socket = true;
	while(done < total)
	{
		iovec parts[2];
		int count = 0;
		if(done < HelperFrameReader::kHeaderSize)
			parts[count++] = {const_cast<unsigned char*>(header) + done, HelperFrameReader::kHeaderSize - done};
		size_t payloadDone = done > HelperFrameReader::kHeaderSize ? done - HelperFrameReader::kHeaderSize : 0;
		parts[count++] = {const_cast<char*>(payload.data()) + payloadDone, payload.size() - payloadDone};
		ssize_t n;
		if(socket)
		{
			msghdr message{};
			message.msg_iov = parts;
			message.msg_iovlen = static_cast<size_t>(count);
			// MSG_NOSIGNAL: a peer that went away must not kill the writer with SIGPIPE.
			n = ::sendmsg(fd, &message, flags);
			if(n < 0 && errno == ENOTSOCK)
			{
				socket = false;
				continue;
			}
		}
		else
			n = ::writev(fd, parts, count);
		if(n < 0)
		{
			if(errno == EINTR)
				continue;
			if(socket && (errno == EAGAIN || errno == EWOULDBLOCK) && deadline.isLimited() && deadline.waitWritable(fd))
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

HelperFrameReader::Status HelperFrameReader::readFrame(int fd, std::string& payload, int timeoutMilliseconds)
{
	FrameDeadline deadline(timeoutMilliseconds);
	unsigned char header[kHeaderSize];
	ssize_t n = readFully(fd, header, kHeaderSize, deadline);
	if(n == 0)
		return kNeedMore;
	if(n != static_cast<ssize_t>(kHeaderSize))
		return kBadFrame;
	uint32_t length = decodeLength(header);
	if(!isAcceptableLength(length))
		return kBadFrame;
	// The announced length is only a claim: memory follows the bytes that really come.
	payload.clear();
	while(payload.size() < length)
	{
		size_t had = payload.size();
		size_t step = std::min<size_t>(kFrameReadStep, length - had);
		payload.resize(had + step);
		n = readFully(fd, payload.data() + had, step, deadline);
		if(n != static_cast<ssize_t>(step))
			return kBadFrame;
	}
	return kFrame;
}

bool HelperFrameReader::writeFrame(int fd, const std::string& payload, int timeoutMilliseconds)
{
	if(!isAcceptableLength(payload.size()))
		return false;
	unsigned char header[kHeaderSize];
	encodeLength(static_cast<uint32_t>(payload.size()), header);
	return writeFully(fd, header, payload, FrameDeadline(timeoutMilliseconds));
}

std::string HelperFrameReader::encodeFrame(const std::string& payload)
{
	unsigned char header[kHeaderSize];
	encodeLength(static_cast<uint32_t>(payload.size()), header);
	std::string frame;
	frame.reserve(kHeaderSize + payload.size());
	frame.append(reinterpret_cast<const char*>(header), kHeaderSize);
	frame += payload;
	return frame;
}

} // namespace Quillmark
