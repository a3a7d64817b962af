#pragma once
// Where talven-chat writes: its lines to standard output, messages to standard
// error. A write that fails (a closed output, a reader gone) is remembered, so
// the program stops instead of talking to nobody.
#include <QByteArray>
#include <QString>
#include <QStringList>

namespace talven {

class Printer {
 public:
  virtual ~Printer() = default;
  // One line and its end; false once the output is gone.
  virtual bool out(const QByteArray& line) = 0;
  virtual void err(const QString& line) = 0;
  bool out(const QString& line) { return out(line.toUtf8()); }
};

class StdPrinter final : public Printer {
 public:
  // Writing to a closed pipe then fails with an error instead of a signal.
  StdPrinter();
  using Printer::out;
  bool out(const QByteArray& line) override;
  void err(const QString& line) override;
  bool failed() const { return failed_; }
  // Standard output is open at all.
  static bool output_open();

 private:
  bool failed_ = false;
};

// For tests: everything kept.
class MemoryPrinter final : public Printer {
 public:
  using Printer::out;
  bool out(const QByteArray& line) override {
    output << QString::fromUtf8(line);
    return true;
  }
  void err(const QString& line) override { errors << line; }
  QStringList output;
  QStringList errors;
};

}  // namespace talven
