// POSIX only: the character type the client library converts paths with.
#pragma once

namespace host {

// Where the user set no locale (LC_ALL, LC_CTYPE and LANG all unset or
// empty, as in cron, systemd units, `env -i` and many ssh sessions), sets
// LC_CTYPE to C.UTF-8, so that a path such as ".../Müller/base.fdb" reaches
// the server instead of failing with "Bad international character"; a locale
// the user set is left alone. Then takes the environment's character type as
// the process's, which the client library converts paths with. Call before
// any thread starts: setenv and setlocale are only safe while nothing else runs.
void useUtf8WhereNoLocaleIsSet();

}  // namespace host
