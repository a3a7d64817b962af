#pragma once
// talven-chat --check FILE: the conversation of a check file, said to a copy
// of the persona with fixed draws, date and hour, each answer compared.
#include <QString>
#include <QStringList>

#include "chat/chat_options.h"
#include "chat/check_file.h"
#include "chat/printer.h"
#include "common/clock.h"
#include "common/problems.h"
#include "common/random.h"

namespace talven {

struct CheckOutcome {
  QStringList differences;
  int lines = 0;         // the person's lines said
  int expectations = 0;  // answers compared
};

// Runs the script on the persona in `root`, which it writes to: give it a copy.
// With `transcript`, every reaction is printed there as in a conversation.
CheckOutcome run_check_script(const CheckScript& script, const QString& root, Random& random, const Clock& clock,
                              Problems* problems, Printer* transcript = nullptr, const ChatOptions* style = nullptr);

// The whole command on the persona in `persona_root`; the exit status: 0 all
// met, 1 a difference, 2 a file that cannot be read or copied.
int run_check_command(const ChatOptions& options, const QString& persona_root, Printer& printer);

}  // namespace talven
