# The windows' texts against the catalogues.
corvelle_add_test(tst_language SOURCES tst_language.cpp LIBS corvelle_testsupport)
