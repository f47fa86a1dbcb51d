#include "dataconn/PppConfigFiles.h"

#include <cerrno>
#include <filesystem>
#include <optional>
#include <string>
#include <unistd.h>

#include "Public/FileUtil.h"
#include "Public/Guarded.h"
#include "pem/PemSysPath.h"

namespace pem::dataconn::ppp {

namespace {

constexpr mode_t kPublicMode = 0644;
constexpr mode_t kSecretMode = 0600;

// The option file and chat script of the profile applied last, as checked
// and written. The files in "/etc/ppp" are installed from these, never read
// back from the working directory, which others may be able to change.
struct OwnFiles {
    std::string options;
    std::string chatScript;
};
Guarded<std::optional<OwnFiles>> g_ownFiles;

bool ensureParent(const std::string& path)
{
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    return !ec;
}

bool replaceFile(const std::string& path, std::string_view text, mode_t mode)
{
    return ensureParent(path) && writeFileAtomic(path, text, mode);
}

bool removeFile(const std::string& path)
{
    return ::unlink(path.c_str()) == 0 || errno == ENOENT;
}

bool fileExists(const std::string& path)
{
    return ::access(path.c_str(), F_OK) == 0;
}

bool writeSecrets(const char* logicalFile, std::string_view entry)
{
    const std::string path = sysPath(logicalFile);
    std::string existing;
    if (fileExists(path)) {
        auto text = readWholeFile(path);
        if (!text)
            return false; // never lose the entries we cannot read
        existing = std::move(*text);
    }
    return replaceFile(path, mergeSecrets(existing, entry), kSecretMode);
}

bool writeAuthorization(const DialSettings& s)
{
    if (s.auth == PppAuth::None)
        return true;
    const std::string entry = secretsEntry(s.user, s.password);
    bool ok = true;
    if (s.auth == PppAuth::Pap || s.auth == PppAuth::Both)
        ok = writeSecrets(kPapSecretsFile, entry) && ok;
    if (s.auth == PppAuth::Chap || s.auth == PppAuth::Both)
        ok = writeSecrets(kChapSecretsFile, entry) && ok;
    return ok;
}

bool backupSystemOptions()
{
    const std::string options = sysPath(kSystemOptionFile);
    const std::string backup = sysPath(kBackupOptionFile);
    if (!fileExists(options))
        return removeFile(backup); // a restore then leaves no option file
    const auto current = readWholeFile(options);
    if (!current)
        return false;
    if (isOwnOptionFile(*current))
        return true; // the system's file is in the backup already
    return replaceFile(backup, *current, kSecretMode);
}

} // namespace

bool installMyConfigFiles()
{
    const auto own = g_ownFiles.get();
    if (!own)
        return false; // no profile applied in this process
    return backupSystemOptions() && replaceFile(sysPath(kSystemOptionFile), own->options, kPublicMode) &&
           replaceFile(sysPath(kSystemChatScript), own->chatScript, kPublicMode);
}

bool prepareBeforeDial(const DialSettings& s, int chatTimeoutSeconds)
{
    OwnFiles own{optionFileText(s), chatScriptText(s, chatTimeoutSeconds)};
    bool ok = replaceFile(kMyOptionFile, own.options, kPublicMode) &&
              replaceFile(kMyChatScript, own.chatScript, kPublicMode);
    if (ok)
        g_ownFiles.set(std::move(own));
    ok = ok && writeAuthorization(s);
    if (ok && !s.peerDns)
        ok = replaceFile(sysPath(kPppResolverFile), resolverText(s.primaryDns, s.secondaryDns), kPublicMode);
    return ok && installMyConfigFiles();
}

bool cleanupAfterDial()
{
    const std::string options = sysPath(kSystemOptionFile);
    const auto current = readWholeFile(options);
    if (!current || !isOwnOptionFile(*current))
        return true; // the system's file (or none) is in place
    const std::string backup = sysPath(kBackupOptionFile);
    if (!fileExists(backup))
        return removeFile(options);
    const auto saved = readWholeFile(backup);
    return saved && replaceFile(options, *saved, kPublicMode);
}

} // namespace pem::dataconn::ppp
