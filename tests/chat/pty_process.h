#pragma once
// A program on a pseudo-terminal, as a person at a terminal runs it: bytes
// typed in, everything it shows read back, its exit waited for.
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QByteArray>
#include <QElapsedTimer>
#include <QFile>
#include <QString>
#include <QStringList>
#include <vector>

namespace talven::testing {

class PtyProcess {
 public:
  // `env` entries "NAME=value" replace or add to the test's environment.
  PtyProcess(const QString& program, const QStringList& args, const QString& cwd, const QStringList& env) {
    std::vector<QByteArray> argv_bytes{QFile::encodeName(program)};
    for (const QString& a : args) argv_bytes.push_back(a.toUtf8());
    QStringList environment;
    for (char** e = environ; *e; ++e) {
      const QString entry = QString::fromLocal8Bit(*e);
      const QString name = entry.section(u'=', 0, 0);
      bool replaced = false;
      for (const QString& mine : env) replaced = replaced || mine.section(u'=', 0, 0) == name;
      if (!replaced) environment << entry;
    }
    environment << env;
    std::vector<QByteArray> env_bytes;
    for (const QString& e : environment) env_bytes.push_back(e.toUtf8());
    std::vector<char*> argv, envp;
    for (QByteArray& a : argv_bytes) argv.push_back(a.data());
    argv.push_back(nullptr);
    for (QByteArray& e : env_bytes) envp.push_back(e.data());
    envp.push_back(nullptr);
    const QByteArray dir = QFile::encodeName(cwd);

    winsize size{};
    size.ws_row = 24;
    size.ws_col = 100;
    pid_ = forkpty(&fd_, nullptr, nullptr, &size);
    if (pid_ == 0) {
      if (::chdir(dir.constData()) != 0) _exit(126);
      ::execve(argv[0], argv.data(), envp.data());
      _exit(127);
    }
  }
  ~PtyProcess() {
    if (pid_ > 0 && status_ < 0) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
    if (fd_ >= 0) ::close(fd_);
  }
  PtyProcess(const PtyProcess&) = delete;
  PtyProcess& operator=(const PtyProcess&) = delete;

  bool started() const { return pid_ > 0 && fd_ >= 0; }
  void type(const QByteArray& bytes) const {
    for (const char c : bytes) {
      [[maybe_unused]] const ssize_t n = ::write(fd_, &c, 1);
      ::usleep(2000);  // key by key, as typed
    }
  }

  // Reads until `needle` shows after what was already waited for; false on timeout.
  bool wait_for(const QByteArray& needle, int ms) {
    QElapsedTimer clock;
    clock.start();
    for (;;) {
      const qsizetype at = output.indexOf(needle, seen_);
      if (at >= 0) {
        seen_ = at + needle.size();
        return true;
      }
      const int left = ms - static_cast<int>(clock.elapsed());
      if (left <= 0 || !read_some(left)) return false;
    }
  }
  // The exit status, or -1 when the program has not ended within `ms`.
  int wait_exit(int ms) {
    QElapsedTimer clock;
    clock.start();
    while (status_ < 0) {
      int status = 0;
      if (::waitpid(pid_, &status, WNOHANG) == pid_) {
        status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        break;
      }
      if (clock.elapsed() > ms) return -1;
      read_some(50);
    }
    while (read_some(50)) {
    }
    return status_;
  }

  QByteArray output;

 private:
  bool read_some(int ms) {
    pollfd p{fd_, POLLIN, 0};
    if (::poll(&p, 1, ms) <= 0) return false;
    char buffer[4096];
    const ssize_t n = ::read(fd_, buffer, sizeof buffer);
    if (n <= 0) return false;
    output.append(buffer, n);
    return true;
  }

  pid_t pid_ = -1;
  int fd_ = -1;
  int status_ = -1;
  qsizetype seen_ = 0;
};

}  // namespace talven::testing
