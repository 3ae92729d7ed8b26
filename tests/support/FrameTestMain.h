#pragma once

#include "app/TApplication.h"
#include "platform/Platform.h"

#include <QTest>

// Runs a Qt Test class inside the program's own application frame, so errors
// that escape a handler reach the real error report.
#define MEAN_FRAME_TEST_MAIN(TestClass)                                                            \
    int main(int argc, char** argv) {                                                              \
        Platform::PrepareToolkit();                                                                \
        TApplication application(argc, argv);                                                      \
        TestClass test;                                                                            \
        const int failures = QTest::qExec(&test, argc, argv);                                      \
        return application.EndProgram(failures);                                                   \
    }
