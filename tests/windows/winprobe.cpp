// SPDX-FileCopyrightText: 2026 Zarnavia developers
// SPDX-License-Identifier: GPL-3.0-or-later
// What the Windows tests ask Windows itself, with no Qt: run under Wine by the test scripts. Each command
// writes `key=value` lines, UTF-8, into the file OUT.
//   run OUT EXE [ARG...]   starts EXE, writes its process id and its window (as `windows` does) once the
//                          window is visible, then waits for EXE and exits with its status
//   env NAME=VALUE... -- EXE [ARG...]
//                          runs EXE with those variables set, sharing the console, and exits with its status;
//                          Wine does not hand QT_* variables on from Unix
//   line COMMAND-LINE      runs the command line as it is written and exits with its status, as cmd would;
//                          Wine quotes an argument with a space, which an installer's /D= must not have
//   windows PID OUT        the visible top-level windows of process PID, the newest last
//   clipboard OUT          the clipboard's text
//   registry OUT KEY       the text and number values of HKEY_LOCAL_MACHINE\KEY, in its 64-bit view;
//                          reg prints them in the console's code page, which has no Cyrillic
//   plain OUT              a plain Win32 window with the game's frame styles, placed by the formula before it
//                          is shown: its rectangles before and after showing
//   font OUT FAMILY        what GDI and DirectWrite give for bold FAMILY
//   fontfiles OUT PID      the font files that process PID has mapped, as its text engine reads faces
//   card OUT BUTTON        the title and text of the card that BUTTON opens, from the game's table
//   squares OUT            the numbered squares from the game's table: number, rectangle in twips, fill
#include "board/core/boardlayout.h"
#include "cards/core/cardtable.h"

#include <windows.h>

#include <dwrite.h>
#include <psapi.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <cwctype>
#include <string>
#include <vector>

namespace {

// Converts in two passes, the first for the size and the second for the bytes: "Выход" is 5 units
// and becomes 10 bytes. Empty text returns early because the Windows call fails for a length of 0.
// The length is passed explicitly, so no terminator is counted.
std::string utf8(const std::wstring &text)
{
    if (text.empty())
        return {};
    const int size =
        WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), nullptr, 0, nullptr, nullptr);
    std::string result(std::size_t(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), result.data(), size, nullptr, nullptr);
    return result;
}

// Lines written to OUT only when complete, so that a script polling for the file never reads half of it.
class Report
{
public:
    explicit Report(const wchar_t *path) : m_path(path) {}
    // Writes the collected lines to OUT.part and then renames it over OUT. The file therefore
    // appears when the Report goes out of scope, also after an early return, which can leave an
    // empty OUT beside a failing exit status. "wb" keeps each line end a single byte.
    ~Report()
    {
        const std::wstring partial = m_path + L".part";
        if (FILE *file = _wfopen(partial.c_str(), L"wb")) {
            std::fwrite(m_text.data(), 1, m_text.size(), file);
            std::fclose(file);
            MoveFileExW(partial.c_str(), m_path.c_str(), MOVEFILE_REPLACE_EXISTING);
        }
    }
    // The value is written as it is. A line break in it would start a new line of the report, so
    // clipboard() and card() replace line breaks first.
    void add(const std::string &key, const std::string &value) { m_text += key + "=" + value + "\n"; }
    void add(const std::string &key, long long value) { add(key, std::to_string(value)); }
    // Written as left, top, width and height, not as two corners: (10, 20, 786, 532) becomes "10
    // 20 776 512".
    void rect(const std::string &key, const RECT &r)
    {
        add(key, std::to_string(r.left) + " " + std::to_string(r.top) + " " +
                     std::to_string(r.right - r.left) + " " + std::to_string(r.bottom - r.top));
    }

private:
    std::wstring m_path;
    std::string m_text;
};

