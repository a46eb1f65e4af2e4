// Where the test build of mvpack (mvpack_testprofile) can be stopped, or its renames made to
// fail, so that the tests can show what an interrupted or failed run leaves in the
// distribution folder and what the next run makes of it. The shipped mvpack links
// NoTestHooks.cpp, whose hooks do nothing; the test build links TestHooks.cpp.
#pragma once

// A named point of a packing run. In the test build, MVPACK_TEST_STOP=POINT:die ends the
// program there at once, as a kill does (nothing is cleaned up, nothing flushed), and
// MVPACK_TEST_STOP=POINT:wait says "mvpack: test: waiting at POINT" on standard error and
// waits there until the program is interrupted.
void TestPoint(const char* name);
// Whether rename number (from 1, in the commit's order) is to fail as a refused rename does;
// in the test build the numbers are listed in MVPACK_TEST_FAIL_RENAMES (comma-separated).
bool TestRenameFails(int number);
