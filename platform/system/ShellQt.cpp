/*
 * Keeps the command that opens addresses in one list for the whole process and runs it detached:
 * program first, then its own arguments, then the address.
 */
#include "platform/system/Shell.h"

#include <QProcess>
#include <QStringList>

namespace orvi {

namespace {
std::vector<std::string>& Handler() {
  static std::vector<std::string> Command{"xdg-open"};
  return Command;
}
} // namespace

const std::vector<std::string>& GetAddressHandler() { return Handler(); }

void SetAddressHandler(std::vector<std::string> Command) { Handler() = std::move(Command); }

bool OpenAddress(const std::string& Address) {
  const std::vector<std::string>& Command = Handler();
  // Tested before anything is built: front() below needs a non-empty command, and Address[0] is
  // read only after the empty address has been turned away.
  if (Command.empty() || Address.empty() || Address[0] == '-') return false;
  QStringList Arguments;
  for (size_t I = 1; I < Command.size(); ++I) Arguments << QString::fromStdString(Command[I]);
  Arguments << QString::fromStdString(Address);
  // Detached: the handler outlives the call and leaves no child to wait for.
  return QProcess::startDetached(QString::fromStdString(Command.front()), Arguments);
}

} // namespace orvi