// Longer text is cut to 511 characters; a window without text gives an empty string.
std::wstring windowText(HWND hwnd)
{
    wchar_t text[512] = {};
    GetWindowTextW(hwnd, text, 512);
    return text;
}

// The prefix goes before each key, so several windows can share one report.
void describe(Report &report, const std::string &prefix, HWND hwnd)
{
    wchar_t className[256] = {};
    GetClassNameW(hwnd, className, 256);
    RECT outer{}, client{};
    GetWindowRect(hwnd, &outer);
    GetClientRect(hwnd, &client);
    // GetClientRect gives a rectangle that starts at 0, 0. Mapping its two corners to the null
    // window turns them into screen coordinates, comparable with the outer rectangle.
    MapWindowPoints(hwnd, nullptr, reinterpret_cast<POINT *>(&client), 2);
    const HWND owner = GetWindow(hwnd, GW_OWNER);
    report.add(prefix + "hwnd", (long long)(reinterpret_cast<UINT_PTR>(hwnd)));
    report.add(prefix + "title", utf8(windowText(hwnd)));
    report.add(prefix + "class", utf8(className));
    report.rect(prefix + "outer", outer);
    report.rect(prefix + "client", client);
    // The styles come back as a signed number, and WS_POPUP is its top bit. The mask makes the
    // value unsigned before it is widened, so that bit alone prints as 2147483648 and not as a
    // negative number.
    report.add(prefix + "style", (long long)(GetWindowLongW(hwnd, GWL_STYLE) & 0xffffffffu));
    report.add(prefix + "exstyle", (long long)(GetWindowLongW(hwnd, GWL_EXSTYLE) & 0xffffffffu));
    report.add(prefix + "owner", (long long)(reinterpret_cast<UINT_PTR>(owner)));
    report.add(prefix + "owner_visible", owner && IsWindowVisible(owner) ? 1 : 0);
    report.add(prefix + "foreground", GetForegroundWindow() == hwnd ? 1 : 0);
    report.add(prefix + "dpi", GetDpiForWindow(hwnd));
    // Asked for at the window's own DPI, so that it matches the rectangles reported above.
    report.add(prefix + "caption_height", GetSystemMetricsForDpi(SM_CYCAPTION, GetDpiForWindow(hwnd)));
}

// Carries the process id into the EnumWindows callback and the matches out of it, since a lambda
// used as a Windows callback cannot capture anything.
struct Search
{
    DWORD pid;
    std::vector<HWND> found;
};

