#pragma once
// The Unix-domain stream socket of the helper's service.

#include <string>

namespace Quillmark::HelperSocket {

// Connects to the service socket at the path; answers the descriptor, or -1 with errno set.
int connectTo(const std::string& socketPath);
// Connects a stream socket the caller made (and may have given time limits) to the path;
// false with errno set.
bool connectSocket(int fd, const std::string& socketPath);
// Makes the listening socket at the path, replacing a stale socket file (only a socket).
// Answers the descriptor, or -1 with errno set.
int listenAt(const std::string& socketPath, int backlog);

} // namespace Quillmark::HelperSocket
