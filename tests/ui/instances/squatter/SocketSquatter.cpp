// Another user waiting where a reader might hand its files over: "folivra_socket_squatter PATH [UID]" binds a
// local socket at PATH, runs as UID from then on when one is given (it must start as root for that), listens and
// prints "listening". Every connection is read, and a list ended by an empty line is answered "taken" as a
// reader would. When its standard input closes it prints "connections N bytes M" (what it was sent) and ends.

#include <grp.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3) return 2;
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  if (std::strlen(argv[1]) >= sizeof address.sun_path) return 2;
  std::strcpy(address.sun_path, argv[1]);
  const int listener = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (listener < 0 || ::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) return 3;
  ::chmod(argv[1], 0777);
  if (argc == 3) {
    // The credentials a peer sees are those of the moment the socket listens.
    const auto uid = static_cast<uid_t>(std::strtoul(argv[2], nullptr, 10));
    if (::setgroups(0, nullptr) != 0 || ::setgid(uid) != 0 || ::setuid(uid) != 0) return 4;
  }
  if (::listen(listener, 16) != 0) return 5;
  std::puts("listening");
  std::fflush(stdout);

  struct Client {
    int fd;
    std::string received;
  };
  std::vector<Client> clients;
  long connections = 0;
  long bytes = 0;
  for (;;) {
    std::vector<pollfd> watched{{STDIN_FILENO, POLLIN, 0}, {listener, POLLIN, 0}};
    for (const Client& c : clients) watched.push_back({c.fd, POLLIN, 0});
    if (::poll(watched.data(), watched.size(), -1) < 0) return 6;
    if (watched[0].revents) {
      char ignored[256];
      if (::read(STDIN_FILENO, ignored, sizeof ignored) <= 0) break;
    }
    if (watched[1].revents & POLLIN) {
      const int fd = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
      if (fd >= 0) {
        ++connections;
        clients.push_back({fd, {}});
      }
    }
    for (size_t i = 2; i < watched.size(); ++i) {
      if (!watched[i].revents) continue;
      Client& c = clients[i - 2];
      char buffer[4096];
      const ssize_t n = ::read(c.fd, buffer, sizeof buffer);
      if (n <= 0) {
        ::close(c.fd);
        c.fd = -1;
        continue;
      }
      bytes += n;
      c.received.append(buffer, static_cast<size_t>(n));
      if (c.received == "\n" || (c.received.size() >= 2 && c.received.compare(c.received.size() - 2, 2, "\n\n") == 0)) {
        (void)::write(c.fd, "taken\n", 6);
      }
    }
    std::erase_if(clients, [](const Client& c) { return c.fd < 0; });
  }
  std::printf("connections %ld bytes %ld\n", connections, bytes);
  return 0;
}
