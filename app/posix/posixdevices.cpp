// SPDX-FileCopyrightText: 2026 Zarnavia developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/displayservers.h"

#include <clocale>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include <fcntl.h>
#include <langinfo.h>
#include <locale.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zarnavia {

namespace {

bool opens(const std::string &path)
{
    const int fd = open(path.c_str(), O_RDWR | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return false;
    close(fd);
    return true;
}

// The value of the option `name` in a platform's options ("name=value:other=…"), or empty.
std::string_view option(std::string_view options, std::string_view name)
{
    while (!options.empty()) {
        const std::size_t end = options.find(':');
        const std::string_view entry = options.substr(0, end);
        if (entry.size() > name.size() && entry.starts_with(name) && entry[name.size()] == '=')
            return entry.substr(name.size() + 1);
        options = end == std::string_view::npos ? std::string_view{} : options.substr(end + 1);
    }
    return {};
}

// A folder that exists, belongs to this user and is closed to everyone else, as the toolkit demands of a
// runtime folder.
bool privateFolder(const std::string &path)
{
    struct stat info{};
    return lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == geteuid() &&
           (info.st_mode & 07777) == 0700;
}

} // namespace

bool deviceOpens(Device device, std::string_view options)
{
    if (device == Device::Framebuffer) {
        const std::string_view named = option(options, "fb");
        if (!named.empty())
            return opens(std::string(named));
        return opens("/dev/fb0") || opens("/dev/graphics/fb0");
    }
    // An integration chosen by name finds its own device.
    if (const char *integration = std::getenv("QT_QPA_EGLFS_INTEGRATION"); integration && *integration)
        return true;
    std::error_code error;
    for (const auto &entry : std::filesystem::directory_iterator("/dev/dri", error))
        if (entry.path().filename().string().starts_with("card") && opens(entry.path().string()))
            return true;
    return false;
}

std::string existingRuntimeFolder()
{
    const uid_t user = geteuid();
    const std::string login = "/run/user/" + std::to_string(user);
    if (privateFolder(login))
        return login;
    // The toolkit's own fallback: the temporary folder's runtime-<user name>.
    const passwd *entry = getpwuid(user);
    const char *temporary = std::getenv("TMPDIR");
    if (!entry || !entry->pw_name)
        return {};
    std::string fallback =
        std::string(temporary && *temporary ? temporary : "/tmp") + "/runtime-" + entry->pw_name;
    return privateFolder(fallback) ? fallback : std::string();
}

std::string utf8CharacterType()
{
    if (const char *all = std::getenv("LC_ALL"); all && *all)
        return {};
    // The character type that the environment names, read without touching the program's own locale.
    const locale_t named = newlocale(LC_CTYPE_MASK, "", locale_t(nullptr));
    const bool utf8 = named && std::strcmp(nl_langinfo_l(CODESET, named), "UTF-8") == 0;
    if (named)
        freelocale(named);
    if (utf8)
        return {};
    const locale_t fallback = newlocale(LC_CTYPE_MASK, "C.UTF-8", locale_t(nullptr));
    if (!fallback)
        return {};
    freelocale(fallback);
    return "C.UTF-8";
}

} // namespace zarnavia
