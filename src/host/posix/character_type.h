// POSIX only: the character type the client library converts paths with.
#pragma once

namespace host {

// Takes the environment's character type as the process's, which the client
// library converts paths with, and where core::characterTypeLocaleToSet asks
// for it uses C.UTF-8 instead: where the user set no locale at all (cron,
// systemd units, `env -i`, many ssh sessions), and where the one named is a
// UTF-8 locale this system lacks. A path such as ".../Müller/base.fdb" then
// reaches the server instead of failing with "Bad international character".
// LC_CTYPE is set in the environment as well, for the toolkit, which asks for
// the environment's locale again as it starts. Call before any thread that
// reads the environment or the locale starts: setenv and setlocale are not
// safe beside those.
void useUtf8CharacterTypeWhereNeeded();

}  // namespace host
