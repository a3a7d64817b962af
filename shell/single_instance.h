#pragma once
// One talven3 per persona directory: a second one would empty the first
// one's dialogue log at its start-up. The first holds a lock file and
// listens on a local socket, both named after the persona directory itself
// (device and inode, so two paths to one directory are one persona); a
// second finds the lock taken, asks the first through the socket to come
// forward, and touches no file. school is not limited.
#include <QLocalServer>
#include <QObject>
#include <QString>

namespace talven {

class SingleInstance : public QObject {
  Q_OBJECT
 public:
  explicit SingleInstance(const QString& persona_dir, QObject* parent = nullptr);
  ~SingleInstance() override;

  // Another talven3 talks on this persona; it has been asked to come forward.
  bool another_running() const { return another_; }
  // ...and said it did.
  bool brought_forward() const { return brought_forward_; }

  // What the second one says.
  static QString already_talking_text(bool brought_forward);
  // The local socket's name for a persona directory; empty when it cannot be told.
  static QString server_name(const QString& persona_dir);

 signals:
  // A second talven3 started on this persona.
  void come_forward();

 private:
  void ask_the_first(const QString& name);
  void answer(QLocalSocket* socket);

  int lock_fd_ = -1;
  QLocalServer server_;
  bool another_ = false;
  bool brought_forward_ = false;
};

}  // namespace talven
