// The setup program's entry: the application object, the main window (whose creation runs
// start-up) and the message loop until the application is told to terminate.
#include <exception>

#include "frontend/MainWindow.h"
#include "platform/Forms.h"

int forms::ProgramMain() {
    try {
        Application().Initialize();
        Application().CreateForm<TInstF1>();
        Application().Run();
    } catch (const std::exception& error) {
        Application().ShowException(error);
        return 1;
    }
    return 0;
}
