// The program entry: the application object, the main window, the loop, the end.
#include "app/ProgramStart.h"
#include "main_window/TForm1.h"

int main(int argc, char** argv) {
    return ProgramStart::Run(argc, argv, Form1);
}
