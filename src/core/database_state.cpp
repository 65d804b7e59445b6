#include "core/database_state.h"

#include <string_view>

namespace core {

namespace {

constexpr std::string_view kBlanks = " \t\r\n";

std::string_view trimmed(std::string_view text) {
  const std::size_t first = text.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

// The words gstat puts on the line, for Firebird 3 and 4 alike; the line's
// other words (force write, no reserve, the shutdown modes, encryption) do
// not bear on the switch.
void takeAttribute(std::string_view word, DatabaseState& state) {
  if (word == "read only") {
    state.readOnly = true;
  } else if (word == "backup lock") {
    state.backup = BackupState::Locked;
  } else if (word == "backup merge") {
    state.backup = BackupState::Merging;
  } else if (word.starts_with("wrong backup state")) {
    state.backup = BackupState::Unknown;
  } else if (word == "read-only replica") {
    state.replica = ReplicaMode::ReadOnly;
  } else if (word == "read-write replica") {
    state.replica = ReplicaMode::ReadWrite;
  }
}

}  // namespace

std::optional<DatabaseState> databaseStateFromHeader(const std::vector<std::string>& lines) {
  constexpr std::string_view kAttributes = "Attributes";
  for (const std::string& line : lines) {
    std::string_view text = trimmed(line);
    if (!text.starts_with(kAttributes)) continue;
    text.remove_prefix(kAttributes.size());
    // "Attributes" is a word of its own, followed by blanks or nothing.
    if (!text.empty() && kBlanks.find(text.front()) == std::string_view::npos) continue;
    DatabaseState state;
    while (!text.empty()) {
      const std::size_t comma = text.find(',');
      takeAttribute(trimmed(text.substr(0, comma)), state);
      if (comma == std::string_view::npos) break;
      text.remove_prefix(comma + 1);
    }
    return state;
  }
  return std::nullopt;
}

std::string switchRefusal(const DatabaseState& state) {
  // Switched now, the database would refuse the backup's end ("attempted
  // update on read-only database") and stay locked with its delta file.
  constexpr std::string_view kAfterBackup =
      "; umgestellt wird erst nach nbackup -N, sonst lie\xC3\x9F" "e sich die Sicherung nicht mehr beenden";
  switch (state.backup) {
    case BackupState::Normal: break;
    case BackupState::Locked:
      // The copy taken under the lock says so too, but has no backup to end.
      return "eine Sicherung als Dateikopie l\xC3\xA4uft (nbackup, backup lock)" + std::string(kAfterBackup) +
             " (eine unter der Sperre gezogene Kopie nach nbackup -F)";
    case BackupState::Merging:
      return "eine Sicherung als Dateikopie wird noch zusammengef\xC3\xBChrt (nbackup, backup merge)" +
             std::string(kAfterBackup);
    case BackupState::Unknown:
      return "der Sicherungszustand der Datenbank (nbackup) ist unbekannt" + std::string(kAfterBackup);
  }
  // Switched, a replica takes no more of its primary's changes: the server
  // logs "Replication is impossible for read-only database" and it falls behind.
  constexpr std::string_view kAfterReplica =
      ", und schreibgesch\xC3\xBCtzt n\xC3\xA4hme sie keine \xC3\x84nderungen der Replikation mehr an; umgestellt "
      "wird erst, wenn sie keines mehr ist (gfix -replica none)";
  switch (state.replica) {
    case ReplicaMode::None: break;
    case ReplicaMode::ReadOnly:
      return "die Datenbank ist ein Replikat (read-only replica)" + std::string(kAfterReplica);
    case ReplicaMode::ReadWrite:
      return "die Datenbank ist ein Replikat (read-write replica)" + std::string(kAfterReplica);
  }
  return {};
}

std::optional<std::string> readOnlyAfterRefusal(const std::optional<DatabaseState>& before,
                                                const std::optional<DatabaseState>& after, long errorCode) {
  if (!after || !after->readOnly) return std::nullopt;
  // The engine marks the database read-only first and then writes the header
  // to each shadow file, which a read-only database refuses: the error comes
  // from the shadow, and its header keeps read-write.
  if (errorCode == kReadOnlyDatabase)
    return std::string("die Datenbank ist trotzdem schreibgesch\xC3\xBCtzt, wie ihr Kopf zeigt\r\n"
                       "nicht umgestellt ist der Kopf ihrer Schattendatei (CREATE SHADOW): wird sie aktiviert, ist "
                       "die Datenbank wieder beschreibbar");
  if (before && before->readOnly)
    return std::string("die Datenbank war schon schreibgesch\xC3\xBCtzt und ist es weiter, wie ihr Kopf zeigt");
  return std::string("die Datenbank ist trotzdem schreibgesch\xC3\xBCtzt, wie ihr Kopf zeigt");
}

}  // namespace core
