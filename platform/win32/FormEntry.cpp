// The Windows entry point of a GUI program built on the toolkit: it hands over to the
// program's ProgramMain, so that the program itself needs no system header.
#include "platform/win32/FormInternals.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) { return forms::ProgramMain(); }
