// A part of a test run as the user nobody, for what root may do and other
// users may not (write into a folder without write permission). POSIX only.
#pragma once

#include <grp.h>
#include <pwd.h>
#include <sys/wait.h>
#include <unistd.h>

#include <exception>
#include <functional>
#include <optional>
#include <string>

namespace varnock::test {

struct UserIds {
  uid_t uid;
  gid_t gid;
};

// nobody's ids when the test runs as root and so may become nobody; nothing
// otherwise.
inline std::optional<UserIds> NobodyToBecome() {
  if (::geteuid() != 0) return std::nullopt;
  const passwd* entry = ::getpwnam("nobody");
  if (entry == nullptr) return std::nullopt;
  return UserIds{entry->pw_uid, entry->pw_gid};
}

// Runs `work` in a child process that has become `user` (no other groups)
// and returns the text it returned; nothing when the child could not become
// `user`, `work` threw, or the child died. What `work` changes in memory
// stays in the child.
inline std::optional<std::string> RunAs(const UserIds& user, const std::function<std::string()>& work) {
  int ends[2];
  if (::pipe(ends) != 0) return std::nullopt;
  const pid_t child = ::fork();
  if (child < 0) {
    ::close(ends[0]);
    ::close(ends[1]);
    return std::nullopt;
  }
  if (child == 0) {
    ::close(ends[0]);
    if (::setgroups(0, nullptr) != 0 || ::setgid(user.gid) != 0 || ::setuid(user.uid) != 0) ::_exit(3);
    std::string text;
    try {
      text = work();
    } catch (const std::exception&) {
      ::_exit(4);
    }
    for (size_t done = 0; done < text.size();) {
      const ssize_t n = ::write(ends[1], text.data() + done, text.size() - done);
      if (n <= 0) ::_exit(5);
      done += static_cast<size_t>(n);
    }
    ::_exit(0);
  }
  ::close(ends[1]);
  std::string text;
  char buffer[4096];
  for (ssize_t n; (n = ::read(ends[0], buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<size_t>(n));
  ::close(ends[0]);
  int status = 0;
  if (::waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
  return text;
}

}  // namespace varnock::test
