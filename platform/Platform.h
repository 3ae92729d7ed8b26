#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Everything that differs between operating systems, behind one neutral header.
namespace Platform {

// Why the program cannot start here: the one line the user is told on standard
// error before the program ends with exit code 1.
struct StartFailure {
    std::string line;
};

// Sets what Qt reads from the environment when its application object is made,
// so it must run before that: Qt's device-pixel scaling off (the window applies
// its own resolution rule), and on a colour-mapped X screen the program's own
// platform plugin. Gives the failure when that screen cannot be drawn on.
[[nodiscard]] std::optional<StartFailure> SetQtStartEnvironment();

// How the main window is asked to appear when the program starts. Minimised
// means without taking the input from the window the user is in.
enum class StartRequest { Normal, Maximised, Minimised };

// The start request the process was given: Windows passes a show command, and
// elsewhere MEAN_SHOW_COMMAND carries the same number (3 maximised, 7
// minimised); Normal for any other or none.
StartRequest ReadStartRequest();

// Full path of the running program file, in the platform's own spelling.
std::u16string ProgramFilePath();

// The character that separates folders in ProgramFilePath().
char16_t PathSeparator();

// The last part of a path the program was started by, cut where this system
// separates folders (on Windows at either slash).
std::string_view LastPathPart(std::string_view path);

// What the user is told, after the program's name, when Qt can open no window
// system: what is missing and where to look for it.
const char* NoWindowSystemText();

// Names the module that holds a code address and the address's offset from the
// module's base. False when the address belongs to no known module.
bool LocateCode(const void* address, std::string& moduleFileName, std::uintptr_t& offset);

// The faces that stand in for the classic window face, "MS Sans Serif", best
// first: faces this system has that draw every text of the program (Cyrillic
// included) as that face was drawn, at 11 pixels in lines of about 13.
std::vector<std::u16string> ClassicWindowFaceStandIns();

// Vertical dots per logical inch of the primary screen, as the windowing system
// (or QT_FONT_DPI) gives it, whatever Qt scales by. Needs the application object.
int ScreenLogicalDpiY();

// Bytes of memory the program can still take without the system running out:
// physical memory not in use, counting caches it can give back. The largest
// value when the system does not say.
std::uint64_t AvailableMemory();

// Bits per pixel times colour planes of the primary screen. Needs the application object.
int ScreenColorDepth();

// A screen of this many bits per pixel or fewer shows its colours through a
// colour map: the pictures decode to bitmaps with a colour table for it, and
// on X11 the program's own plugin draws it.
constexpr int kColourMappedDepthLimit = 8;

} // namespace Platform