std::vector<HWND> visibleWindows(DWORD pid)
{
    Search search{pid, {}};
    EnumWindows(
        [](HWND hwnd, LPARAM data) -> BOOL {
            auto *s = reinterpret_cast<Search *>(data);
            DWORD owner = 0;
            GetWindowThreadProcessId(hwnd, &owner);
            if (owner == s->pid && IsWindowVisible(hwnd))
                s->found.push_back(hwnd);
            // TRUE keeps the enumeration going; FALSE would end it at this window.
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    // EnumWindows goes from the top of the stacking order down.
    return {search.found.rbegin(), search.found.rend()};
}

void describeAll(Report &report, DWORD pid)
{
    // One snapshot serves both the count and the descriptions, so the two agree even if a window
    // opens meanwhile.
    const std::vector<HWND> windows = visibleWindows(pid);
    report.add("pid", pid);
    report.add("count", (long long)windows.size());
    RECT screen{};
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    // The point 0, 0 always belongs to the primary monitor. The full monitor rectangle is
    // reported, not the work area without the taskbar.
    GetMonitorInfoW(MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY), &monitor);
    screen = monitor.rcMonitor;
    report.rect("screen", screen);
    for (std::size_t i = 0; i < windows.size(); ++i)
        describe(report, "w" + std::to_string(i) + ".", windows[i]);
}

// Starts argv[0] with the arguments after it, each quoted; false if it could not be started.
bool start(int argc, wchar_t **argv, PROCESS_INFORMATION &process)
{
    // The arguments "a" and "b c" become one line, each in its own quotes, so the space does not
    // split the second. It is a std::wstring because CreateProcessW may write into the buffer it
    // is given.
    std::wstring command;
    for (int i = 0; i < argc; ++i)
        command += (i ? L" \"" : L"\"") + std::wstring(argv[i]) + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    // The child inherits the handles and, through the null environment, this process's variables;
    // env() depends on the latter.
    if (!CreateProcessW(argv[0], command.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup,
                        &process)) {
        std::fprintf(stderr, "winprobe: cannot start %ls (error %lu)\n", argv[0], GetLastError());
        return false;
    }
    return true;
}

// Needs a process that start() has started, and waits for its end without a time limit.
int statusOf(const PROCESS_INFORMATION &process)
{
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD status = 0;
    GetExitCodeProcess(process.hProcess, &status);
    return int(status);
}

// Sets the variables in this process and lets the child inherit them. For `A=1 -- x y` the loop
// stops at index 1 and start() gets the two arguments from x on.
int env(int argc, wchar_t **argv)
{
    int i = 0;
    for (; i < argc && std::wstring(argv[i]) != L"--"; ++i) {
        const std::wstring assignment = argv[i];
        // Splits at the first equals sign, so `A=b=c` sets A to "b=c".
        const std::size_t equals = assignment.find(L'=');
        if (equals == std::wstring::npos)
            return 2;
        SetEnvironmentVariableW(assignment.substr(0, equals).c_str(), assignment.substr(equals + 1).c_str());
    }
    PROCESS_INFORMATION process{};
    // 125 says that nothing was started, either because no program follows the `--` or because it
    // could not be run; run() uses the same number.
    if (i + 1 >= argc || !start(argc - i - 1, argv + i + 1, process))
        return 125;
    return statusOf(process);
}

int line(const wchar_t *commandLine)
{
    std::wstring command = commandLine;
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup,
                        &process)) {
        std::fprintf(stderr, "winprobe: cannot run %ls (error %lu)\n", commandLine, GetLastError());
        return 125;
    }
    return statusOf(process);
}

int run(const wchar_t *out, int argc, wchar_t **argv)
{
    PROCESS_INFORMATION process{};
    if (!start(argc, argv, process))
        return 125;
    // Until its window is visible or it has ended.
    while (visibleWindows(process.dwProcessId).empty() &&
           WaitForSingleObject(process.hProcess, 20) == WAIT_TIMEOUT) {
    }
    {
        // The inner block destroys the Report, and so writes OUT, before the wait below. Without
        // it, a script would see the file only after EXE had ended.
        Report report(out);
        // If EXE ended without showing a window, the report still comes, with a count of 0.
        describeAll(report, process.dwProcessId);
    }
    return statusOf(process);
}

int clipboard(const wchar_t *out)
{
    Report report(out);
    if (!OpenClipboard(nullptr))
        return 1;
    // Null when the clipboard holds no text. OUT is then written empty and the exit status is
    // still 0.
    if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
        // Copies the text while the memory is locked; the clipboard keeps ownership of the handle.
        std::wstring text(static_cast<const wchar_t *>(GlobalLock(data)));
        GlobalUnlock(data);
        // Folds the text into one line: a line feed becomes a backslash and an n, and a carriage
        // return is dropped, so Windows and Unix line ends read the same.
        std::wstring oneLine;
        for (wchar_t c : text)
            oneLine += c == L'\n' ? std::wstring(L"\\n") : c == L'\r' ? std::wstring() : std::wstring(1, c);
        report.add("text", utf8(oneLine));
    }
    CloseClipboard();
    return 0;
}

