# The account the program logs in with, built into it: the tests' private
# servers are made to accept it, and the reference peers (fbsvcmgr, isql-fb)
# use it to ask the same of a server. Sourced by the scripts of tests/ and scripts/.
KP_TEST_USER=sysdba
KP_TEST_PASSWORD=quillbark
