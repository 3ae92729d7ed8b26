#include "platform/TaskBarEntry.h"

#ifndef _WIN32

namespace Platform {

// The windowing system shows the main window's own entry.
struct TaskBarEntry::Native {};

TaskBarEntry::TaskBarEntry(const QString&, const QIcon&) {}

TaskBarEntry::~TaskBarEntry() = default;

void TaskBarEntry::Own(QWindow&) {}

void TaskBarEntry::Show() {}

void TaskBarEntry::Minimise() {}

} // namespace Platform

#endif
