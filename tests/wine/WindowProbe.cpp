// Starts mean.exe as a Windows launcher does and reports its windows as
// Windows sees them: state, rectangle, owner, the task bar entry. Between the
// reports it acts as the shell would: minimises and restores through the task
// bar entry, presses the form's minimise button. At the end it closes the form
// and reports the exit code.
//
//   window_probe.exe SHOW|none PROGRAM [ACTION ...]
//
// ACTION: state, minimise-entry, restore-entry, minimise-form, wait=MS,
// press-button (the entry's button on the shell's task bar, in Wine's desktop).
// Each report is one line of key=value pairs.
#ifndef _WIN32_WINNT
#define _WIN32_WINNT 0x0A00
#endif
#define WIN32_LEAN_AND_MEAN
#define NOMINMAX
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <string>
#include <vector>

namespace {

struct Program {
    PROCESS_INFORMATION process{};
    HWND form = nullptr;
};

std::wstring Widen(const char* text) {
    const int size = MultiByteToWideChar(CP_UTF8, 0, text, -1, nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(size), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text, -1, wide.data(), size);
    wide.resize(wide.size() - 1);
    return wide;
}

std::string Narrow(const std::wstring& text) {
    const int size =
        WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, nullptr, 0, nullptr, nullptr);
    std::string narrow(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, narrow.data(), size, nullptr, nullptr);
    narrow.resize(narrow.size() - 1);
    return narrow;
}

std::wstring TitleOf(HWND window) {
    wchar_t buffer[512] = {};
    GetWindowTextW(window, buffer, 512);
    return buffer;
}