int registry(const wchar_t *out, const wchar_t *path)
{
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, path, 0, KEY_READ | KEY_WOW64_64KEY, &key) != ERROR_SUCCESS)
        return 1;
    Report report(out);
    for (DWORD index = 0;; ++index) {
        wchar_t name[256] = {};
        BYTE data[4096] = {};
        DWORD nameSize = 256, dataSize = sizeof data - sizeof(wchar_t), type = 0;
        if (RegEnumValueW(key, index, name, &nameSize, nullptr, &type, data, &dataSize) != ERROR_SUCCESS)
            break;
        if (type == REG_SZ || type == REG_EXPAND_SZ)
            report.add(utf8(name), utf8(reinterpret_cast<const wchar_t *>(data)));
        else if (type == REG_DWORD)
            report.add(utf8(name), *reinterpret_cast<const DWORD *>(data));
    }
    RegCloseKey(key);
    return 0;
}

// The frame styles Qt gives a fixed-size dialog frame with a caption and only the close box.
constexpr DWORD kPlainStyle =
    WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_DLGFRAME | WS_CLIPCHILDREN | WS_CLIPSIBLINGS;

int plain(const wchar_t *out)
{
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = DefWindowProcW;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = L"ZarnaviaPlainProbe";
    windowClass.hbrBackground = HBRUSH(COLOR_WINDOW + 1);
    RegisterClassW(&windowClass);
    // The size of the client area. AdjustWindowRectEx grows it outwards by the frame, which can
    // make left and top negative, so only its width and height are used.
    RECT wanted{0, 0, 776, 512};
    AdjustWindowRectEx(&wanted, kPlainStyle, FALSE, WS_EX_DLGMODALFRAME);
    // Created without WS_VISIBLE, so that it can be measured and moved before it is shown.
    const HWND hwnd = CreateWindowExW(WS_EX_DLGMODALFRAME, windowClass.lpszClassName, L"plain", kPlainStyle,
                                      0, 0, wanted.right - wanted.left, wanted.bottom - wanted.top, nullptr,
                                      nullptr, windowClass.hInstance, nullptr);
    Report report(out);
    RECT before{};
    GetWindowRect(hwnd, &before);
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    GetMonitorInfoW(MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY), &monitor);
    const RECT &screen = monitor.rcMonitor;
    const long width = before.right - before.left, height = before.bottom - before.top;
    // Centred across, with a third of the spare height above. A window of 780 by 540 on a screen
    // of 1920 by 1080 goes to 1140 / 2 = 570 and 540 / 3 = 180.
    const long left = std::lround(double(screen.right - screen.left - width) / 2);
    const long top = std::lround(double(screen.bottom - screen.top - height) / 3);
    // Moves the window only: the flags keep its size, its stacking order and the active window, so
    // the two zeros for the size are ignored.
    SetWindowPos(hwnd, nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    RECT placed{};
    // Read back from Windows, so that the report shows the place it really gave next to the one
    // asked for.
    GetWindowRect(hwnd, &placed);
    report.rect("screen", screen);
    report.rect("before_show", before);
    report.add("formula", std::to_string(left) + " " + std::to_string(top));
    report.rect("placed", placed);
    ShowWindow(hwnd, SW_SHOW);
    UpdateWindow(hwnd);
    // Let the window system settle the shown window: a bounded number of message rounds.
    for (int round = 0; round < 50; ++round) {
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageW(&message);
        // Waits up to 20 ms but returns sooner when a message arrives, so the 50 rounds spend at
        // most about a second waiting.
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
    }
    // Has to come before DestroyWindow, after which the handle can no longer be asked.
    describe(report, "shown.", hwnd);
    DestroyWindow(hwnd);
    return 0;
}

