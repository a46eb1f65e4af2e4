// The Windows entry point of a GUI program built on the toolkit: it hands over to the
// program's ProgramMain, so that the program itself needs no system header. First it turns
// off the boxes that Windows itself would show on the program's behalf: the "no disk" box
// for an empty removable or CD drive that a path names (a /LOG= or /D= there), and the
// error-reporting box of a crash. Nobody answers them in an unattended run, which would
// hang; without them such a failure is an error of the call, which the program handles.
#include "platform/win32/FormInternals.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX);
    return forms::ProgramMain();
}
