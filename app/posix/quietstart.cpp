// SPDX-FileCopyrightText: 2026 Zarnavia developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/core/startuprules.h"
#include "app/startupguard.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include <langinfo.h>
#include <locale.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zarnavia {

namespace {

// A folder that exists, belongs to this user and is closed to everyone else, as the toolkit demands of a
// runtime folder.
bool privateFolder(const std::string &path)
{
    struct stat info{};
    return lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == geteuid() &&
           (info.st_mode & 07777) == 0700;
}

// The code set of the character type that the environment names, read without touching the program's own
// locale; empty where that locale does not exist.
std::string characterCodeset()
{
    const locale_t named = newlocale(LC_CTYPE_MASK, "", locale_t(nullptr));
    if (!named)
        return {};
    std::string codeset = nl_langinfo_l(CODESET, named);
    freelocale(named);
    return codeset;
}

bool localeExists(const char *name)
{
    const locale_t found = newlocale(LC_CTYPE_MASK, name, locale_t(nullptr));
    if (found)
        freelocale(found);
    return found != locale_t(nullptr);
}

} // namespace

// Started with no runtime folder named (env -i, su, sudo), Qt 6.4's platform set-up asks for one and, where
// there is none, makes its own with a warning; a folder of the user's that exists already is named instead.
// Qt 6.8 switches a locale without UTF-8 characters to C.UTF-8 by itself, with a warning of four lines; the
// start names it first.
void StartupGuard::keepQuiet()
{
    if (const char *runtime = std::getenv("XDG_RUNTIME_DIR"); !runtime || !*runtime) {
        const passwd *entry = getpwuid(geteuid());
        const char *temporary = std::getenv("TMPDIR");
        for (const std::string &folder :
             runtimeFolderCandidates(unsigned(geteuid()), entry && entry->pw_name ? entry->pw_name : "",
                                     temporary ? temporary : ""))
            if (privateFolder(folder)) {
                setenv("XDG_RUNTIME_DIR", folder.c_str(), 1);
                break;
            }
    }
    const char *all = std::getenv("LC_ALL");
    if (wantsUtf8CharacterType(all ? all : "", characterCodeset()) && localeExists("C.UTF-8"))
        setenv("LC_CTYPE", "C.UTF-8", 1);
}

} // namespace zarnavia
