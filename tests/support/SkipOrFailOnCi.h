#pragma once

#include <QTest>

// For what a test needs from the machine and tools/install-deps.sh provides (a
// generated locale, Qt's translations): without it a developer's machine skips
// the test, and CTest reports the skip. CI installs all of it, so there a
// missing piece fails the test instead of hiding it.
#define SKIP_OR_FAIL_ON_CI(reason)                                                                 \
    do {                                                                                           \
        if (qEnvironmentVariable("CI") == QLatin1String("true")) {                                 \
            QFAIL(reason);                                                                         \
        }                                                                                          \
        QSKIP(reason);                                                                             \
    } while (false)
