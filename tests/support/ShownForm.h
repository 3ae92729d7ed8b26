#pragma once

#include "main_window/TForm1.h"

#include <QTest>
#include <memory>

// A main window at the design resolution, shown and active as the frame leaves it.
inline std::unique_ptr<TForm1> ShownForm(int dpi = 96) {
    auto form = std::make_unique<TForm1>(nullptr, dpi);
    form->show();
    form->activateWindow();
    if (!QTest::qWaitForWindowActive(form.get())) {
        qWarning("main window did not become active");
    }
    return form;
}
