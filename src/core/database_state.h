// What a database's header page says of the states that decide a switch to
// read-only, as the server's statistics service (gstat's header page) words
// them on its "Attributes" line, and what the program makes of them: a
// switch that would leave a trap is not made, and a switch the engine
// reported as failed counts by what the header says afterwards.
#pragma once
#include <optional>
#include <string>
#include <vector>

namespace core {

// nbackup's state of the database: a file-copy backup holds its changes in
// a delta file while locked, and merges them back at its end.
enum class BackupState { Normal, Locked, Merging, Unknown };

// Firebird 4's replication: a replica takes the changes of its primary.
enum class ReplicaMode { None, ReadOnly, ReadWrite };

struct DatabaseState {
  bool readOnly = false;
  BackupState backup = BackupState::Normal;
  ReplicaMode replica = ReplicaMode::None;
};

// The state from the header page's lines; nothing where they hold no
// "Attributes" line (no header was read, or one of a form not known here).
std::optional<DatabaseState> databaseStateFromHeader(const std::vector<std::string>& lines);

// Before the switch: why it is not made (German, one line), or "" where
// nothing in the state stands in its way. It is not made where the switch
// would leave a trap: under nbackup's lock or merge, where the backup could
// not end afterwards, and on a replica, which would stop taking its
// primary's changes.
std::string switchRefusal(const DatabaseState& state);

// The engine's error for isc_read_only_database: "attempted update on
// read-only database".
inline constexpr long kReadOnlyDatabase = 335544765;

// After the engine refused the switch with errorCode: where the header read
// afterwards says read-only, the database is read-only all the same, and
// these are the warning's lines (German, joined by CR LF) that say so and
// what was not done; nothing where it is not read-only or could not be read.
std::optional<std::string> readOnlyAfterRefusal(const std::optional<DatabaseState>& before,
                                                const std::optional<DatabaseState>& after, long errorCode);

}  // namespace core
