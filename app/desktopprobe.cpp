// SPDX-FileCopyrightText: 2026 Zarnavia developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/desktopprobe.h"

#include "app/displayservers.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonObject>
#include <QtCore/QLibraryInfo>
#include <QtCore/QPluginLoader>
#include <QtCore/QSettings>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zarnavia {

namespace {

std::string_view environment(const char *name)
{
    const char *value = std::getenv(name);
    return value ? std::string_view(value) : std::string_view();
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

// The platform keys a plugin file offers, read from its metadata without loading it; empty for a file that
// is no platform plugin.
std::vector<std::string> platformKeys(const QString &file)
{
    const QJsonObject meta = QPluginLoader(file).metaData();
    if (meta.value(QLatin1String("IID")).toString() !=
        QLatin1String("org.qt-project.Qt.QPA.QPlatformIntegrationFactoryInterface.5.3"))
        return {};
    std::vector<std::string> keys;
    for (const QJsonValue &key :
         meta.value(QLatin1String("MetaData")).toObject().value(QLatin1String("Keys")).toArray())
        keys.push_back(key.toString().toLower().toStdString());
    return keys;
}

class SystemQuestions : public DesktopQuestions
{
public:
    explicit SystemQuestions(const LaunchOptions &launch) : m_launch(launch)
    {
        // The folders in the order Qt searches them: the one named for platform plugins, then each
        // library path's platforms folder.
        const std::filesystem::path program = programFolder();
        if (!launch.pluginPath.empty())
            m_folders.push_back(
                QString::fromLocal8Bit(launch.pluginPath.data(), qsizetype(launch.pluginPath.size())));
        for (const std::string_view folder :
             fields(environment("QT_PLUGIN_PATH"), QDir::listSeparator().toLatin1()))
            if (!folder.empty())
                m_folders.push_back(QString::fromLocal8Bit(folder.data(), qsizetype(folder.size())) +
                                    QLatin1String("/platforms"));
        m_folders.push_back(QString::fromStdString(pluginsFolder(program)) + QLatin1String("/platforms"));
        if (!program.empty())
            m_folders.push_back(QString::fromStdString((program / "platforms").string()));
    }

    DisplayReply x11() override
    {
        if (!m_x11)
            m_x11 = askX11Display(m_launch.xDisplay);
        return *m_x11;
    }

    DisplayReply wayland(bool askedFor) override
    {
        if (const char *socket = std::getenv("WAYLAND_SOCKET"))
            return askWaylandSocket(socket);
        std::string_view name = environment("WAYLAND_DISPLAY");
        // libwayland falls back to wayland-0, but only a user who asks for Wayland gets it without the
        // variable.
        if (name.empty() && askedFor)
            name = "wayland-0";
        auto &reply = m_wayland[std::string(name)];
        if (!reply)
            reply = askWaylandDisplay(name, environment("XDG_RUNTIME_DIR"));
        return *reply;
    }

    // Each file that offers the key, until one loads: first the one named as Qt names its own plugins,
    // then every other file of the folders, in Qt's order.
    PluginReply plugin(std::string_view platform) override
    {
        const std::string key(platform);
        const QString usual = QLatin1String("libq") +
                              QString::fromStdString(key == "wayland" ? "wayland-generic" : key) +
                              QLatin1String(".so");
        PluginReply reply;
        std::vector<QString> tried;
        const auto tryFile = [&](const QString &file) {
            if (std::find(tried.begin(), tried.end(), file) != tried.end())
                return false;
            tried.push_back(file);
            const std::vector<std::string> keys = platformKeys(file);
            if (std::find(keys.begin(), keys.end(), key) == keys.end())
                return false;
            QPluginLoader loader(file);
            // Loaded now, the library stays loaded for the toolkit, which then finds it in place.
            if (loader.load()) {
                reply = {PluginState::Loads, {}};
                return true;
            }
            if (reply.state == PluginState::Missing)
                reply = {PluginState::Broken, loader.errorString().toStdString()};
            return false;
        };
        for (const QString &folder : m_folders)
            if (const QString file = folder + QLatin1Char('/') + usual;
                QFileInfo::exists(file) && tryFile(file))
                return reply;
        for (const QString &folder : m_folders)
            for (const QString &name : QDir(folder).entryList(QDir::Files))
                if (tryFile(folder + QLatin1Char('/') + name))
                    return reply;
        return reply;
    }

    std::vector<std::string> platforms() override
    {
        std::vector<std::string> keys;
        for (const QString &folder : m_folders)
            for (const QString &file : QDir(folder).entryList(QDir::Files))
                for (std::string &key : platformKeys(folder + QLatin1Char('/') + file))
                    if (std::find(keys.begin(), keys.end(), key) == keys.end())
                        keys.push_back(std::move(key));
        return keys;
    }

    bool deviceOpens(Device device, std::string_view options) override
    {
        return zarnavia::deviceOpens(device, options);
    }

private:
    LaunchOptions m_launch;
    std::vector<QString> m_folders;
    std::optional<DisplayReply> m_x11;
    std::map<std::string, std::optional<DisplayReply>> m_wayland;
};

} // namespace

DesktopChoice probeDesktop(int argc, char **argv)
{
    const LaunchOptions launch =
        readLaunchOptions(argc, argv, environment("QT_QPA_PLATFORM"),
                          environment("QT_QPA_PLATFORM_PLUGIN_PATH"), environment("DISPLAY"));
    SystemQuestions questions(launch);
    DesktopChoice choice = chooseDesktop(launch, questions);
    if (!choice.usable)
        return choice;
    if (environment("XDG_RUNTIME_DIR").empty())
        if (std::string folder = existingRuntimeFolder(); !folder.empty())
            choice.environment.emplace_back("XDG_RUNTIME_DIR", std::move(folder));
    if (std::string characters = utf8CharacterType(); !characters.empty())
        choice.environment.emplace_back("LC_CTYPE", std::move(characters));
    return choice;
}

} // namespace zarnavia
