// A small client of the helper's socket for the tests: it stands in for the application.
// Each call opens its own connection, as the application does; "move ... poll" keeps one
// connection for the move and its polls, as the application's move does.
//
//   helper_test_client version | quit | folder PATH | delete PATH | result ID | times TEXT
//   helper_test_client link TARGET LINK
//   helper_test_client move SOURCE DESTINATION copy|move [poll]
//   helper_test_client movewait SOURCE DESTINATION copy|move [poll]   (the move that answers its
//                                    result with its id)
//   helper_test_client copies SOURCE DESTINATION [SOURCE DESTINATION ...]   (the copies in one
//                                    batch; prints "id <n> result <r>" for each, as answered)
//   helper_test_client raw HEX      (sends the bytes as they are and waits for one frame)
//   helper_test_client versions N   (N calls of getVersion, each on a connection of its own)
//   helper_test_client hold         (getVersion, prints its connection's descriptor, then keeps
//                                    the connection until standard input ends)
//   helper_test_client stall N      (N connections that each announce a frame of 4 MiB and send
//                                    nothing more; every line on standard input asks how many
//                                    the helper closed; ends with standard input)
//
// Prints the reply values on standard output. Exit status: 0 replied, 3 the connection ended
// without a reply, 4 no connection, 2 bad usage.

#include "helper/protocol/HelperFrameReader.h"
#include "helper/protocol/HelperMessage.h"
#include "helper/HelperPaths.h"

#include <chrono>
#include <poll.h>
#include <sys/auxv.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <vector>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <unistd.h>

#include "helper/protocol/HelperSocket.h"
#include "platform/host/tests/support/StateWait.h"

using namespace Quillmark;

// The leak checker stops the world by tracing the process, which a set-group-id run (the
// application as installed, started by a user) forbids; it also cannot read its options then.
extern "C" int __lsan_is_turned_off()
{
	return ::getauxval(AT_SECURE) ? 1 : 0;
}

namespace {

bool call(int fd, const HelperRequest& request, HelperReply& reply)
{
	std::string payload;
	if(!request.encode(payload) || !HelperFrameReader::writeFrame(fd, payload))
		return false;
	if(HelperFrameReader::readFrame(fd, payload) != HelperFrameReader::kFrame)
		return false;
	return HelperReply::decode(payload, reply) && reply.method == request.method;
}

int connectToHelper()
{
	int fd = HelperSocket::connectTo(HelperPaths::socketPath());
	if(fd < 0)
	{
		std::perror("connect");
		return -1;
	}
	// A helper that never answers must not hold a test for ever.
	timeval limit{15, 0};
	::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof(limit));
	return fd;
}

int sendRaw(const char* hex)
{
	std::string bytes;
	for(size_t i = 0; hex[i] && hex[i + 1]; i += 2)
		bytes.push_back(static_cast<char>(std::stoi(std::string(hex + i, 2), nullptr, 16)));
	int fd = connectToHelper();
	if(fd < 0)
		return 4;
	if(::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(bytes.size()))
		return 4;
	std::string payload;
	if(HelperFrameReader::readFrame(fd, payload) != HelperFrameReader::kFrame)
	{
		std::printf("no reply\n");
		return 3;
	}
	std::printf("frame %zu\n", payload.size());
	return 0;
}

// Makes the calls one connection each; prints how many were answered.
int callVersions(int count)
{
	HelperRequest request;
	request.method = HelperMethod::getVersion;
	int answered = 0;
	for(int i = 0; i < count; i++)
	{
		int fd = connectToHelper();
		if(fd < 0)
			break;
		HelperReply reply;
		answered += call(fd, request, reply) && reply.value == HelperProtocol::kVersionMajor;
		::close(fd);
	}
	std::printf("versions %d\n", answered);
	return answered == count ? 0 : 3;
}

void waitForInputEnd()
{
	char buffer[256];
	while(::read(0, buffer, sizeof(buffer)) > 0)
	{
	}
}

int holdConnection()
{
	int fd = connectToHelper();
	if(fd < 0)
		return 4;
	HelperRequest request;
	request.method = HelperMethod::getVersion;
	HelperReply reply;
	bool answered = call(fd, request, reply);
	std::printf("fd %d %s\n", fd, answered ? "answered" : "no reply");
	std::fflush(stdout);
	waitForInputEnd();
	::close(fd);
	return 0;
}

int stallConnections(int count)
{
	// The announced length of the largest frame, and not one byte of its payload.
	const unsigned char header[4] = {0x00, 0x00, 0x40, 0x00};
	std::vector<pollfd> connections;
	for(int i = 0; i < count; i++)
	{
		int fd = connectToHelper();
		if(fd < 0)
			return 4;
		if(::send(fd, header, sizeof(header), MSG_NOSIGNAL) != static_cast<ssize_t>(sizeof(header)))
			return 4;
		connections.push_back({fd, POLLIN, 0});
	}
	char line[256];
	while(std::fgets(line, sizeof(line), stdin))
	{
		::poll(connections.data(), connections.size(), 0);
		int closed = 0;
		for(const pollfd& connection : connections)
			closed += (connection.revents & (POLLIN | POLLHUP)) != 0;
		std::printf("closed %d open %d\n", closed, count - closed);
		std::fflush(stdout);
	}
	return 0;
}