// Asks GDI first and DirectWrite second. If DirectWrite cannot be started the status is 1, but the
// GDI lines are still written.
int font(const wchar_t *out, const wchar_t *family)
{
    Report report(out);
    const HDC dc = GetDC(nullptr);
    // The negative height asks for an em of 24 pixels; a positive one would be the height of the
    // whole character cell.
    const HFONT gdiFont =
        CreateFontW(-24, 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                    CLIP_DEFAULT_PRECIS, ANTIALIASED_QUALITY, DEFAULT_PITCH, family);
    const HGDIOBJ old = SelectObject(dc, gdiFont);
    wchar_t face[LF_FACESIZE] = {};
    // The face that GDI really chose, which may be a substitute for the requested family.
    GetTextFaceW(dc, LF_FACESIZE, face);
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    report.add("gdi.face", utf8(face));
    report.add("gdi.weight", metrics.tmWeight);
    report.add("gdi.avgwidth", metrics.tmAveCharWidth);
    // The first call only asks for the size, which is 0 for a font without outline metrics; the
    // full name is then left out.
    UINT size = GetOutlineTextMetricsW(dc, 0, nullptr);
    if (size) {
        std::vector<char> buffer(size);
        auto *outline = reinterpret_cast<OUTLINETEXTMETRICW *>(buffer.data());
        GetOutlineTextMetricsW(dc, size, outline);
        // Although declared as a pointer, otmpFullName holds an offset from the start of the
        // structure, so it is added to the buffer's address.
        report.add("gdi.fullname",
                   utf8(reinterpret_cast<const wchar_t *>(buffer.data() + UINT_PTR(outline->otmpFullName))));
    }
    // The old font goes back first, because a font must not be deleted while it is selected into a
    // device context.
    SelectObject(dc, old);
    DeleteObject(gdiFont);
    ReleaseDC(nullptr, dc);

    IDWriteFactory *factory = nullptr;
    if (FAILED(DWriteCreateFactory(DWRITE_FACTORY_TYPE_SHARED, __uuidof(IDWriteFactory),
                                   reinterpret_cast<IUnknown **>(&factory))))
        return 1;
    IDWriteFontCollection *collection = nullptr;
    factory->GetSystemFontCollection(&collection, FALSE);
    UINT32 index = 0;
    BOOL exists = FALSE;
    collection->FindFamilyName(family, &index, &exists);
    // Tells whether the system collection has the family under this name; if not, the remaining
    // DirectWrite lines are left out.
    report.add("dwrite.exists", exists ? 1 : 0);
    if (exists) {
        IDWriteFontFamily *fontFamily = nullptr;
        collection->GetFontFamily(index, &fontFamily);
        report.add("dwrite.faces", fontFamily->GetFontCount());
        IDWriteFont *match = nullptr;
        // Gives the nearest face and not necessarily a bold one, so the weight is reported. The
        // simulations show whether boldness or a slant would be synthesised.
        fontFamily->GetFirstMatchingFont(DWRITE_FONT_WEIGHT_BOLD, DWRITE_FONT_STRETCH_NORMAL,
                                         DWRITE_FONT_STYLE_NORMAL, &match);
        report.add("dwrite.weight", match->GetWeight());
        report.add("dwrite.simulations", match->GetSimulations());
        IDWriteLocalizedStrings *names = nullptr;
        BOOL found = FALSE;
        // The call can succeed without the font having such a string, so both the result and
        // `found` are checked.
        if (SUCCEEDED(
                match->GetInformationalStrings(DWRITE_INFORMATIONAL_STRING_FULL_NAME, &names, &found)) &&
            found) {
            wchar_t name[256] = {};
            names->GetString(0, name, 256);
            report.add("dwrite.fullname", utf8(name));
            names->Release();
        }
        match->Release();
        fontFamily->Release();
    }
    collection->Release();
    factory->Release();
    return 0;
}

