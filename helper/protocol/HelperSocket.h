#pragma once
// The Unix-domain stream socket of the helper's service.

#include <string>
#include <sys/types.h>

namespace Quillmark::HelperSocket {

// Connects to the service socket at the path; answers the descriptor, or -1 with errno set.
int connectTo(const std::string& socketPath);
// Connects a stream socket the caller made (and may have given time limits) to the path;
// false with errno set.
bool connectSocket(int fd, const std::string& socketPath);
// Makes the listening socket at the path, replacing a socket file that nobody listens at any
// more (a connect to it is refused: its listener ended without removing it). A socket somebody
// listens at is left as it is (EADDRINUSE; listener, when given, gets the process that made the
// listener, as the kernel keeps it, or 0), and so is anything else at the path (EEXIST).
// Answers the descriptor, or -1 with errno set.
int listenAt(const std::string& socketPath, int backlog, pid_t* listener = nullptr);

} // namespace Quillmark::HelperSocket