int usage()
{
	std::fprintf(stderr, "usage: helper_test_client version|quit|folder|delete|result|times|link|move ...\n");
	return 2;
}

} // namespace

int main(int argc, char** argv)
{
	if(argc < 2)
		return usage();
	std::string command = argv[1];
	HelperRequest request;
	bool poll = false;
	if(command == "version" && argc == 2)
		request.method = HelperMethod::getVersion;
	else if(command == "quit" && argc == 2)
		request.method = HelperMethod::doQuit;
	else if(command == "folder" && argc == 3)
	{
		request.method = HelperMethod::createFolder;
		request.path = argv[2];
	}
	else if(command == "delete" && argc == 3)
	{
		request.method = HelperMethod::deleteRodaridFile;
		request.path = argv[2];
	}
	else if(command == "result" && argc == 3)
	{
		request.method = HelperMethod::getMoveResult;
		request.moveId = std::strtoll(argv[2], nullptr, 10);
	}
	else if(command == "times" && argc == 3)
	{
		request.method = HelperMethod::writeInstallTimesFile;
		request.text = argv[2];
	}
	else if(command == "link" && argc == 4)
	{
		request.method = HelperMethod::createLink;
		request.path = argv[2];
		request.secondPath = argv[3];
	}
	else if((command == "move" || command == "movewait") && (argc == 5 || (argc == 6 && std::strcmp(argv[5], "poll") == 0)))
	{
		request.method = command == "move" ? HelperMethod::moveRodaridFile : HelperMethod::moveRodaridFileWithResult;
		request.path = argv[2];
		request.secondPath = argv[3];
		request.doCopy = std::strcmp(argv[4], "copy") == 0;
		poll = argc == 6;
	}
	else if(command == "copies" && argc >= 4 && argc % 2 == 0)
	{
		request.method = HelperMethod::performRodaridBatch;
		for(int i = 2; i + 1 < argc; i += 2)
		{
			HelperBatchItem item;
			item.path = argv[i];
			item.secondPath = argv[i + 1];
			item.doCopy = true;
			request.items.push_back(item);
		}
	}
	else if(command == "raw" && argc == 3)
		return sendRaw(argv[2]);
	else if(command == "versions" && argc == 3)
		return callVersions(std::atoi(argv[2]));
	else if(command == "hold" && argc == 2)
		return holdConnection();
	else if(command == "stall" && argc == 3)
		return stallConnections(std::atoi(argv[2]));
	else
		return usage();

	int fd = connectToHelper();
	if(fd < 0)
		return 4;
	HelperReply reply;
	if(!call(fd, request, reply))
	{
		std::printf("no reply\n");
		return 3;
	}
	switch(reply.method)
	{
	case HelperMethod::getVersion:
		std::printf("version %d %d\n", reply.value, reply.minor);
		break;
	case HelperMethod::doQuit:
		std::printf("pid %d\n", reply.value);
		break;
	case HelperMethod::getMoveResult:
		std::printf("result %d\n", reply.value);
		break;
	case HelperMethod::moveRodaridFile:
		std::printf("id %lld\n", static_cast<long long>(reply.moveId));
		break;
	case HelperMethod::moveRodaridFileWithResult:
		std::printf("id %lld result %d\n", static_cast<long long>(reply.moveId), reply.value);
		break;
	case HelperMethod::performRodaridBatch:
		for(const HelperBatchResult& result : reply.results)
			std::printf("id %lld result %d\n", static_cast<long long>(result.moveId), result.value);
		break;
	default:
		std::printf("%s\n", reply.success ? "YES" : "NO");
		break;
	}
	if(!poll)
		return 0;

	// Polls every 10 ms until the move ends (giving up only where it never would), then asks once
	// more.
	HelperRequest ask;
	ask.method = HelperMethod::getMoveResult;
	ask.moveId = reply.moveId;
	std::string results;
	auto deadline = std::chrono::steady_clock::now() + StateWait::kNeverAfter;
	for(;;)
	{
		HelperReply answer;
		if(!call(fd, ask, answer))
		{
			std::printf("no reply\n");
			return 3;
		}
		results += " " + std::to_string(answer.value);
		if(answer.value != 0 || std::chrono::steady_clock::now() > deadline)
			break;
		std::this_thread::sleep_for(std::chrono::milliseconds(10));
	}
	HelperReply again;
	if(!call(fd, ask, again))
	{
		std::printf("no reply\n");
		return 3;
	}
	std::printf("results%s\nagain %d\n", results.c_str(), again.value);
	return 0;
}