int fontFiles(const wchar_t *out, DWORD pid)
{
    const HANDLE process = OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, pid);
    if (!process)
        return 1;
    Report report(out);
    std::vector<std::wstring> seen;
    MEMORY_BASIC_INFORMATION region{};
    for (auto *address = static_cast<BYTE *>(nullptr);
         VirtualQueryEx(process, address, &region, sizeof region) == sizeof region;
         address = static_cast<BYTE *>(region.BaseAddress) + region.RegionSize) {
        wchar_t name[MAX_PATH] = {};
        if (region.Type != MEM_MAPPED || !GetMappedFileNameW(process, region.BaseAddress, name, MAX_PATH))
            continue;
        std::wstring file = name;
        std::wstring lower = file;
        for (wchar_t &c : lower)
            c = wchar_t(std::towlower(c));
        const bool font = lower.ends_with(L".ttf") || lower.ends_with(L".otf") || lower.ends_with(L".ttc");
        if (font && std::find(seen.begin(), seen.end(), file) == seen.end())
            seen.push_back(file);
    }
    CloseHandle(process);
    report.add("count", (long long)seen.size());
    for (std::size_t i = 0; i < seen.size(); ++i)
        report.add("file" + std::to_string(i), utf8(seen[i]));
    return 0;
}

// Puts a backslash and an n for each line feed, so that the text fits one `key=value` line. Going
// byte by byte is sound in UTF-8, where no byte of a longer character equals a line feed.
std::string oneLine(std::string_view text)
{
    std::string result;
    for (const char c : text)
        result += c == '\n' ? std::string("\\n") : std::string(1, c);
    return result;
}

int card(const wchar_t *out, const wchar_t *button)
{
    Report report(out);
    const zarnavia::EventCard *found = zarnavia::cardForButton(utf8(button));
    // A button without a card gives status 1 and an empty OUT.
    if (!found)
        return 1;
    report.add("title", oneLine(found->title));
    report.add("text", oneLine(found->text));
    return 0;
}

int squares(const wchar_t *out)
{
    Report report(out);
    for (const zarnavia::BoardSquare &square : zarnavia::kSquares) {
        const zarnavia::SquareLook &look = zarnavia::squareLook(square.kind);
        if (look.framed)
            continue;
        const zarnavia::TwipRect &r = square.rect;
        report.add("s" + std::to_string(square.number),
                   std::to_string(int(r.left)) + " " + std::to_string(int(r.top)) + " " +
                       std::to_string(int(r.width)) + " " + std::to_string(int(r.height)) + " " +
                       std::to_string(look.fill.red) + " " + std::to_string(look.fill.green) + " " +
                       std::to_string(look.fill.blue));
    }
    return 0;
}

} // namespace

int wmain(int argc, wchar_t **argv)
{
    SetProcessDpiAwarenessContext(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2);
    const std::wstring command = argc > 1 ? argv[1] : L"";
    if (command == L"run" && argc >= 4)
        return run(argv[2], argc - 3, argv + 3);
    if (command == L"env")
        return env(argc - 2, argv + 2);
    if (command == L"line" && argc == 3)
        return line(argv[2]);
    if (command == L"windows" && argc == 4) {
        Report report(argv[3]);
        describeAll(report, DWORD(std::wcstoul(argv[2], nullptr, 10)));
        return 0;
    }
    if (command == L"clipboard" && argc == 3)
        return clipboard(argv[2]);
    if (command == L"registry" && argc == 4)
        return registry(argv[2], argv[3]);
    if (command == L"plain" && argc == 3)
        return plain(argv[2]);
    if (command == L"font" && argc == 4)
        return font(argv[2], argv[3]);
    if (command == L"fontfiles" && argc == 4)
        return fontFiles(argv[2], DWORD(std::wcstoul(argv[3], nullptr, 10)));
    if (command == L"squares" && argc == 3)
        return squares(argv[2]);
    if (command == L"card" && argc == 4)
        return card(argv[2], argv[3]);
    std::fprintf(stderr, "usage: winprobe run OUT EXE [ARG...] | env NAME=VALUE... -- EXE [ARG...] | line "
                         "COMMAND-LINE | windows PID OUT | clipboard OUT | registry OUT "
                         "KEY | plain OUT | "
                         "font OUT FAMILY | fontfiles OUT PID | card OUT BUTTON | squares OUT\n");
    return 2;
}