std::vector<HWND> TopLevelWindowsOf(DWORD processId) {
    struct Search {
        DWORD processId;
        std::vector<HWND> found;
    } search{processId, {}};
    EnumWindows(
        [](HWND window, LPARAM parameter) -> BOOL {
            auto* search = reinterpret_cast<Search*>(parameter);
            DWORD owner = 0;
            GetWindowThreadProcessId(window, &owner);
            if (owner == search->processId) {
                search->found.push_back(window);
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// Windows gives a window a task bar button when it is visible and either has
// WS_EX_APPWINDOW or is neither owned nor a tool window.
bool HasTaskBarButton(HWND window) {
    if (!IsWindowVisible(window)) {
        return false;
    }
    const LONG_PTR exStyle = GetWindowLongPtrW(window, GWL_EXSTYLE);
    if (exStyle & WS_EX_APPWINDOW) {
        return true;
    }
    return GetWindow(window, GW_OWNER) == nullptr && !(exStyle & WS_EX_TOOLWINDOW);
}

bool HasIcon(HWND window) {
    DWORD_PTR icon = 0;
    SendMessageTimeoutW(window, WM_GETICON, ICON_BIG, 0, SMTO_ABORTIFHUNG, 2000, &icon);
    if (icon == 0) {
        icon = GetClassLongPtrW(window, GCLP_HICON);
    }
    return icon != 0;
}

void Report(const Program& program) {
    const HWND form = program.form;
    RECT rect{};
    GetWindowRect(form, &rect);
    POINT client{0, 0};
    ClientToScreen(form, &client);
    const HWND owner = GetWindow(form, GW_OWNER);
    std::printf("form_visible=%d form_iconic=%d form_zoomed=%d form_rect=%ld,%ld,%ld,%ld "
                "form_client=%ld,%ld form_owned=%d form_active=%d",
                IsWindowVisible(form) ? 1 : 0, IsIconic(form) ? 1 : 0, IsZoomed(form) ? 1 : 0,
                rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, client.x,
                client.y, owner != nullptr ? 1 : 0, GetForegroundWindow() == form ? 1 : 0);
    std::printf(" form_icon=%d", HasIcon(form) ? 1 : 0);
    int buttons = 0;
    for (HWND window : TopLevelWindowsOf(program.process.dwProcessId)) {
        if (!HasTaskBarButton(window)) {
            continue;
        }
        ++buttons;
        std::printf(" button_title=\"%s\" button_icon=%d button_iconic=%d button_owns_form=%d",
                    Narrow(TitleOf(window)).c_str(), HasIcon(window) ? 1 : 0,
                    IsIconic(window) ? 1 : 0, window == owner ? 1 : 0);
    }
    std::printf(" buttons=%d\n", buttons);
    std::fflush(stdout);
}

bool Start(Program& program, const char* show, const char* path) {
    std::wstring commandLine = L"\"" + Widen(path) + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    if (std::strcmp(show, "none") != 0) {
        startup.dwFlags = STARTF_USESHOWWINDOW;
        startup.wShowWindow = static_cast<WORD>(std::atoi(show));
    }
    return CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                          &startup, &program.process) != FALSE;
}

// The form, once it exists and has kept its state for a while.
HWND AwaitForm(const Program& program) {
    const ULONGLONG deadline = GetTickCount64() + 60000;
    HWND form = nullptr;
    while (form == nullptr && GetTickCount64() < deadline) {
        if (WaitForSingleObject(program.process.hProcess, 100) == WAIT_OBJECT_0) {
            return nullptr;
        }
        for (HWND window : TopLevelWindowsOf(program.process.dwProcessId)) {
            if (TitleOf(window) == L"Form1") {
                form = window;
            }
        }
    }
    if (form != nullptr) {
        WaitForInputIdle(program.process.hProcess, 10000);
        Sleep(1500);
    }
    return form;
}

HWND EntryOf(const Program& program) {
    return GetWindow(program.form, GW_OWNER);
}

// Presses the entry's button on the shell's task bar, as a user's click does.
bool PressTaskBarButton(const Program& program) {
    const HWND taskBar = FindWindowW(L"Shell_TrayWnd", nullptr);
    if (taskBar == nullptr) {
        std::printf("no task bar\n");
        return false;
    }
    // Wine's task bar keeps the window a button stands for as the button's id.
    struct Search {
        HWND entry;
        HWND found = nullptr;
    } search{EntryOf(program), nullptr};
    EnumChildWindows(
        taskBar,
        [](HWND child, LPARAM parameter) -> BOOL {
            auto* search = reinterpret_cast<Search*>(parameter);
            if (GetWindowLongPtrW(child, GWLP_ID) == reinterpret_cast<LONG_PTR>(search->entry)) {
                search->found = child;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    if (search.found == nullptr) {
        return false;
    }
    SendMessageW(search.found, BM_CLICK, 0, 0);
    return true;
}

void Act(const Program& program, const char* action) {
    if (std::strcmp(action, "minimise-entry") == 0) {
        SendMessageW(EntryOf(program), WM_SYSCOMMAND, SC_MINIMIZE, 0);
    } else if (std::strcmp(action, "restore-entry") == 0) {
        SendMessageW(EntryOf(program), WM_SYSCOMMAND, SC_RESTORE, 0);
    } else if (std::strcmp(action, "press-button") == 0) {
        if (!PressTaskBarButton(program)) {
            std::printf("no task bar button\n");
        }
    } else if (std::strcmp(action, "minimise-form") == 0) {
        SendMessageW(program.form, WM_SYSCOMMAND, SC_MINIMIZE, 0);
    } else if (std::strncmp(action, "wait=", 5) == 0) {
        Sleep(static_cast<DWORD>(std::atoi(action + 5)));
        return;
    } else if (std::strcmp(action, "state") != 0) {
        std::printf("unknown action %s\n", action);
        return;
    }
    Sleep(1000);
    Report(program);
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: window_probe.exe SHOW|none PROGRAM [ACTION ...]\n");
        return 2;
    }
    Program program;
    if (!Start(program, argv[1], argv[2])) {
        std::printf("could not start %s\n", argv[2]);
        return 1;
    }
    program.form = AwaitForm(program);
    if (program.form == nullptr) {
        std::printf("no form\n");
        TerminateProcess(program.process.hProcess, 99);
        return 1;
    }
    Report(program);
    for (int i = 3; i < argc; ++i) {
        Act(program, argv[i]);
    }
    PostMessageW(program.form, WM_CLOSE, 0, 0);
    if (WaitForSingleObject(program.process.hProcess, 30000) != WAIT_OBJECT_0) {
        std::printf("still running\n");
        TerminateProcess(program.process.hProcess, 99);
        return 1;
    }
    DWORD exitCode = 0;
    GetExitCodeProcess(program.process.hProcess, &exitCode);
    std::printf("exit=%lu\n", exitCode);
    return 0;
}
