// The hooks of the shipped mvpack: none of them does anything.
#include "TestHooks.h"

void TestPoint(const char*) {}

bool TestRenameFails(int) { return false; }
