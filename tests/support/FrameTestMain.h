#pragma once

#include "app/ProgramStart.h"

#include <QTest>

// Runs a Qt Test class inside the program's own application frame, started as
// the program starts, so errors that escape a handler reach the real error report.
#define MEAN_FRAME_TEST_MAIN(TestClass)                                                            \
    int main(int argc, char** argv) {                                                              \
        return ProgramStart::RunInFrame(argc, argv, [&](TApplication&) {                           \
            TestClass test;                                                                        \
            return QTest::qExec(&test, argc, argv);                                                \
        });                                                                                        \
    }
