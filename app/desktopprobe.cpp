// SPDX-FileCopyrightText: 2026 Zarnavia developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/desktopprobe.h"

#include <QtCore/QLibraryInfo>
#include <QtCore/QSettings>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace zarnavia {

namespace {

std::string_view environment(const char *name)
{
    const char *value = std::getenv(name);
    return value ? std::string_view(value) : std::string_view();
}

std::string_view requestedPlatform(int argc, char **argv)
{
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "-platform") == 0 || std::strcmp(argv[i], "--platform") == 0)
            return argv[i + 1];
    return environment("QT_QPA_PLATFORM");
}

bool xAnswers(std::string_view display)
{
    const std::string name(display);
    xcb_connection_t *connection = xcb_connect(name.c_str(), nullptr);
    const bool answers = xcb_connection_has_error(connection) == 0;
    xcb_disconnect(connection);
    return answers;
}

// A Wayland display is a socket: an absolute path, or a name in XDG_RUNTIME_DIR.
bool waylandAnswers(std::string_view display)
{
    std::string path(display);
    if (!display.starts_with('/')) {
        const std::string_view runtime = environment("XDG_RUNTIME_DIR");
        if (runtime.empty())
            return false;
        path = std::string(runtime) + '/' + path;
    }
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof address.sun_path)
        return false;
    path.copy(address.sun_path, path.size());
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    const bool answers = connect(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0;
    close(fd);
    return answers;
}

std::filesystem::path programFolder()
{
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::path() : program.parent_path();
}

// Qt's plugin folder. Qt reads a qt.conf beside the program only once the application object exists, so
// it is read here the same way: Plugins, relative to Prefix, relative to the program's folder.
std::string pluginsFolder(const std::filesystem::path &programFolder)
{
    for (const char *name : {"qt6.conf", "qt.conf"}) {
        const std::filesystem::path conf = programFolder / name;
        std::error_code error;
        if (programFolder.empty() || !std::filesystem::exists(conf, error))
            continue;
        QSettings settings(QString::fromStdString(conf.string()), QSettings::IniFormat);
        settings.beginGroup(QStringLiteral("Paths"));
        const std::filesystem::path prefix =
            programFolder /
            settings.value(QStringLiteral("Prefix"), QStringLiteral(".")).toString().toStdString();
        return (prefix /
                settings.value(QStringLiteral("Plugins"), QStringLiteral("plugins")).toString().toStdString())
            .string();
    }
    return QLibraryInfo::path(QLibraryInfo::PluginsPath).toStdString();
}

std::vector<std::string_view> fields(std::string_view list, char separator)
{
    std::vector<std::string_view> result;
    while (!list.empty()) {
        const std::size_t end = list.find(separator);
        result.push_back(list.substr(0, end));
        list = end == std::string_view::npos ? std::string_view{} : list.substr(end + 1);
    }
    return result;
}

// Whether Qt can find the platform plugin FILE in one of the folders it searches.
bool pluginInstalled(const char *file)
{
    const std::filesystem::path program = programFolder();
    std::vector<std::filesystem::path> folders{
        std::filesystem::path(environment("QT_QPA_PLATFORM_PLUGIN_PATH")),
        std::filesystem::path(pluginsFolder(program)) / "platforms"};
    for (const std::string_view folder : fields(environment("QT_PLUGIN_PATH"), ':'))
        folders.push_back(std::filesystem::path(folder) / "platforms");
    if (!program.empty())
        folders.push_back(program / "platforms");
    std::error_code error;
    for (const std::filesystem::path &folder : folders)
        if (!folder.empty() && std::filesystem::exists(folder / file, error))
            return true;
    return false;
}

} // namespace

DesktopChoice probeDesktop(int argc, char **argv)
{
    DesktopFacts facts;
    facts.requested = requestedPlatform(argc, argv);
    facts.xDisplay = environment("DISPLAY");
    facts.waylandDisplay = environment("WAYLAND_DISPLAY");
    // libwayland falls back to wayland-0, but only a user who asks for Wayland gets it without the variable.
    if (facts.waylandDisplay.empty() && facts.requested.find("wayland") != std::string_view::npos)
        facts.waylandDisplay = "wayland-0";
    if (!facts.xDisplay.empty()) {
        facts.xcbPlugin = pluginInstalled("libqxcb.so");
        facts.xReachable = xAnswers(facts.xDisplay);
    }
    if (!environment("WAYLAND_SOCKET").empty()) {
        // A compositor that started the game handed it a connected socket, which is not to be touched here.
        facts.waylandDisplay = "WAYLAND_SOCKET";
        facts.waylandReachable = true;
    } else if (!facts.waylandDisplay.empty()) {
        facts.waylandReachable = waylandAnswers(facts.waylandDisplay);
    }
    if (!facts.waylandDisplay.empty())
        facts.waylandPlugin = pluginInstalled("libqwayland-generic.so");
    return chooseDesktop(facts);
}

} // namespace zarnavia
