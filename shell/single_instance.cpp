#include "shell/single_instance.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QThread>

namespace talven {
namespace {

const QByteArray kComeForward = "come forward\n";
const QByteArray kHere = "here\n";
// The first may be starting this moment: it listens a little after it locks.
constexpr int kConnectWaitMs = 3000;
constexpr int kAnswerWaitMs = 2000;

// Outside the persona directory: the person's files stay as they are, and a
// second program must not even create a file to find the first.
// The person's runtime directory where the session has one; the name holds
// the user's id for the shared temporary directory.
QString lock_path(const QString& name) {
  QString dir;
  if (qEnvironmentVariableIsSet("XDG_RUNTIME_DIR"))
    dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
  if (dir.isEmpty()) dir = QDir::tempPath();
  return dir + QLatin1Char('/') + name + QStringLiteral(".lock");
}

}  // namespace

QString SingleInstance::server_name(const QString& persona_dir) {
  struct stat st {};
  if (::stat(QFile::encodeName(persona_dir).constData(), &st) != 0) return {};
  return QStringLiteral("talven3-%1-%2-%3")
      .arg(::getuid())
      .arg(static_cast<quint64>(st.st_dev), 0, 16)
      .arg(static_cast<quint64>(st.st_ino), 0, 16);
}

QString SingleInstance::already_talking_text(bool brought_forward) {
  return brought_forward ? QStringLiteral("TALVEN уже разговаривает с тобой в другом окне; вот оно, перед тобой.")
                         : QStringLiteral("TALVEN уже разговаривает с тобой в другом окне.");
}

SingleInstance::SingleInstance(const QString& persona_dir, QObject* parent) : QObject(parent) {
  const QString name = server_name(persona_dir);
  if (name.isEmpty()) return;
  const QByteArray lock = QFile::encodeName(lock_path(name));
  // O_CREAT creates nothing when the first one made the file already.
  lock_fd_ = ::open(lock.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (lock_fd_ >= 0 && ::flock(lock_fd_, LOCK_EX | LOCK_NB) != 0) {
    ::close(lock_fd_);
    lock_fd_ = -1;
    if (errno == EWOULDBLOCK) {
      another_ = true;
      ask_the_first(name);
      return;
    }
  }
  // Without a lock file (no runtime directory) the socket alone decides.
  if (lock_fd_ < 0) {
    QLocalSocket probe;
    probe.connectToServer(name);
    if (probe.waitForConnected(200)) {
      probe.disconnectFromServer();
      another_ = true;
      ask_the_first(name);
      return;
    }
  }
  // A socket left by a first one that was killed.
  QLocalServer::removeServer(name);
  server_.setSocketOptions(QLocalServer::UserAccessOption);
  if (!server_.listen(name)) return;
  connect(&server_, &QLocalServer::newConnection, this, [this] {
    while (QLocalSocket* socket = server_.nextPendingConnection()) {
      connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
      connect(socket, &QLocalSocket::readyRead, this, [this, socket] { answer(socket); });
    }
  });
}

SingleInstance::~SingleInstance() {
  server_.close();
  if (lock_fd_ >= 0) ::close(lock_fd_);
}

void SingleInstance::answer(QLocalSocket* socket) {
  if (!socket->canReadLine()) return;
  if (socket->readLine() != kComeForward) return;
  emit come_forward();
  socket->write(kHere);
  socket->flush();
}

void SingleInstance::ask_the_first(const QString& name) {
  QLocalSocket socket;
  QElapsedTimer waited;
  waited.start();
  for (;;) {
    socket.connectToServer(name);
    if (socket.waitForConnected(500)) break;
    if (waited.elapsed() > kConnectWaitMs) return;
    QThread::msleep(100);
  }
  socket.write(kComeForward);
  socket.flush();
  while (!socket.canReadLine() && socket.waitForReadyRead(kAnswerWaitMs)) {
  }
  brought_forward_ = socket.canReadLine() && socket.readLine() == kHere;
  socket.disconnectFromServer();
}

}  // namespace talven
