/*
 * Writes whole lines straight to the descriptors, without a buffer, so a lost output is noticed at
 * the very line that fails.
 */
#include "chat/printer.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

namespace talven {
namespace {

bool write_all(int fd, const QByteArray& bytes) {
  qsizetype done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.constData() + done, static_cast<size_t>(bytes.size() - done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    // write() may take only part of the bytes; the loop goes on from there.
    done += n;
  }
  return true;
}

}  // namespace

StdPrinter::StdPrinter() { std::signal(SIGPIPE, SIG_IGN); }

bool StdPrinter::out(const QByteArray& line) {
  if (failed_) return false;
  // Once set, this stays set, and later lines are not tried.
  failed_ = !write_all(STDOUT_FILENO, line + '\n');
  return !failed_;
}

void StdPrinter::err(const QString& line) { write_all(STDERR_FILENO, (line + u'\n').toUtf8()); }

bool StdPrinter::output_open() { return ::fcntl(STDOUT_FILENO, F_GETFL) != -1; }

}  // namespace talven
