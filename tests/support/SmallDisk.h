#pragma once
// A small file system of its own (tmpfs) over a folder, to see what a full disk does to a save. Mounting needs
// the right to (root, or a container that grants it): the mount is made in a mount namespace of the calling
// thread alone, so nothing else on the machine sees it and it goes away with the process at the latest.
// Mounted() is false where that is not allowed; tests then skip.

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>
#include <vector>

namespace folivra::testing {

class SmallDisk {
 public:
  explicit SmallDisk(const std::string& folder, int kibibytes = 256) : m_folder(folder) {
    if (::unshare(CLONE_NEWNS) != 0) return;
    // Mounts made here must not spread back to the namespace the process came from.
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return;
    const std::string options = "size=" + std::to_string(kibibytes) + "k,mode=0755";
    m_mounted = ::mount("tmpfs", folder.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) == 0;
  }
  ~SmallDisk() {
    if (m_mounted) ::umount2(m_folder.c_str(), MNT_DETACH);
  }
  SmallDisk(const SmallDisk&) = delete;
  SmallDisk& operator=(const SmallDisk&) = delete;

  bool Mounted() const { return m_mounted; }

  // Takes every free byte with a file of its own; true when the disk is full afterwards.
  bool Fill() {
    const int fd = ::open(Filler().c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    const std::vector<char> block(512, 'x');
    while (::write(fd, block.data(), block.size()) > 0) {
    }
    const bool full = errno == ENOSPC;
    ::close(fd);
    return full;
  }
  // Gives the space back.
  void Free() { std::remove(Filler().c_str()); }

 private:
  std::string Filler() const { return m_folder + "/filler"; }

  std::string m_folder;
  bool m_mounted = false;
};

}  // namespace folivra::testing
