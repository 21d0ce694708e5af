// A stand-in for the installed program's window image in the tests: it takes the channel to the
// gate that the program handed down (SHELFWRIGHT_GATE_CHANNEL) and speaks the window's channel
// protocol as code of the user's in the window process could. Each connection is a socket pair:
// one end goes to the gate over the channel (SCM_RIGHTS, one byte), the helper's frames go over
// the other.
//
//   <program> copy|move SOURCE DESTINATION   the move or copy with its result, polled to its end
//   <program> versions UNTIL                  the helper's version asked on one connection every
//                                             quarter second, as a window that keeps its session,
//                                             until the file UNTIL exists
//   <program> copies FOLDER SOURCE...         one batch that copies each source into the folder,
//                                             each copy polled to its end, then the version, all
//                                             on one connection
//
// Prints "refused: <reason>" for each refusal the gate sends, then "result <n>"; for versions,
// "version <major> <minor>" or "no answer" for each call; for copies, "batch answered" once the
// batch's reply came, a "result <n>" for each copy in turn and the version. Exit status: 0 answered, 3 no answer,
// 4 no channel, 2 bad usage.

#include "helper/protocol/HelperFrameReader.h"
#include "helper/protocol/HelperMessage.h"
#include "helper/protocol/HelperProtocol.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

using namespace Quillmark;

namespace {

constexpr unsigned char kRefusalFrame = 0xEE;

int connectionThroughGate(int channel)
{
	int ends[2];
	if(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0)
		return -1;
	char byte = 0;
	iovec data{&byte, 1};
	alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int))] = {};
	msghdr message{};
	message.msg_iov = &data;
	message.msg_iovlen = 1;
	message.msg_control = control;
	message.msg_controllen = sizeof control;
	cmsghdr* header = CMSG_FIRSTHDR(&message);
	header->cmsg_level = SOL_SOCKET;
	header->cmsg_type = SCM_RIGHTS;
	header->cmsg_len = CMSG_LEN(sizeof(int));
	std::memcpy(CMSG_DATA(header), &ends[1], sizeof(int));
	const bool sent = ::sendmsg(channel, &message, MSG_NOSIGNAL) == 1;
	::close(ends[1]);
	if(!sent)
	{
		::close(ends[0]);
		return -1;
	}
	return ends[0];
}

// One request and its reply; every refusal frame before the reply is printed.
bool call(int fd, const HelperRequest& request, HelperReply& reply)
{
	std::string payload;
	if(!request.encode(payload) || !HelperFrameReader::writeFrame(fd, payload, 5000))
		return false;
	for(;;)
	{
		if(HelperFrameReader::readFrame(fd, payload, 30000) != HelperFrameReader::kFrame)
			return false;
		if(!payload.empty() && static_cast<unsigned char>(payload[0]) == kRefusalFrame)
		{
			std::printf("refused: %s\n", payload.c_str() + 1);
			continue;
		}
		return HelperReply::decode(payload, reply) && reply.method == request.method;
	}
}

// Asks the version until the file exists (the test says so when it has seen what it waited for,
// however long that took); a call without an answer spends the connection, and the next call
// goes over a new one.
int askVersions(int channel, int fd, const char* until)
{
	HelperRequest request;
	request.method = HelperMethod::getVersion;
	int status = 0;
	while(::access(until, F_OK) != 0)
	{
		HelperReply reply;
		if(fd >= 0 && call(fd, request, reply))
			std::printf("version %d %d\n", static_cast<int>(reply.value), static_cast<int>(reply.minor));
		else
		{
			std::printf("no answer\n");
			status = 3;
			if(fd >= 0)
				::close(fd);
			fd = connectionThroughGate(channel);
		}
		std::fflush(stdout);
		std::this_thread::sleep_for(std::chrono::milliseconds(250));
	}
	if(fd >= 0)
		::close(fd);
	return status;
}

// Polls the move until it ended; its result, or -1 when no answer came.
int32_t pollToItsEnd(int fd, int64_t moveId, int32_t result)
{
	HelperRequest poll;
	poll.method = HelperMethod::getMoveResult;
	poll.moveId = moveId;
	while(result == HelperProtocol::kMovePending)
	{
		HelperReply reply;
		if(!call(fd, poll, reply))
			return -1;
		result = reply.value;
	}
	return result;
}

int copyInOneBatch(int fd, const char* folder, char** sources, int count)
{
	HelperRequest request;
	request.method = HelperMethod::performRodaridBatch;
	for(int i = 0; i < count; i++)
	{
		HelperBatchItem item;
		item.path = sources[i];
		item.secondPath = std::string(folder) + item.path.substr(item.path.rfind('/'));
		item.doCopy = true;
		request.items.push_back(item);
	}
	HelperReply reply;
	if(!call(fd, request, reply) || reply.results.size() != request.items.size())
	{
		std::printf("no answer\n");
		return 3;
	}
	std::printf("batch answered\n");
	std::fflush(stdout);
	for(const HelperBatchResult& result : reply.results)
	{
		const int32_t ended = pollToItsEnd(fd, result.moveId, result.value);
		if(ended < 0)
		{
			std::printf("no answer\n");
			return 3;
		}
		std::printf("result %d\n", static_cast<int>(ended));
		std::fflush(stdout);
	}
	HelperRequest version;
	version.method = HelperMethod::getVersion;
	if(!call(fd, version, reply))
	{
		std::printf("no answer\n");
		return 3;
	}
	std::printf("version %d %d\n", static_cast<int>(reply.value), static_cast<int>(reply.minor));
	return 0;
}

} // namespace

int main(int argc, char** argv)
{
	const bool versions = argc == 3 && std::strcmp(argv[1], "versions") == 0;
	const bool copies = argc >= 4 && std::strcmp(argv[1], "copies") == 0;
	if(!versions && !copies && (argc != 4 || (std::strcmp(argv[1], "copy") != 0 && std::strcmp(argv[1], "move") != 0)))
	{
		std::fprintf(stderr, "usage: %s copy|move SOURCE DESTINATION | versions UNTIL | copies FOLDER SOURCE...\n", argv[0]);
		return 2;
	}
	const char* text = std::getenv("SHELFWRIGHT_GATE_CHANNEL");
	const int channel = text ? std::atoi(text) : -1;
	const int fd = channel > 2 ? connectionThroughGate(channel) : -1;
	if(fd < 0)
	{
		std::printf("no channel to the gate\n");
		return 4;
	}
	if(versions)
		return askVersions(channel, fd, argv[2]);
	if(copies)
		return copyInOneBatch(fd, argv[2], argv + 3, argc - 3);
	HelperRequest request;
	request.method = HelperMethod::moveRodaridFileWithResult;
	request.path = argv[2];
	request.secondPath = argv[3];
	request.doCopy = std::strcmp(argv[1], "copy") == 0;
	HelperReply reply;
	if(!call(fd, request, reply))
	{
		std::printf("no answer\n");
		return 3;
	}
	const int32_t result = pollToItsEnd(fd, reply.moveId, reply.value);
	if(result < 0)
	{
		std::printf("no answer\n");
		return 3;
	}
	std::printf("result %d\n", static_cast<int>(result));
	::close(fd);
	return 0;
}
