#!/usr/bin/python3
# Writes into an MSI's summary information what wixl would take from the
# moment or leave in English, so that a package is the same, byte for byte,
# whenever and wherever it is built:
#   msi-summary.py <package.msi> <language> <package code> <title> <seconds since 1970>
# the languages of the template (its platform kept), the package code, the
# title, and the times it was created and last saved. Called by make-msi.sh;
# Debian's Python with the GObject binding of msitools' own library.
import sys

import gi

gi.require_version("Libmsi", "1.0")
from gi.repository import Libmsi  # noqa: E402

# Windows' FILETIME counts 100 ns steps from 1601-01-01.
FILETIME_1970 = 116444736000000000


def main(path, language, package_code, title, seconds):
    database = Libmsi.Database.new(path, Libmsi.DbFlags.TRANSACT, None)
    summary = Libmsi.SummaryInfo.new(database, 8)
    platform = summary.get_string(Libmsi.Property.TEMPLATE).split(";")[0]
    summary.set_string(Libmsi.Property.TEMPLATE, f"{platform};{language}")
    summary.set_string(Libmsi.Property.UUID, package_code)
    summary.set_string(Libmsi.Property.TITLE, title)
    when = FILETIME_1970 + int(seconds) * 10_000_000
    summary.set_filetime(Libmsi.Property.CREATED_TM, when)
    summary.set_filetime(Libmsi.Property.LASTSAVED_TM, when)
    summary.persist()
    database.commit()


if __name__ == "__main__":
    if len(sys.argv) != 6:
        sys.exit("usage: msi-summary.py <package.msi> <language> <package code> <title> <seconds since 1970>")
    main(*sys.argv[1:])
